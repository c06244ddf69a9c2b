/*
 * Shows the rows of the SMS recipient list beside a message editor and sends the message to that
 * list, one gateway request per recipient. The constructor builds the widgets and copies the
 * gateway settings into the window; the first show loads the grid through LoadRows, which also
 * runs again after a deletion and after a sending run. N4Click drives the sending and hands
 * SendSms to SendToSmsRecipientList as the step that delivers one message. A stopped request
 * travels back as the SendingStopped exception, so closing the window ends the loop without an
 * error message. SendSmsFromCustomerList is the entry point and must fill the list before it opens
 * the window.
 */
#include "customer/CellPhoneList.h"

#include "customer/SmsRecipients.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/HttpClient.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace cellphonelist_detail {

QAction *addNamedAction(QMenu *menu, const QString &caption, const QString &name)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QLabel *addStatusPanel(QStatusBar *bar, const QString &name, int stretch)
{
    auto *panel = new QLabel(bar);
    panel->setObjectName(name);
    bar->addWidget(panel, stretch);
    return panel;
}

} // namespace cellphonelist_detail

TForm_CellPhoneList::TForm_CellPhoneList(QWidget *parent)
    : QDialog(parent)
    , m_client(std::make_unique<Http::Client>())
    , m_exchanges(std::make_unique<Http::Run>())
{
    using namespace cellphonelist_detail;
    setObjectName(QStringLiteral("Form_CellPhoneList"));
    setWindowTitle(QStringLiteral("手机号码列表"));
    resize(760, 480);

    auto *menuBar = new QMenuBar(this);
    QMenu *work = menuBar->addMenu(QStringLiteral("处理"));
    Excel1 = addNamedAction(work, QStringLiteral("导出Excel"), QStringLiteral("Excel1"));
    N4 = addNamedAction(work, QStringLiteral("短信发送"), QStringLiteral("N4"));
    work->addSeparator();
    N6 = addNamedAction(work, QStringLiteral("退出"), QStringLiteral("N6"));
    QMenu *list = menuBar->addMenu(QStringLiteral("列表"));
    N17 = addNamedAction(list, QStringLiteral("删除"), QStringLiteral("N17"));
    QMenu *edit = menuBar->addMenu(QStringLiteral("编辑"));
    N3 = addNamedAction(edit, QStringLiteral("插入网名"), QStringLiteral("N3"));
    N7 = addNamedAction(edit, QStringLiteral("插入姓名"), QStringLiteral("N7"));

    // The grid shows the table's columns under their own names, as they stand in MSList.
    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // MSRowID is not among the shown columns, yet N17Click reads it from the grid's records to
    // name the row to delete.
    DBGrid1->setColumns({{QStringLiteral("CustomerID"), QStringLiteral("CustomerID"), 120},
                         {QStringLiteral("CustomerName"), QStringLiteral("CustomerName"), 100},
                         {QStringLiteral("TelNumber"), QStringLiteral("TelNumber"), 110},
                         {QStringLiteral("SndStatus"), QStringLiteral("SndStatus"), 120}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setWheelMovesRow(true);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAcceptRichText(false);
    auto *messagePane = new QWidget(this);
    auto *messageLayout = new QVBoxLayout(messagePane);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->addWidget(new QLabel(QStringLiteral("短信内容"), messagePane));
    messageLayout->addWidget(Memo1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(messagePane);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto *statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    StatusPanel1 = addStatusPanel(statusBar, QStringLiteral("StatusPanel1"), 1);
    StatusPanel2 = addStatusPanel(statusBar, QStringLiteral("StatusPanel2"), 1);
    StatusPanel3 = addStatusPanel(statusBar, QStringLiteral("StatusPanel3"), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(splitter, 1);
    layout->addWidget(statusBar);

    connect(Excel1, &QAction::triggered, this, Guarded(this, &TForm_CellPhoneList::Excel1Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm_CellPhoneList::N4Click));
    connect(N6, &QAction::triggered, this, Guarded(this, &TForm_CellPhoneList::N6Click));
    connect(N17, &QAction::triggered, this, Guarded(this, &TForm_CellPhoneList::N17Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &TForm_CellPhoneList::N3Click));
    connect(N7, &QAction::triggered, this, Guarded(this, &TForm_CellPhoneList::N7Click));
    connect(Memo1, &QTextEdit::textChanged, this,
            Guarded(this, &TForm_CellPhoneList::Memo1Change));
    connect(DBGrid1, &RecordGrid::rowMoved, this, [this](int) { ShowCurrentRow(); });

    // The settings are read once, here. SendSms builds its gateway from these three fields, so a
    // later change to the stored settings does not reach a window that is already open.
    const SmsGateway gateway = ReadSmsGateway();
    GatewayUrl = gateway.GatewayUrl;
    SmsUserName = gateway.SmsUserName;
    SmsPassword = gateway.SmsPassword;
    // textChanged has not fired yet, so the character count of the still empty editor is set by
    // hand.
    Memo1Change();
}

TForm_CellPhoneList::~TForm_CellPhoneList() = default;

void TForm_CellPhoneList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; m_shown keeps the loading to the
    // first one.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_CellPhoneList::FormShow()
{
    LoadRows(0);
}

// Reads the list afresh and puts the cursor back near `currentRow`, clamped to the rows that are
// left. With 5 rows, deleting the last one (row 4) leaves 4, and qBound(0, 4, 3) selects row 3. An
// empty list skips the move, because the upper bound would be -1, below the lower one.
void TForm_CellPhoneList::LoadRows(int currentRow)
{
    DBGrid1->setRows(ReadSmsRecipientList());
    StatusPanel1->setText(
        RowCountText(DBGrid1->records()->rowCount()));
    const int rows = DBGrid1->records()->rowCount();
    if (rows > 0)
        DBGrid1->moveTo(qBound(0, currentRow, rows - 1));
    // Called directly as well as through rowMoved, so the position is also right when the list is
    // empty and no move takes place.
    ShowCurrentRow();
}

void TForm_CellPhoneList::ShowCurrentRow()
{
    // The grid counts rows from 0 and the panel from 1: row 0 is shown as position 1, and -1 (no
    // current row) clears the panel.
    const int row = DBGrid1->currentRow();
    StatusPanel2->setText(row < 0 ? QString() : RowPositionText(row + 1));
}

void TForm_CellPhoneList::Memo1Change()
{
    // Counts the text as it stands in the editor, so a placeholder counts with its own characters
    // and not with those of the name that replaces it.
    StatusPanel3->setText(
        QStringLiteral("字符数：%1").arg(CountSmsChars(Memo1->toPlainText())));
}

void TForm_CellPhoneList::Excel1Click()
{
    ExportGridToExcel(nullptr, DBGrid1);
}

void TForm_CellPhoneList::N6Click()
{
    close();
}

void TForm_CellPhoneList::N17Click()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    DeleteSmsRecipient(DBGrid1->records()->value(row, QStringLiteral("MSRowID")));
    // Passing the deleted row's index puts the cursor on the row that moved up into its place.
    LoadRows(row);
}

void TForm_CellPhoneList::N3Click()
{
    Memo1->insertPlainText(QStringLiteral("{客户网名}"));
}

void TForm_CellPhoneList::N7Click()
{
    Memo1->insertPlainText(QStringLiteral("{客户姓名}"));
}

QString TForm_CellPhoneList::SendSms(const QString &number, const QString &text)
{
    const SmsSendOutcome outcome =
        SendSmsRequest(*m_client, SmsGateway{GatewayUrl, SmsUserName, SmsPassword}, number, text);
    // Tested before `sent`, so a request ended by closing the window is not reported as a failure.
    // SendingStopped does not derive from std::exception, so a handler for that type does not
    // catch it; N4Click catches it by name.
    if (outcome.stopped)
        throw SendingStopped();
    if (!outcome.sent)
        throw std::runtime_error(outcome.errorText.toStdString());
    return outcome.status;
}

// Escape and the close() of N6Click both end here, since QDialog turns the closing of a visible
// dialog into reject().
void TForm_CellPhoneList::reject()
{
    m_exchanges->stop();
    QDialog::reject();
}

void TForm_CellPhoneList::N4Click()
{
    const QString message = PrepareSmsMessage(Memo1->toPlainText());
    if (message.isEmpty()) {
        dialogs().message(QStringLiteral("发送的内容不能为空！"));
        Memo1->setFocus();
        return;
    }
    // Without a current row this is 0, so the reload starts at the first row.
    const int current = qMax(0, DBGrid1->currentRow());
    // Each status is written as soon as its row is sent, so a failing row leaves the rows
    // before it with their answers; the grid shows them whichever way the run ends.
    struct Reload
    {
        TForm_CellPhoneList *window;
        int row;
        // Runs on every way out of N4Click once the message is accepted: after the completion
        // message, on the early return and when an exception passes through. RunGuarded is needed
        // because an exception leaving a destructor would end the program.
        ~Reload() { RunGuarded([this] { window->LoadRows(row); }); }
    } reload{this, current};

    // Only SendingStopped is handled here. Any other failure of a row leaves the function, which
    // skips the completion message below.
    try {
        SendToSmsRecipientList(message, [this](const QString &number, const QString &text) {
            return SendSms(number, text);
        });
    } catch (const SendingStopped &) {
        return; // closed meanwhile
    }
    dialogs().message(QStringLiteral("短信发送完毕！"));
}

void SendSmsFromCustomerList(QWidget *owner, const QStringList &tickedLastFirst,
                             const QString &selectedNickname)
{
    // Ticked rows win over the selected one. The list is filled before the window is created, and
    // exec() returns only when the window has closed.
    if (!tickedLastFirst.isEmpty()) {
        FillSmsRecipientList(tickedLastFirst);
        TForm_CellPhoneList window(owner);
        window.exec();
        return;
    }
    if (selectedNickname.isEmpty())
        return;
    // An empty optional means no number was obtained; it is dereferenced only after this check.
    const std::optional<QString> number = FirstMobileOfCustomer(selectedNickname);
    if (!number) {
        dialogs().message(QStringLiteral("提取客户信息失败，操作失败！"));
        return;
    }
    Openers::orderSms().open(owner, Openers::SmsRequest{*number, QString(), QString()});
}
