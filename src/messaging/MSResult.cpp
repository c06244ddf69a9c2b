/*
 * Shows prepared text messages in a grid, sends them one after another over HTTP and writes what
 * each gateway reply means into its row. RunBulkSms fills the window through SetRows and then
 * blocks in exec. The send button walks the grid's record model and calls SendSmsRow for each row.
 * Closing the window goes through reject, which stops the exchange; SendSmsRow then gives back an
 * empty optional, and the send loop takes that as its signal to leave.
 */
#include "messaging/MSResult.h"

#include "messaging/SmsMessages.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/HttpClient.h"
#include "platform/text/TextUtil.h"
#include "stock/ListExportStyles.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QSqlField>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace msresult_detail {

// The order of these names fixes the field positions that listRow fills by index. The column list
// in the constructor refers to the same names.
const QStringList &rowFields()
{
    static const QStringList fields = {
        QStringLiteral("No"),       QStringLiteral("Phone"),   QStringLiteral("Content"),
        QStringLiteral("Status"),   QStringLiteral("Nickname"), QStringLiteral("TradeNO"),
        QStringLiteral("TradeID")};
    return fields;
}

// Values are matched to rowFields by position, so the caller passes them in that order: index 1
// becomes Phone, index 3 becomes Status. The fields are appended first because
// QSqlRecord::setValue ignores an index the record does not have.
QSqlRecord listRow(const QStringList &values)
{
    QSqlRecord record;
    for (const QString &field : rowFields())
        record.append(QSqlField(field, QMetaType(QMetaType::QString)));
    for (int i = 0; i < values.size(); ++i)
        record.setValue(i, values.at(i));
    return record;
}

// The position of TradeID in the constructor's column list, counted from 0: No is 0, TradeNO is 5,
// TradeID is 6. Putting a column in front of it moves this number.
constexpr int OrderIdColumn = 6;

} // namespace msresult_detail

TForm_MSResult::TForm_MSResult(QWidget *owner)
    : QDialog(owner)
    , m_client(std::make_unique<Http::Client>())
    , m_exchanges(std::make_unique<Http::Run>())
    , m_gateway(ReadSmsGateway())
{
    setWindowTitle(QStringLiteral("短信批量发送"));
    SpeedButton12 = NewFlatButton(QStringLiteral("发送短信"), QStringLiteral("SpeedButton12"), this);
    SpeedButton19 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton19"), this);
    ListView2 = new RecordGrid(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const QColor black(Qt::black);
    QList<RecordColumn> columns = {
        {QStringLiteral("序"), QStringLiteral("No"), 30},
        {QStringLiteral("手机号"), QStringLiteral("Phone"), 150},
        {QStringLiteral("短信内容"), QStringLiteral("Content"), 300},
        {QStringLiteral("状态情况"), QStringLiteral("Status"), 80},
        {QStringLiteral("客户昵称"), QStringLiteral("Nickname"), 80},
        {QStringLiteral("订单编号"), QStringLiteral("TradeNO"), 100},
        {QString(), QStringLiteral("TradeID"), 0}};
    for (RecordColumn &column : columns)
        column.foreground = column.field == QLatin1String("Status") ? QColor(Qt::red) : black;
    ListView2->setColumns(columns);
    // The order key travels with its row, in the list and in an export, without being shown.
    ListView2->setColumnHidden(msresult_detail::OrderIdColumn, true);

    connect(SpeedButton12, &QToolButton::clicked, this,
            Guarded(this, &TForm_MSResult::SpeedButton12Click));
    connect(SpeedButton19, &QToolButton::clicked, this,
            Guarded(this, &TForm_MSResult::SpeedButton19Click));

    auto *bar = new QHBoxLayout;
    bar->addWidget(SpeedButton12);
    bar->addStretch();
    bar->addWidget(SpeedButton19);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(ListView2, 1);
    resize(820, 420);
}

// Defined here because the header only forward-declares Http::Client and Http::Run, and unique_ptr
// needs the complete types to delete them.
TForm_MSResult::~TForm_MSResult() = default;

void TForm_MSResult::SetRows(const QList<Openers::BulkSmsRow> &rows)
{
    // The number is taken from the list's size before the row is added, so the first row gets 0 +
    // 1 = 1. The empty string in fourth place is Status, which the send run fills in.
    Db::Rows records;
    for (const Openers::BulkSmsRow &row : rows)
        records << msresult_detail::listRow({QString::number(records.size() + 1), row.phone,
                                             row.text, QString(), row.nickname, row.tradeNo,
                                             row.tradeId});
    ListView2->setRows(records);
}

std::optional<QString> TForm_MSResult::SendSmsRow(const QString &number, const QString &text)
{
    const SmsReply reply = SendSmsMessage(*m_client, m_gateway, number, text);
    // Tested before the answered flag, so a send stopped by closing ends quietly instead of
    // throwing.
    if (reply.stopped)
        return std::nullopt;
    if (!reply.answered)
        throw std::runtime_error(reply.errorText.toStdString());
    return reply.text;
}

void TForm_MSResult::reject()
{
    m_exchanges->stop();
    QDialog::reject();
}

// Rows go out strictly in list order, each waiting for the reply to the one before. An exception
// from SendSmsRow leaves the loop: rows already handled keep their status, later ones are not
// sent, and the closing message does not appear.
void TForm_MSResult::SpeedButton12Click()
{
    // Sent once per opening, however the run ends.
    SpeedButton12->setEnabled(false);
    RecordTableModel *rows = ListView2->records();
    TForm_Importprocess progress(this);
    progress.ProgressBar1->setRange(0, rows->rowCount());
    progress.show();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString number = Text::trim(rows->text(row, QStringLiteral("Phone")));
        const QString text = Text::trim(rows->text(row, QStringLiteral("Content")));
        const std::optional<QString> reply = SendSmsRow(number, text);
        if (!reply)
            return; // closed meanwhile
        const QString status = BulkSmsStatus(*reply);
        // An empty status leaves the row as it was. Otherwise a local record is changed and handed
        // back through setRecord, which is what brings the new status into the model.
        if (!status.isEmpty()) {
            QSqlRecord record = rows->record(row);
            record.setValue(QStringLiteral("Status"), status);
            rows->setRecord(row, record);
        }
        progress.step();
    }
    progress.close();
    dialogs().message(QStringLiteral("短信发送完毕！"));
}

void TForm_MSResult::SpeedButton19Click()
{
    // Goods numbers and names keep their text form; this list has neither column.
    ExportListViewToExcel(ListView2, GoodsColumnsExportStyle(ListView2));
}

// The window lives on the stack, so the rows and their statuses are gone once exec returns.
void RunBulkSms(QWidget *owner, const QList<Openers::BulkSmsRow> &rows)
{
    TForm_MSResult window(owner);
    window.SetRows(rows);
    window.exec();
}
