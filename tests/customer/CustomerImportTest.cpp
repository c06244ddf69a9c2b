/*
 * Drives the two customer opening-balance imports, points and pre-deposit, from an Excel sheet to
 * the database. A test seeds customers, writes a workbook into the fixture's folder, opens an
 * import dialog on it and clicks the dialog's buttons, then compares the last message shown, the
 * balances in zt_Customer and the ledger rows. Order matters in the dialogs: the columns have to
 * be mapped and BitBtn1 has to accept the sheet before suiButton1 is enabled to write. The last
 * test covers the way in, from the menu command through the workbook chooser to the dialog.
 */
#include "core/AppGlobals.h"
#include "customer/CustomerCommands.h"
#include "customer/CustomerLedgers.h"
#include "customer/CustomerFileCommands.h"
#include "customer/CustomerUpdatePredeposit.h"
#include "customer/CustomerUpdateScore.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetWriter.h"
#include "shell/Main.h"
#include "support/HostileCells.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/InputUpdate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// GoogleTest builds a new fixture for each test, so `folder` and its recorded dialogs start afresh
// every time. Inside one test they persist, which is why the loops number their workbooks and
// clear ledgers themselves.
class CustomerImportTest : public ::testing::Test
{
protected:
    // A workbook whose sheet "客户" has the titles 网名 and 数值 and then `rows`.
    QString workbook(const QList<QStringList> &rows, const QString &name = "init.xlsx")
    {
        const QString path = folder.filePath(name);
        Sheet::WorkbookWriter writer(path);
        writer.addSheet("客户");
        writer.writeText(0, 0, "网名");
        writer.writeText(0, 1, "数值");
        // Titles take sheet row 0, so data row r lands on r + 1. With an empty `rows` the sheet
        // holds titles alone, which is the "no rows" case.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                writer.writeText(r + 1, c, rows.at(r).at(c));
        // EXPECT is required here because ASSERT returns without a value and would not compile in
        // a function that returns QString.
        EXPECT_TRUE(writer.save());
        return path;
    }

    // Opens a dialog the way the chooser would hand it over, with path and sheet name set before
    // it is shown. Pass map = false to leave both column boxes unselected; otherwise column 0
    // becomes the nickname and column 1 the value.
    template <typename Dialog>
    std::unique_ptr<Dialog> importDialog(const QString &path, bool map = true)
    {
        auto dialog = std::make_unique<Dialog>();
        dialog->WorkbookPath = path;
        dialog->SheetName = "客户";
        dialog->show();
        // Lets pending show events run first, so the column boxes hold the sheet's titles before
        // an index is picked in them.
        QApplication::processEvents();
        if (map) {
            dialog->ComboBox1->setCurrentIndex(0);
            dialog->ComboBox2->setCurrentIndex(1);
        }
        return dialog;
    }

    static double balance(const QString &nickname, const QString &column)
    {
        return rows::valueOf("zt_Customer", "customerID", nickname, column).toDouble();
    }

    TestProgramFolder folder;
};

