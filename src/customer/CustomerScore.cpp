/*
 * Shows the points ledger of one customer in a modal dialog, books signed changes to the balance
 * and writes edits of single ledger cells back. OpenCustomerScore sets the customer and its
 * balance before the dialog runs, and the first show then loads the ledger through FormShow.
 * CurrentScore is both the figure displayed and the balance handed to ChangeCustomerScore, so it
 * is replaced after each booked change. The table is refilled from the database after a booking or
 * a refused edit, with m_loading keeping the refill from being taken for user input.
 */
#include "customer/CustomerScore.h"

#include "customer/Customer.h"
#include "customer/CustomerLedgers.h"
#include "customer/LedgerWindowParts.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/RecordTableModel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace CustomerScore_detail {

// Pairs a header caption with the ledger field beneath it. The position in the array is the
// table's column index, used for filling as well as for editing, and the number of entries has to
// match the column count of 3 used below.
struct LedgerColumn
{
    const char *title;
    const char *field;
};
const LedgerColumn ledgerColumns[] = {{"增减日期", "Date"}, {"积分", "Score"}, {"说明", "Remark"}};

} // namespace CustomerScore_detail

TForm_CustomerScore::TForm_CustomerScore(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_CustomerScore"));
    buildUi();
}

void TForm_CustomerScore::buildUi()
{
    resize(560, 460);
    auto *layout = new QVBoxLayout(this);
    auto *boxes = new QGridLayout;
    auto edit = [this, boxes](const char *name, const QString &label, int row) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        boxes->addWidget(new QLabel(label, this), row, 0);
        boxes->addWidget(box, row, 1);
        return box;
    };
    suiEdit1 = edit("suiEdit1", QStringLiteral("当前积分"), 0);
    suiEdit1->setReadOnly(true);
    suiEdit3 = edit("suiEdit3", QStringLiteral("增减积分"), 1);
    suiEdit2 = edit("suiEdit2", QStringLiteral("增减说明"), 2);
    suiButton1 = new QPushButton(QStringLiteral("积分增减"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    // Without this, Enter in a text box could press the button through QDialog's default button
    // handling and start a booking, instead of just moving the focus.
    suiButton1->setAutoDefault(false);
    boxes->addWidget(suiButton1, 1, 2);
    layout->addLayout(boxes);
    layout->addWidget(
        NewLedgerHint(QStringLiteral("提示：增减积分中输入负数表示减少积分。"), this));
    SpeedButton1 = AddLedgerExportRow(layout, this, QStringLiteral("历史积分增减"));

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(3);
    QStringList titles;
    for (const auto &column : CustomerScore_detail::ledgerColumns)
        titles << QString::fromUtf8(column.title);
    DBGrid1->setHorizontalHeaderLabels(titles);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1, 1);

    BitBtn4 = AddLedgerCloseRow(layout, this);

    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerScore::suiButton1Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_CustomerScore::SpeedButton1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_CustomerScore::BitBtn4Click);
    // cellChanged is also emitted when the program sets items, which is why cellEdited has to
    // check m_loading first.
    connect(DBGrid1, &QTableWidget::cellChanged, this,
            [this](int row, int column) { RunGuarded([&] { cellEdited(row, column); }); });
    suiEdit3->installEventFilter(this);
    suiEdit2->installEventFilter(this);
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Skipping them keeps FormShow from resetting NewScore and moving the focus in the
// middle of an entry.
void TForm_CustomerScore::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

bool TForm_CustomerScore::eventFilter(QObject *watched, QEvent *event)
{
    if (FocusNextOnEnter(watched, event, {suiEdit3, suiEdit2}, suiButton1))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TForm_CustomerScore::FormShow()
{
    loadLedger();
    suiEdit1->setText(RecordTableModel::valueText(CurrentScore));
    suiEdit3->setFocus();
    // Marks that nothing has been booked since the dialog opened.
    NewScore = -1;
}

// Setting the items emits cellChanged, so the flag spans the whole fill; otherwise each loaded
// cell would be written back to the ledger as an edit.
void TForm_CustomerScore::loadLedger()
{
    const QList<QSqlRecord> rows = ReadScoreLedger(CustomerID);
    m_loading = true;
    DBGrid1->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < 3; ++column) {
            const QString field =
                QString::fromLatin1(CustomerScore_detail::ledgerColumns[column].field);
            auto *item =
                new QTableWidgetItem(RecordTableModel::valueText(rows.at(row).value(field)));
            // Each cell carries the RecID of its ledger row, so an edit in whichever column can
            // find its record without relying on the row position.
            item->setData(Qt::UserRole, rows.at(row).value(QStringLiteral("RecID")));
            DBGrid1->setItem(row, column, item);
        }
    }
    m_loading = false;
}

void TForm_CustomerScore::cellEdited(int row, int column)
{
    if (m_loading)
        return;
    QTableWidgetItem *item = DBGrid1->item(row, column);
    if (!item)
        return;
    const QString field = QString::fromLatin1(CustomerScore_detail::ledgerColumns[column].field);
    // The ledger row only: the balance is what the changes booked.
    if (const std::optional<QString> refused =
            EditScoreLedgerCell(item->data(Qt::UserRole), field, item->text())) {
        // Reloading first puts the stored value back in place of the refused text before the
        // warning appears. It also replaces the table items, so `item` must not be used after this
        // call.
        loadLedger();
        dialogs().warning(*refused);
    }
}

// There are three outcomes: an unconfirmed change returns with the entries untouched, a refused
// one shows its message and returns to the amount box, and a booked one updates the window.
void TForm_CustomerScore::suiButton1Click()
{
    const ScoreChangeResult result = ChangeCustomerScore(
        {CustomerID, CurrentScore, suiEdit3->text(), suiEdit2->text()}, AskThroughDialogs());
    if (result.status == ScoreChangeResult::Status::NotConfirmed)
        return;
    if (!result.booked()) {
        dialogs().warning(result.message);
        suiEdit3->setFocus();
        return;
    }
    NewScore = result.newScore;
    // The next change starts from this balance. If the result is 70, the box shows 70 and a second
    // change is booked against 70, not against the balance the dialog opened with.
    CurrentScore = NewScore;
    suiEdit1->setText(RecordTableModel::valueText(NewScore));
    suiEdit2->clear();
    suiEdit3->clear();
    loadLedger();
}

void TForm_CustomerScore::SpeedButton1Click()
{
    ExportGridToExcel(DBGrid1->model(), DBGrid1);
}

void TForm_CustomerScore::BitBtn4Click()
{
    close();
}

// The customer and its balance have to be set before exec(), because showing the dialog already
// reads both. The dialog lives on the stack, so it is gone once the callback returns.
void OpenCustomerScore(TForm_Customer &window)
{
    RunSelectedCustomerLedger(
        window, [&window](const QString &nickname, const CustomerBalances &customer) {
            TForm_CustomerScore dialog(&window);
            dialog.CustomerID = nickname;
            dialog.CurrentScore = customer.score;
            dialog.setWindowTitle(QStringLiteral(" 增减积分(当前客户:%1)").arg(nickname));
            dialog.exec();
        });
}
