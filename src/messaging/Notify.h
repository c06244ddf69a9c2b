#pragma once

#include "messaging/NoticeMailWindow.h"
#include "operations/PlaceholderFill.h"

#include <QString>

// The order notice window "通知": one mail about one order to its buyer, from the templates of
// the notice kind, filled with the order's values. The opener sets the four members, runs the
// window modally and may read Sent afterwards; the window writes nothing.
class TForm_notify : public NoticeMailWindow
{
    Q_OBJECT

public:
    explicit TForm_notify(QWidget *parent = nullptr);

    QString TemplateCode; // "CJTZ", "JYTX", "FHTZ" or "SKTZ"
    QString MailSubject;
    QString MailTo;
    QString TradeID;

    // Recipient and subject from the members, the kind's templates listed, the order's values
    // loaded and the first template applied.
    void FormShow() override;
    // Loads the values of the order, showing each loading message in turn.
    void LoadTradeValues(const QString &tradeKey);
    // The text with the 45 placeholders filled from the loaded values.
    QString FillPlaceholders(const QString &text) const;
    // Applies the template chosen in the list.
    void suitempComboBox1Change();

protected:
    QString chatNickname() const override;
    QString fillTemplate(const QString &text) const override;

private:
    PlaceholderValues m_values;
};