TEST_F(CustomerImportTest, ChecksEveryRowAndNamesTheFaultyOne)
{
    rows::customer("amy").points(100).add();
    rows::customer("bob").points(7).add();
    struct Case
    {
        const char *name;
        QList<QStringList> rows;
        QString message;
    };
    const QString tail = "的积分必须为数字，校验失败！请到excel上正确填写！";
    // Record numbers in the messages count data rows from 1, so "zed" in the second row is
    // reported as 【2】. Nicknames are compared after trimming: "amy " collides with "amy", and the
    // message names the earlier row. Zero is an acceptable balance, while a negative one is not.
    const QList<Case> cases = {
        {"blanks around a nickname", {{" amy ", "30"}, {"bob", "0"}}, "校验合法：2条记录！"},
        {"duplicate",
         {{"amy", "1"}, {"amy ", "2"}},
         "Excel上存在和第【1】条客户网名:“amy”重复的记录,校验失败！请保留唯一一条！"},
        {"unknown",
         {{"amy", "1"}, {"zed", "2"}},
         "第【2】条记录的客户网名:“zed”在客户目录中不存在，校验失败！请到客户目录中添加！"},
        {"negative",
         {{"amy", "1"}, {"bob", "-5"}},
         "第【2】条记录的客户,客户网名为:“bob”的积分为负数，校验失败！请到excel上正确填写！"},
        {"letters", {{"amy", "x1"}}, "第【1】条记录的客户,客户网名为:“amy”" + tail},
        {"empty value", {{"amy", ""}, {"bob", "1"}}, "第【1】条记录的客户,客户网名为:“amy”" + tail},
        {"no rows", {}, " 要更新的excel内容不能为空！校验失败！"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = importDialog<TForm_CustomerUpdateScore>(
            workbook(c.rows, QStringLiteral("w%1.xlsx").arg(++n)));
        EXPECT_EQ(dialog->windowTitle(), "客户积分初始化");
        EXPECT_FALSE(dialog->suiButton1->isEnabled());
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        // The expected button state follows from the message. An accepted sheet enables the update
        // button and disables the check button; a refused one leaves them the other way round, so
        // the check can be repeated.
        const bool passed = c.message.startsWith("校验合法");
        EXPECT_EQ(dialog->suiButton1->isEnabled(), passed);
        EXPECT_EQ(dialog->BitBtn1->isEnabled(), !passed);
    }
    // Checking alone writes nothing: amy keeps 100 although the first case was accepted with 30
    // for her.
    EXPECT_EQ(rows::countRows("zt_CustomerScore"), 0);
    EXPECT_EQ(balance("amy", "score"), 100);
}

// Both twins take each value as its cell holds it, a number cell by its number and not by the
// fifteen digits a spreadsheet shows of it: the balance and its ledger row keep it as written,
// or the check refuses it by record and balance and nothing is written.
TEST_F(CustomerImportTest, ValuesAreKeptAsTheSheetHoldsThemOrRefused)
{
    rows::customer("amy").points(100).preDeposit(50).add();
    // One row for each import: the word its messages use, the balance column in zt_Customer, and
    // the ledger table with its amount column. `points` picks the dialog class.
    const struct
    {
        bool points;
        const char *word;
        const char *column;
        const char *ledger;
        const char *ledgerColumn;
    } twins[] = {{true, "积分", "score", "zt_CustomerScore", "Score"},
                 {false, "预存款", "preDeposit", "zt_preDeposit", "Value"}};
    int n = 0;
    for (const auto &twin : twins) {
        for (const hostile::SheetAmount &c : hostile::sheetAmounts()) {
            SCOPED_TRACE(QString(twin.word + (" " + c.describe())).toStdString());
            const QString path = folder.filePath(QStringLiteral("h%1.xlsx").arg(++n));
            ASSERT_TRUE(hostile::writeBook(path, "客户", {"网名", "数值"}, {"amy", c.cell}));
            // A pointer to the points dialog can hold either twin, because the pre-deposit dialog
            // converts to it.
            std::unique_ptr<TForm_CustomerUpdateScore> dialog;
            if (twin.points)
                dialog = importDialog<TForm_CustomerUpdateScore>(path);
            else
                dialog = importDialog<TForm_CustomerUpdatePredeposit>(path);
            QPushButton *update = dialog->suiButton1;
            QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
            // An empty `kept` marks a cell that must be refused. The ledger count of 0 below
            // relies on each accepted case having emptied the table.
            if (c.kept.isEmpty()) {
                EXPECT_EQ(folder.dialogs().lastText(),
                          QStringLiteral("第【1】条记录的客户,客户网名为:“amy”的%1%2，校验失败！"
                                         "请到excel上正确填写！")
                              .arg(twin.word, c.faultWords("必须为数字")));
                EXPECT_FALSE(update->isEnabled());
                EXPECT_EQ(rows::countRows(twin.ledger), 0);
                continue;
            }
            EXPECT_EQ(folder.dialogs().lastText(), "校验合法：1条记录！");
            QTest::mouseClick(update, Qt::LeftButton);
            EXPECT_EQ(folder.dialogs().lastText(), "成功导入：1条记录！");
            EXPECT_EQ(balance("amy", twin.column), c.kept.toDouble());
            const QString ledger = QString::fromLatin1(twin.ledger);
            EXPECT_EQ(Db::scalar(MainConnStr,
                                 QStringLiteral("SELECT %1 FROM %2 ORDER BY RecID DESC LIMIT 1")
                                     .arg(twin.ledgerColumn, ledger))
                          .toDouble(),
                      c.kept.toDouble());
            // Clears the ledger so that a later refused amount can expect 0 rows. The balance
            // needs no reset, since the next accepted amount replaces it.
            Db::exec(MainConnStr, "DELETE FROM " + ledger);
        }
    }
}

// The update checks each value again and stores none of them when one is no balance.
TEST_F(CustomerImportTest, TheUpdateRefusesAValueTheCheckWouldRefuse)
{
    rows::customer("amy").points(100).add();
    rows::customer("bob").points(7).add();
    // Calls the import directly, without the dialog's check. The valid amy entry comes first, so
    // her unchanged 100 shows that one bad value stops the whole batch.
    EXPECT_THROW(ImportOpeningBalances({{"amy", "30"}, {"bob", "99999999999999.99"}},
                                       OpeningBalanceKind::Points),
                 std::domain_error);
    EXPECT_EQ(balance("amy", "score"), 100);
    EXPECT_EQ(balance("bob", "score"), 7);
    EXPECT_EQ(rows::countRows("zt_CustomerScore"), 0);
}

TEST_F(CustomerImportTest, MissingColumnsAreNamed)
{
    rows::customer("amy").add();
    const QString path = workbook({{"amy", "1"}});
    auto dialog = importDialog<TForm_CustomerUpdatePredeposit>(path, false);
    EXPECT_EQ(dialog->windowTitle(), "客户预存款初始化");
    // Both titles are offered but neither is preselected, so the user has to map the columns.
    EXPECT_EQ(dialog->ComboBox1->count(), 2);
    EXPECT_TRUE(dialog->ComboBox1->currentText().isEmpty());
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    // The nickname column is asked for first; the value column is reported only once that one is
    // chosen.
    EXPECT_EQ(folder.dialogs().lastText(), "“客户网名”为必填写项目,不能为空！");
    dialog->ComboBox1->setCurrentIndex(0);
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "“预存款初始值”为必填写项目,不能为空！");
    // A typed name that is no title of the sheet.
    dialog->ComboBox2->setEditText("数值' OR 1=1");
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "Excel上不存在列：“数值' OR 1=1”，校验失败！");
    EXPECT_FALSE(dialog->suiButton1->isEnabled());
}

