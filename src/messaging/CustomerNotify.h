#pragma once

#include "messaging/NoticeMailWindow.h"
#include "operations/PlaceholderFill.h"

#include <QString>

// The customer mail window "通知客户": one mail to one customer from the templates of type
// "客户管理", filled with the customer's and the seller's data. The opener sets MailTo and
// CustomerID and runs the window modally; the window writes nothing.
class TForm_CustomerNotify : public NoticeMailWindow
{
    Q_OBJECT

public:
    explicit TForm_CustomerNotify(QWidget *parent = nullptr);

    QString MailTo;
    QString CustomerID; // the customer's nickname: every look-up and "{.客户网名.}"

    // The recipient from MailTo, the "客户管理" templates listed, the values loaded and the
    // first template applied.
    void FormShow() override;
    // Loads the 22 values, showing each loading message in turn.
    void LoadCustomerNoticeValues();
    // The text with the 22 placeholders filled from the loaded values; the others stay.
    QString FillCustomerMailTemplate(const QString &text) const;
    // Applies the template named in the box, whatever its type; picked or typed.
    void suitempComboBox1Change();

protected:
    QString chatNickname() const override;
    QString fillTemplate(const QString &text) const override;

private:
    PlaceholderValues m_values;
};
