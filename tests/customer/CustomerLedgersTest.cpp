/*
 * Drives the points window and the pre-deposit window of a customer and checks that a booking
 * reaches both the ledger table and the customer's stored total. Helpers open a window on given
 * starting values, fill its boxes and click its button, and the tests then compare window, ledger
 * row and customer row. Answers to questions are queued in the folder's dialogs before the click
 * that raises them. Later tests reach the same windows through the customer file's buttons and
 * read exported workbooks back.
 */
#include "core/AppGlobals.h"
#include "customer/Customer.h"
#include "customer/CustomerFileCommands.h"
#include "customer/CustomerPredeposit.h"
#include "customer/CustomerScore.h"
#include "operations/CustomerTotals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes the desktop's request to open an exported workbook.
class LedgerExportOpener : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by slot name, so open() has to stay a slot that takes a QUrl. The
    // registration holds for the whole process: while it stands, a file URL goes to open() instead
    // of the desktop.
    LedgerExportOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Qt does not own the handler, so the registration is taken back while the object still
    // exists.
    ~LedgerExportOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Gets one entry for each opening request, so its size tells how many exports asked to be
    // opened.
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

using Answer = UserDialogs::Answer;

// Google Test builds a new fixture for each TEST_F, so queued dialog answers do not carry over
// from one test to the next.
class CustomerLedgersTest : public ::testing::Test
{
protected:
    // Reads the customer row anew from the database, so a test sees what was written and not what
    // a window still holds. A null value would come back as 0.
    static double stored(const QString &nickname, const QString &column)
    {
        return rows::valueOf("zt_Customer", "customerID", nickname, column).toDouble();
    }

    // The table name is put into the text because SQL takes no placeholder for it; the nickname is
    // bound as a value.
    static qint64 ledgerRows(const QString &table, const QString &nickname)
    {
        return Db::scalar(MainConnStr,
                          QStringLiteral("SELECT count(*) FROM %1 WHERE Customer = ?").arg(table),
                          {nickname})
            .toLongLong();
    }

    // The points window of `nickname`, shown without a modal run.
    static std::unique_ptr<TForm_CustomerScore> scoreWindow(const QString &nickname, double score)
    {
        // The starting points come from the caller and are not looked up here, so they should
        // match the row the test has added. They are set before show(), and the pending events are
        // handled before the caller reads the widgets.
        auto window = std::make_unique<TForm_CustomerScore>();
        window->CustomerID = nickname;
        window->CurrentScore = score;
        window->show();
        QApplication::processEvents();
        return window;
    }

    // The click is handled before this returns, so an answer to the confirmation must already be
    // queued. The remark box is written even without a remark, which clears what an earlier call
    // may have left.
    static void change(TForm_CustomerScore &window, const QString &text,
                       const QString &remark = QString())
    {
        window.suiEdit3->setText(text);
        window.suiEdit2->setText(remark);
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
    }

    // The counterpart of scoreWindow(): the caller supplies the balance, and it is set before the
    // window is shown.
    static std::unique_ptr<TForm_CustomerPredeposit> depositWindow(const QString &nickname,
                                                                   double balance)
    {
        auto window = std::make_unique<TForm_CustomerPredeposit>();
        window->CustomerID = nickname;
        window->Balance = balance;
        window->show();
        QApplication::processEvents();
        return window;
    }

    // A null `kind` leaves both radio buttons as they are, which lets a test enter an amount with
    // no kind chosen.
    static void enter(TForm_CustomerPredeposit &window, QRadioButton *kind, const QString &amount,
                      const QString &remark = QString())
    {
        if (kind)
            kind->setChecked(true);
        window.suiEdit2->setText(amount);
        window.suiEdit4->setText(remark);
        QTest::mouseClick(window.suiButton1, Qt::LeftButton);
    }

    TestProgramFolder folder;
};