TEST_F(CustomerImportTest, UpdateReplacesBalancesWithOneLedgerRowEach)
{
    rows::customer("amy").points(100).preDeposit(50).add();
    rows::customer("bob").points(7).preDeposit(9).add();
    rows::customer("cat").preDeposit(3).add();
    // Both imports read this workbook. The padded " amy " must still find the customer, and bob's
    // 0 must replace his old balance.
    const QString path = workbook({{" amy ", "30"}, {"bob", "0"}, {"cat", "12.5"}});

    auto points = importDialog<TForm_CustomerUpdateScore>(path);
    QTest::mouseClick(points->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "校验合法：3条记录！");
    QTest::mouseClick(points->suiButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "成功导入：3条记录！");
    EXPECT_FALSE(points->isVisible());
    EXPECT_EQ(balance("amy", "score"), 30);
    EXPECT_EQ(balance("bob", "score"), 0);
    // Bob's import to 0 gets a ledger row too, hence three rows for three records.
    EXPECT_EQ(rows::countRows("zt_CustomerScore"), 3);
    const QSqlRecord row = rows::record("zt_CustomerScore", "Customer", "amy");
    EXPECT_EQ(row.value("Score").toDouble(), 30);
    EXPECT_EQ(row.value("Remark").toString(), "[初始化导入]");
    // The expected day is a literal, so this holds only while ledger rows are dated from a fixed
    // day and not from the real clock.
    EXPECT_EQ(row.value("Date").toString(), "2012-03-19");
    EXPECT_EQ(balance("amy", "preDeposit"), 50) << "the points import leaves the pre-deposit";

    auto deposit = importDialog<TForm_CustomerUpdatePredeposit>(path);
    QTest::mouseClick(deposit->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(deposit->suiButton1, Qt::LeftButton);
    EXPECT_EQ(balance("amy", "preDeposit"), 30);
    EXPECT_EQ(balance("cat", "preDeposit"), 12.5);
    const QSqlRecord moved = rows::record("zt_preDeposit", "Customer", "cat");
    EXPECT_EQ(moved.value("Type").toString(), "初始");
    EXPECT_EQ(moved.value("Value").toDouble(), 12.5);
    // The imported amount replaces the old balance instead of adding to it: cat had 3, and both
    // the balance and Remaining become 12.5, not 15.5.
    EXPECT_EQ(moved.value("Remaining").toDouble(), 12.5);
    EXPECT_EQ(moved.value("remark").toString(), "[初始化导入]");
    EXPECT_EQ(moved.value("TradeID").toString(), "");
}

TEST_F(CustomerImportTest, FailureMidUpdateLeavesEveryBalance)
{
    rows::customer("amy").points(100).add();
    rows::customer("bob").points(7).add();
    // In SQLite, RAISE(ABORT) undoes just the failing statement and keeps earlier ones of the same
    // transaction. If amy is updated before bob fails, her 100 survives only when the import rolls
    // back as a whole. The raised text also has to reach the user's message.
    Db::exec(MainConnStr,
             "CREATE TRIGGER fail_bob BEFORE UPDATE ON zt_Customer "
             "WHEN NEW.customerID = 'bob' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    auto dialog = importDialog<TForm_CustomerUpdateScore>(workbook({{"amy", "1"}, {"bob", "2"}}));
    QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(dialog->suiButton1, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().lastText().contains("disk full"));
    EXPECT_EQ(balance("amy", "score"), 100);
    EXPECT_EQ(balance("bob", "score"), 7);
    EXPECT_EQ(rows::countRows("zt_CustomerScore"), 0);
}

TEST_F(CustomerImportTest, ChooserAndMenuCommands)
{
    rows::customer("amy").add();
    const QString path = workbook({{"amy", "5"}});
    {
        TForm_InputUpdate chooser;
        chooser.show();
        EXPECT_EQ(chooser.windowTitle(), "选择更新的excel");
        folder.dialogs().answerText(folder.filePath("none.xls"));
        QTest::mouseClick(chooser.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "您要导入的数据不存在！");
        QTest::mouseClick(chooser.suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "您要导入的数据不存在！");
        folder.dialogs().answerText(path);
        QTest::mouseClick(chooser.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(chooser.suiEdit1->text(), path);
        EXPECT_EQ(chooser.suiComboBox1->count(), 1);
        EXPECT_EQ(chooser.suiComboBox1->itemText(0), "客户");
        // The single sheet is listed but not selected, so confirming still asks for one and
        // ImportOk stays "0".
        QTest::mouseClick(chooser.suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "请选择数据表(Sheet)!");
        EXPECT_EQ(chooser.ImportOk, "0");
        chooser.suiComboBox1->setCurrentIndex(0);
        QTest::mouseClick(chooser.suiButton1, Qt::LeftButton);
        EXPECT_EQ(chooser.ImportOk, "1");
        EXPECT_EQ(chooser.WorkbookPath, path);
        EXPECT_EQ(chooser.SheetName, "客户");
    }

    TForm_main main;
    SetMainWindow(&main);
    RegisterCustomerCommands(main);
    for (const char *name : {"N204", "N207"})
        EXPECT_TRUE(main.findChild<QAction *>(name)->isEnabled()) << name;
    // 取消 in the chooser opens no import dialog.
    QStringList shown;
    // The timer is queued before the command because runMenuCommand blocks while the chooser is
    // modal; the callback then runs inside that nested event loop. If no chooser is active,
    // `shown` stays empty and the comparison below fails.
    QTimer::singleShot(0, [&shown] {
        auto *chooser = qobject_cast<TForm_InputUpdate *>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        shown << chooser->windowTitle();
        QTest::mouseClick(chooser->suiButton2, Qt::LeftButton);
    });
    main.runMenuCommand("N207");
    EXPECT_EQ(shown, QStringList{"选择更新的excel"});

    // A chosen sheet leads to the import dialog.
    QTimer::singleShot(0, [&shown, path] {
        auto *chooser = qobject_cast<TForm_InputUpdate *>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        chooser->suiEdit1->setText(path);
        // QLineEdit::setText does not emit editingFinished, so the exit handler is called by hand.
        // It has to run before the next line, as index 0 selects nothing in an empty box.
        chooser->suiEdit1Exit();
        chooser->suiComboBox1->setCurrentIndex(0);
        // Queued before the click for the same reason: the click leads on to another modal dialog,
        // and this callback must close it so that runMenuCommand can return.
        QTimer::singleShot(0, [&shown] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                shown << dialog->windowTitle();
                dialog->close();
            }
        });
        QTest::mouseClick(chooser->suiButton1, Qt::LeftButton);
    });
    main.runMenuCommand("N204");
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // a further macro argument.
    EXPECT_EQ(shown, (QStringList{"选择更新的excel", "客户积分初始化"}));
    // `main` is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    SetMainWindow(nullptr);
    for (CustomerFileCommand command :
         {CustomerFileCommand::MergeCustomers, CustomerFileCommand::TidyUp,
          CustomerFileCommand::TradeSummary, CustomerFileCommand::PointsLedger,
          CustomerFileCommand::PreDepositLedger, CustomerFileCommand::SendSms})
        UninstallCustomerFileCommand(command);
}

} // namespace
