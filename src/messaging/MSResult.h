#pragma once

#include "customer/SmsRecipients.h"
#include "ui/Openers.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class QToolButton;
class RecordGrid;

namespace Http {
class Client;
class Run;
} // namespace Http

// "短信批量发送": a prepared list of messages, one per order, sent once per opening through the
// gateway with each reply's meaning written into the row; the list can be exported. The opener
// hands over the rows and runs the window modally; nothing is written to the database.
class TForm_MSResult : public QDialog
{
    Q_OBJECT

public:
    // Reads the gateway account of the settings.
    explicit TForm_MSResult(QWidget *owner = nullptr);
    ~TForm_MSResult() override;

    // Closing ends the sending at once, the exchange under way included.
    void reject() override;

    // The list: one row per message, numbered from 1, with an empty status.
    void SetRows(const QList<Openers::BulkSmsRow> &rows);

    // One message to the gateway; the whole reply, none when the window is closing. Throws when
    // the gateway cannot be reached.
    std::optional<QString> SendSmsRow(const QString &number, const QString &text);
    void SpeedButton12Click(); // 发送短信
    void SpeedButton19Click(); // 导出

    QToolButton *SpeedButton12 = nullptr;
    QToolButton *SpeedButton19 = nullptr;
    RecordGrid *ListView2 = nullptr;

private:
    std::unique_ptr<Http::Client> m_client;
    std::unique_ptr<Http::Run> m_exchanges; // stopped when the window closes
    SmsGateway m_gateway;
};

// The bulk SMS window over `rows` (Openers::bulkSms), run modally over `owner`.
void RunBulkSms(QWidget *owner, const QList<Openers::BulkSmsRow> &rows);