// Follows two accepted changes: 40 + 12.5 = 52.5, then 52.5 - 2.5 = 50. After each one the window
// and the customer row must agree.
TEST_F(CustomerLedgersTest, PointsChangeBooksTheRowAndTheStoredPointsTogether)
{
    rows::customer("amy").points(40).add();
    auto window = scoreWindow("amy", 40);
    // NewScore stays at -1 until a change is accepted and then holds the new total. A total may
    // not be negative, so -1 cannot be mistaken for one.
    EXPECT_EQ(window->NewScore, -1);
    EXPECT_EQ(window->suiEdit1->text(), "40");

    folder.dialogs().answer(Answer::Ok);
    // The blanks around the remark must be gone in the stored row.
    change(*window, "12.5", "  生日赠送 ");
    EXPECT_EQ(folder.dialogs().lastText(), "增减积分将会将该客户的当前积分做增减，确定吗？");
    EXPECT_EQ(window->NewScore, 52.5);
    EXPECT_EQ(window->suiEdit1->text(), "52.5");
    // An accepted change empties both entry boxes, so a second click would not book the same
    // points again.
    EXPECT_TRUE(window->suiEdit3->text().isEmpty());
    EXPECT_TRUE(window->suiEdit2->text().isEmpty());
    EXPECT_EQ(stored("amy", "score"), 52.5);
    ASSERT_EQ(ledgerRows("zt_CustomerScore", "amy"), 1);
    const QSqlRecord row = rows::record("zt_CustomerScore", "Customer", "amy");
    // The ledger row keeps the change of 12.5, not the new total of 52.5.
    EXPECT_EQ(row.value("Score").toDouble(), 12.5);
    EXPECT_EQ(row.value("Remark").toString(), "生日赠送");
    EXPECT_EQ(row.value("Date").toString(), "2012-03-19");
    EXPECT_EQ(window->DBGrid1->rowCount(), 1);

    // A further change adds up, newest row first.
    folder.dialogs().answer(Answer::Ok);
    change(*window, "-2.5");
    EXPECT_EQ(window->NewScore, 50);
    EXPECT_EQ(stored("amy", "score"), 50);
    // Row 0 is the newest entry, and column 1 holds the points.
    EXPECT_EQ(window->DBGrid1->item(0, 1)->text(), "-2.5");
}

// Walks the limits of a points change. A refusal must leave the stored points, the ledger and
// NewScore untouched.
TEST_F(CustomerLedgersTest, PointsChangesThatAreRefused)
{
    struct Case
    {
        double points;
        QString change;
        QString message; // empty: accepted
        // The stored points after the attempt; in a refused case they equal `points`.
        double after;
    };
    const QString negative = "积分增减变动后不能为负数，请正确输入要增减的积分！";
    // Zero is the lowest total allowed: 10 - 10 = 0 is booked, while 7 - 8 = -1 is refused. The
    // text "0" counts as no entry, but "0.0" is accepted and books a row that changes nothing.
    const QList<Case> cases = {
        {7, "-8", negative, 7},
        {10, "-11", negative, 10},
        {10, "-10", {}, 0},
        {10, "", "请输入要增减的积分！", 10},
        {10, "0", "请输入要增减的积分！", 10},
        {10, "0.0", {}, 10},
        {10, "abc", "请正确输入要增减的积分数值！", 10},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A customer of its own for each case, so the ledger count of 0 or 1 belongs to this case
        // alone.
        const QString nickname = QStringLiteral("c%1").arg(++n);
        SCOPED_TRACE(nickname.toStdString() + " " + c.change.toStdString());
        rows::customer(nickname).points(c.points).add();
        auto window = scoreWindow(nickname, c.points);
        // Drops the texts of the case before, so lastText() cannot match an old message.
        folder.dialogs().clear();
        if (c.message.isEmpty())
            folder.dialogs().answer(Answer::Ok);
        change(*window, c.change);
        EXPECT_EQ(stored(nickname, "score"), c.after);
        EXPECT_EQ(ledgerRows("zt_CustomerScore", nickname), c.message.isEmpty() ? 1 : 0);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(folder.dialogs().lastText(), c.message);
            EXPECT_EQ(window->NewScore, -1);
            // Focus is checked just when the window is active, since a widget in an inactive
            // window does not report focus.
            EXPECT_TRUE(window->suiEdit3->hasFocus() || !window->isActiveWindow());
        } else {
            EXPECT_EQ(window->NewScore, c.after);
        }
    }
}

// Covers a declined confirmation and later corrections in the grid, which leave the customer's
// total alone.
TEST_F(CustomerLedgersTest, PointsChangeNotConfirmedAndLedgerCellEdits)
{
    rows::customer("amy").points(10).add();
    auto window = scoreWindow("amy", 10);
    folder.dialogs().answer(Answer::Cancel);
    change(*window, "5");
    EXPECT_EQ(ledgerRows("zt_CustomerScore", "amy"), 0);
    EXPECT_EQ(window->NewScore, -1);

    folder.dialogs().answer(Answer::Ok);
    change(*window, "5", "old");
    // An edit in the grid changes the ledger row only.
    window->DBGrid1->item(0, 2)->setText("new text");
    // Column 1 is the score and column 2 the remark. The row is read right after, so the edit has
    // to be stored within setText().
    window->DBGrid1->item(0, 1)->setText("9");
    const QSqlRecord row = rows::record("zt_CustomerScore", "Customer", "amy");
    EXPECT_EQ(row.value("Remark").toString(), "new text");
    EXPECT_EQ(row.value("Score").toDouble(), 9);
    // The total stays at 10 + 5 = 15; correcting the row to 9 does not turn it into 19.
    EXPECT_EQ(stored("amy", "score"), 15);
    // A score that is no number is not stored.
    window->DBGrid1->item(0, 1)->setText("x");
    EXPECT_EQ(rows::valueOf("zt_CustomerScore", "Customer", "amy", "Score").toDouble(), 9);
    // The cell goes back to the stored value, so the grid does not show a text the table lacks.
    EXPECT_EQ(window->DBGrid1->item(0, 1)->text(), "9");
}

