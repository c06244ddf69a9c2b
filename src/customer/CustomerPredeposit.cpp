/*
 * Shows one customer's pre-deposit ledger in a modal window and books deposits and withdrawals
 * against it. The opener sets the customer on the dialog before exec(); showing it then runs
 * FormShow, which loads the rows for that nickname. A click on the confirm button checks the kind
 * and the amount, hands them to BookPreDepositEntry, takes over the balance it returns and reads
 * the ledger again. The grid therefore shows stored rows and no locally added ones, and closing
 * the window has nothing left to write.
 */
#include "customer/CustomerPredeposit.h"

#include "core/MoneyText.h"
#include "customer/Customer.h"
#include "customer/CustomerLedgers.h"
#include "customer/LedgerWindowParts.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/SampleFit.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace CustomerPredeposit_detail {

// Deposits stand out in yellow.
class DepositRowDelegate : public QStyledItemDelegate
{
public:
    // The grid is both the parent, which deletes the delegate with it, and the source of the
    // records looked up while painting.
    DepositRowDelegate(RecordGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {}

protected:
    // Runs for each cell painted, so the whole row of a deposit turns yellow, whichever column the
    // cell is in. Grid row and record index must stay the same number, because index.row() is used
    // directly to find the record.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, background included. Yellow has to be set
        // after it, or it would be overwritten; this way it also wins over a background the model
        // gives the cell.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_grid->records()->value(index.row(), QStringLiteral("Type")).toString() ==
            QStringLiteral("存"))
            option->backgroundBrush = QColor(Qt::yellow);
    }

private:
    RecordGrid *m_grid;
};

} // namespace CustomerPredeposit_detail

// Reads no data: CustomerID is still empty at this point and is set by the caller afterwards, so
// loading waits for FormShow.
TForm_CustomerPredeposit::TForm_CustomerPredeposit(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_CustomerPredeposit"));
    setWindowTitle(QStringLiteral("预存款"));
    buildUi();
}

void TForm_CustomerPredeposit::buildUi()
{
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    auto *boxes = new QGridLayout;
    DateTimePicker1 = new QDateTimeEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    DateTimePicker1->setCalendarPopup(true);
    boxes->addWidget(new QLabel(QStringLiteral("日期"), this), 0, 0);
    boxes->addWidget(DateTimePicker1, 0, 1);
    // Neither kind is checked at the start, so the user has to choose one before the first entry;
    // suiButton1Click refuses the entry otherwise.
    suiRadioButton1 = new QRadioButton(QStringLiteral("存入"), this);
    suiRadioButton1->setObjectName(QStringLiteral("suiRadioButton1"));
    suiRadioButton2 = new QRadioButton(QStringLiteral("取出"), this);
    suiRadioButton2->setObjectName(QStringLiteral("suiRadioButton2"));
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(suiRadioButton1);
    kinds->addWidget(suiRadioButton2);
    boxes->addWidget(new QLabel(QStringLiteral("类别"), this), 1, 0);
    boxes->addLayout(kinds, 1, 1);
    suiEdit2 = new QLineEdit(this);
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    FitToMoney(suiEdit2);
    boxes->addWidget(new QLabel(QStringLiteral("金额"), this), 2, 0);
    boxes->addWidget(suiEdit2, 2, 1);
    suiEdit4 = new QLineEdit(this);
    suiEdit4->setObjectName(QStringLiteral("suiEdit4"));
    boxes->addWidget(new QLabel(QStringLiteral("摘要"), this), 3, 0);
    boxes->addWidget(suiEdit4, 3, 1);
    suiButton1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in an input box
    // could then press it. Switched off here because Enter is used to move between the boxes, see
    // eventFilter.
    suiButton1->setAutoDefault(false);
    boxes->addWidget(suiButton1, 3, 2);
    layout->addLayout(boxes);
    layout->addWidget(NewLedgerHint(
        QStringLiteral("提示：登记订单时收费方式选择“客户预存款”，将自动从预存款中扣除。"), this));
    SpeedButton1 = AddLedgerExportRow(layout, this);

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    RecordColumn value{QStringLiteral("金额"), QStringLiteral("Value"), 80};
    value.background = QColor(Qt::green); // lime
    RecordColumn remaining{QStringLiteral("余额"), QStringLiteral("Remaining"), 80};
    remaining.background = QColor(Qt::cyan); // aqua
    DBGrid1->setColumns({{QStringLiteral("日期"), QStringLiteral("Date"), 90},
                         {QStringLiteral("类别"), QStringLiteral("Type"), 50},
                         value,
                         remaining,
                         {QStringLiteral("摘要"), QStringLiteral("remark"), 220}});
    // The delegate compares the record's Type with the same text that suiButton1Click books for a
    // deposit, so the two must change together.
    DBGrid1->setItemDelegate(new CustomerPredeposit_detail::DepositRowDelegate(DBGrid1));
    DBGrid1->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: navy; selection-color: white; }"));
    layout->addWidget(DBGrid1, 1);

    BitBtn4 = AddLedgerCloseRow(layout, this);

    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerPredeposit::suiButton1Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_CustomerPredeposit::SpeedButton1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_CustomerPredeposit::BitBtn4Click);
    // Only the two text boxes are watched; the date box and the radio buttons keep their normal
    // handling of Enter.
    suiEdit2->installEventFilter(this);
    suiEdit4->installEventFilter(this);
}

void TForm_CustomerPredeposit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Running FormShow then would reset the date the user picked and move the focus in
    // the middle of an entry.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

bool TForm_CustomerPredeposit::eventFilter(QObject *watched, QEvent *event)
{
    // True means the key was used up here and must not reach the box; every other event goes on to
    // QDialog.
    if (FocusNextOnEnter(watched, event, {suiEdit2, suiEdit4}, suiButton1))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TForm_CustomerPredeposit::FormShow()
{
    DateTimePicker1->setDateTime(Clock::now());
    loadLedger();
    suiEdit2->setFocus();
}

void TForm_CustomerPredeposit::loadLedger()
{
    // Replaces all rows of the grid, so it serves both the first display and the refresh after a
    // booking.
    DBGrid1->setRows(ReadPreDepositLedger(CustomerID));
}

// Checks the input in order, kind first and then amount, and returns at the first failure before
// anything is booked. A refused entry leaves the boxes as typed, so the user can correct them.
void TForm_CustomerPredeposit::suiButton1Click()
{
    const QString date = Clock::dateText(DateTimePicker1->date());
    QString type;
    // The stored kind is the single character, not the caption of the button: 存入 is booked as 存
    // and 取出 as 取.
    if (suiRadioButton1->isChecked())
        type = QStringLiteral("存");
    else if (suiRadioButton2->isChecked())
        type = QStringLiteral("取");
    else {
        dialogs().warning(QStringLiteral("请正确选择类别！"));
        return;
    }
    double amount = 0;
    if (!ParseMoneyText(suiEdit2->text(), &amount)) {
        dialogs().warning(QStringLiteral("请正确输入金额！"));
        suiEdit2->setFocus();
        return;
    }
    // No value back means the booking failed; Balance, the boxes and the grid then stay as they
    // were.
    const std::optional<double> remaining =
        BookPreDepositEntry(CustomerID, type, amount, date, suiEdit4->text());
    if (!remaining) {
        dialogs().warning(QStringLiteral("提取客户信息失败，操作失败！"));
        return;
    }
    // Takes the balance returned by the booking instead of adding the amount to the old one, which
    // may be out of date if something else was booked while the window was open.
    Balance = *remaining;
    // Amount and summary are emptied so that a second click does not book the same entry again;
    // date and kind stay for the next one.
    suiEdit2->clear();
    suiEdit4->clear();
    loadLedger();
}

void TForm_CustomerPredeposit::SpeedButton1Click()
{
    ExportGridToExcel(DBGrid1->model(), DBGrid1);
}

void TForm_CustomerPredeposit::BitBtn4Click()
{
    // Ends the exec() in OpenCustomerPredeposit.
    close();
}

void OpenCustomerPredeposit(TForm_Customer &window)
{
    // Every entry moves the stored balance at once; writing the window's balance back would
    // undo a payment booked meanwhile.
    RunSelectedCustomerLedger(window,
                              [&window](const QString &nickname, const CustomerBalances &customer) {
                                  // Lives on the stack for the length of exec(), so it is
                                  // destroyed before the parent window could delete it. The fields
                                  // must be filled before exec(), since showing the dialog reads
                                  // the ledger by CustomerID.
                                  TForm_CustomerPredeposit dialog(&window);
                                  dialog.CustomerID = nickname;
                                  dialog.CustomerName = customer.name;
                                  dialog.Balance = customer.preDeposit;
                                  dialog.exec();
                              });
}