// Goes from refused entries to a deposit and a withdrawal in one window, so the running balance is
// checked across entries: 20, then 100, then -50.
TEST_F(CustomerLedgersTest, PreDepositEntries)
{
    rows::customer("amy").preDeposit(20).add();
    auto window = depositWindow("amy", 20);
    EXPECT_FALSE(window->suiRadioButton1->isChecked());
    EXPECT_FALSE(window->suiRadioButton2->isChecked());

    // The amount is good here, so the missing kind is the one thing to complain about.
    enter(*window, nullptr, "80");
    EXPECT_EQ(folder.dialogs().lastText(), "请正确选择类别！");
    enter(*window, window->suiRadioButton1, "");
    EXPECT_EQ(folder.dialogs().lastText(), "请正确输入金额！");
    // No amount either: a number beyond what an amount holds, or none at all.
    for (const char *amount : {"8x", "inf", "nan", "1e308", "922337203685477.01"}) {
        // 922337203685477.01 lies just above 922337203685477, the limit the merge dialog names in
        // its messages. "inf" and "nan" matter because number parsing can accept them.
        enter(*window, window->suiRadioButton1, amount);
        EXPECT_EQ(folder.dialogs().lastText(), "请正确输入金额！") << amount;
    }
    // Seven entries have been refused by now: one without a kind, one without an amount and five
    // with bad amounts. None may leave a row or move the balance.
    EXPECT_EQ(ledgerRows("zt_preDeposit", "amy"), 0);
    EXPECT_EQ(stored("amy", "preDeposit"), 20);

    enter(*window, window->suiRadioButton1, "80", "现金");
    EXPECT_EQ(window->Balance, 100);
    EXPECT_EQ(stored("amy", "preDeposit"), 100);
    QSqlRecord row = rows::record("zt_preDeposit", "Customer", "amy");
    EXPECT_EQ(row.value("Type").toString(), "存");
    EXPECT_EQ(row.value("Value").toDouble(), 80);
    // Remaining is the balance after this movement: 20 + 80 = 100.
    EXPECT_EQ(row.value("Remaining").toDouble(), 100);
    EXPECT_EQ(row.value("remark").toString(), "现金");
    EXPECT_EQ(row.value("Date").toString(), "2012-03-19");
    EXPECT_TRUE(window->suiEdit2->text().isEmpty());
    // The amount is cleared after a booking, but the kind stays chosen for the next entry.
    EXPECT_TRUE(window->suiRadioButton1->isChecked());

    // A withdrawal beyond the balance is kept as it is.
    enter(*window, window->suiRadioButton2, "150");
    // 100 - 150 = -50, and the same figure goes to the window, the customer row and Remaining.
    EXPECT_EQ(window->Balance, -50);
    EXPECT_EQ(stored("amy", "preDeposit"), -50);
    ASSERT_EQ(window->DBGrid1->records()->rowCount(), 2);
    EXPECT_EQ(window->DBGrid1->records()->text(0, "Type"), "取");
    EXPECT_EQ(window->DBGrid1->records()->text(0, "Remaining"), "-50");
    const Db::Rows ids = Db::select(MainConnStr, "SELECT TradeID FROM zt_preDeposit");
    ASSERT_EQ(ids.size(), 2);
    // Each movement must get a TradeID of its own, never an empty one.
    EXPECT_FALSE(ids.at(0).value(0).toString().isEmpty());
    EXPECT_NE(ids.at(0).value(0).toString(), ids.at(1).value(0).toString());
}

// Opens both ledgers from the customer file and changes the database behind them, to show that a
// window's starting values are not written back over newer ones.
TEST_F(CustomerLedgersTest, FileCommandsKeepBookingsMadeWhileTheWindowIsOpen)
{
    // Installed before the file window is built, and removed at the end so that the commands do
    // not outlast this test.
    InstallCustomerFileCommand(CustomerFileCommand::PointsLedger, OpenCustomerScore);
    InstallCustomerFileCommand(CustomerFileCommand::PreDepositLedger, OpenCustomerPredeposit);
    rows::customer("amy").preDeposit(20).points(40).add();
    TForm_Customer file;
    file.resize(1200, 760);
    file.show();
    QApplication::processEvents();
    // A disabled button ignores clicks, so the test stops here rather than fail later for an
    // unclear reason.
    ASSERT_TRUE(file.SpeedButton13->isEnabled());

    // Registered ahead of the click, because the dialog opens and closes while the click is being
    // handled.
    testkit::onNextDialog<TForm_CustomerPredeposit>([](TForm_CustomerPredeposit &window) {
        EXPECT_EQ(window.windowTitle(), "预存款");
        EXPECT_EQ(window.Balance, 20);
        // Takes 15 while the window still shows 20. The deposit must start from the stored 5,
        // giving 5 + 80 = 85; the window's own figure would give 100.
        PayFromPreDeposit(15, "客户预存款", "amy", "订单", "JY1", {}, {}, {});
        enter(window, window.suiRadioButton1, "80");
        QTest::mouseClick(window.BitBtn4, Qt::LeftButton);
    });
    QTest::mouseClick(file.SpeedButton13, Qt::LeftButton);
    EXPECT_EQ(stored("amy", "preDeposit"), 85);
    EXPECT_EQ(rows::valueOf("zt_preDeposit", "Type", "存", "Remaining").toDouble(), 85);

    // Closed without a change: the stored points stay as they are.
    testkit::onNextDialog<TForm_CustomerScore>([](TForm_CustomerScore &window) {
        EXPECT_EQ(window.windowTitle(), " 增减积分(当前客户:amy)");
        // Raises the stored score behind the window, which opened on 40. Closing it without a
        // change must leave 41 in place.
        Db::exec(MainConnStr, "UPDATE zt_Customer SET score = 41");
        QTest::mouseClick(window.BitBtn4, Qt::LeftButton);
        EXPECT_EQ(window.NewScore, -1);
    });
    QTest::mouseClick(file.SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(stored("amy", "score"), 41);

    // The selected customer is gone meanwhile.
    Db::exec(MainConnStr, "DELETE FROM zt_Customer");
    // The list still has the customer selected although the row is gone, so the command has to
    // notice this when it reads the row.
    QTest::mouseClick(file.SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "提取客户信息失败，操作失败！");
    UninstallCustomerFileCommand(CustomerFileCommand::PointsLedger);
    UninstallCustomerFileCommand(CustomerFileCommand::PreDepositLedger);
}

// Exports both ledgers to workbooks and reads them back, checking headings, cell texts and that
// the files are opened.
TEST_F(CustomerLedgersTest, BothLedgersExportTheirRows)
{
    LedgerExportOpener opener;
    QTemporaryDir dir;
    rows::customer("amy").points(1).add();
    // The row of "bob" must not appear in the export, which is why a single row is expected below.
    Db::exec(MainConnStr, "INSERT INTO zt_CustomerScore (Customer, \"Date\", Score, Remark) VALUES "
                          "('amy', '2012-01-01', 3, '老客户'), ('bob', '2012-01-01', 9, '')");
    Db::exec(MainConnStr, "INSERT INTO zt_preDeposit (Customer, \"Date\", Type, Value, Remaining, "
                          "remark) VALUES ('amy', '2012-01-02', '存', 20, 20, '现金')");
    auto points = scoreWindow("amy", 1);
    // An export needs two replies, a confirmation and a file name, and both are queued before the
    // click.
    folder.dialogs().answer(Answer::Ok);
    folder.dialogs().answerText(dir.filePath("points.xlsx"));
    QTest::mouseClick(points->SpeedButton1, Qt::LeftButton);
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("points.xlsx"), "导出资料", &table));
    EXPECT_EQ(table.columns, (QStringList{"增减日期", "积分", "说明"}));
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.rows.first(), (QStringList{"2012-01-01", "3", "老客户"}));

    auto deposit = depositWindow("amy", 20);
    folder.dialogs().answer(Answer::Ok);
    folder.dialogs().answerText(dir.filePath("deposit.xlsx"));
    QTest::mouseClick(deposit->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(Sheet::readTable(dir.filePath("deposit.xlsx"), "导出资料", &table));
    EXPECT_EQ(table.columns, (QStringList{"日期", "类别", "金额", "余额", "摘要"}));
    ASSERT_EQ(table.rowCount(), 1);
    // Index 4 is the last of the five columns, 摘要.
    EXPECT_EQ(table.rows.first().at(4), "现金");
    EXPECT_EQ(opener.urls.size(), 2);
}

} // namespace

#include "CustomerLedgersTest.moc"
