/*
 * Drives the window of staged Excel orders through its buttons, links and lists, from choosing a
 * workbook to submitting or cancelling orders. Tests stage rows first, open the window so that it
 * reads them, act on ticked or selected rows, and then check the list, the databases and the
 * dialogs shown. Dialog answers are queued before the click that needs them, and the texts shown
 * are read afterwards. Ticked rows take precedence over the selected row, both for submitting and
 * for cancelling.
 */
#include "ExcelOrderFixtures.h"

#include "core/AppGlobals.h"
#include "intake/capture/CaptureCommands.h"
#include "intake/capture/Inputtrade.h"
#include "intake/capture/Inputtrade_excel.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace inputtradewindow_test {

using Answer = UserDialogs::Answer;
using excelorders::localCount;
using excelorders::stage;

// The static helpers address rows by staged key, because row numbers shift whenever an order
// leaves the list or the list is read again.
class InputtradeWindowTest : public testkit::WindowTest<TForm_InputTrade_Excel>
{
protected:
    // The staged keys of the list, top to bottom.
    static QStringList keys(const TForm_InputTrade_Excel &window)
    {
        QStringList result;
        for (int row = 0; row < window.ListView2->records()->rowCount(); ++row)
            result << window.keyOf(row);
        return result;
    }
    static QList<int> ticked(const TForm_InputTrade_Excel &window)
    {
        return window.ListView2->records()->tickedRows();
    }
    static void tick(TForm_InputTrade_Excel &window, const QString &key)
    {
        // The key must be in the list: indexOf gives -1 for an unknown one, which is no valid row.
        window.ListView2->records()->setTicked(int(keys(window).indexOf(key)), true);
    }
    static void select(TForm_InputTrade_Excel &window, const QString &key)
    {
        window.ListView2->selectRow(int(keys(window).indexOf(key)));
    }
    // Four staged orders of one G1 each, S1 the oldest.
    static void stageFour()
    {
        rows::goods("G1").add();
        // Each key gets its own buyer, buyerS1 to buyerS4, so that a test can make a single order
        // fail by blacklisting its buyer or by a trigger on the CustomerID.
        for (const char *key : {"S1", "S2", "S3", "S4"})
            stage(key, QStringLiteral("buyer%1").arg(key), {{"G1", "围巾", 1, 10}});
    }
    static QStringList orderIds()
    {
        // RecID order is the order of creation, which lets a test see the sequence in which staged
        // orders were submitted.
        return rows::cellTexts(Db::select(MainConnStr, "SELECT ID FROM zt_Trade ORDER BY RecID"));
    }
};

TEST_F(InputtradeWindowTest, ExcelImportOpensAloneFromTheMenu)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterCaptureCommands(main);
    EXPECT_TRUE(main.commandReady("Excel1"));
    EXPECT_TRUE(main.findChild<QAction *>("Excel1")->isEnabled());
    // Opens an ordinary child window first, so there is something that must be gone by the time
    // the import window appears.
    main.runMenuCommand("N171");
    ASSERT_EQ(main.childWindows().size(), 1);

    bool shown = false;
    // The handler is registered before the command because it runs while the dialog is open,
    // inside runMenuCommand. The flag proves that it ran; without it, a dialog that did not open
    // would pass unnoticed.
    testkit::onNextDialog<TForm_InputTrade_Excel>([&](TForm_InputTrade_Excel &window) {
        shown = true;
        EXPECT_EQ(window.windowTitle(), "导入订单");
        EXPECT_TRUE(main.childWindows().isEmpty());
    });
    main.runMenuCommand("Excel1");
    EXPECT_TRUE(shown);
}

TEST_F(InputtradeWindowTest, TheWorkbookButtonListsTheSheetsInWorkbookOrder)
{
    const QString xlsx = folder.filePath("orders.xlsx");
    excelorders::writeXlsx(xlsx);
    const QString upper = folder.filePath("ORDERS.XLS");
    // A copy with an upper-case extension checks that the file type is recognised whatever its
    // letter case.
    ASSERT_TRUE(QFile::copy(excelorders::xlsPath(), upper));
    auto window = open();
    for (const QString &path : {excelorders::xlsPath(), xlsx, upper}) {
        folder.dialogs().answerText(path);
        window->SpeedButton1Click();
        EXPECT_EQ(window->suiEdit1->text(), path);
        // The same window loads three workbooks in turn, so a count of 2 each time also shows that
        // the sheet list is replaced and not appended to.
        ASSERT_EQ(window->suiComboBox1->count(), 2);
        // Sorted by code point, 订单 would come first, so this order can only be that of the
        // workbook.
        EXPECT_EQ(window->suiComboBox1->itemText(0), "说明");
        EXPECT_EQ(window->suiComboBox1->itemText(1), "订单");
        // No sheet is preselected; the user has to choose one before mapping.
        EXPECT_EQ(window->suiComboBox1->currentText(), "");
    }

    folder.dialogs().clear();
    folder.dialogs().answerText(folder.filePath("gone.xls"));
    window->SpeedButton1Click();
    EXPECT_EQ(folder.dialogs().lastText(), "您要导入的数据不存在！");
    // A missing file is reported and the last valid path stays in the box.
    EXPECT_EQ(window->suiEdit1->text(), upper);
}

TEST_F(InputtradeWindowTest, MappingNeedsAFileThatExistsAndASheet)
{
    auto window = open();
    struct Case
    {
        const char *what;
        QString path;
        const char *message;
    };
    // The cases follow the order of the checks. No sheet is chosen in any of them, yet the first
    // two report only the file, so checking stops at the first failure. The last sets the path
    // directly, without the button that lists the sheets.
    const QList<Case> cases = {
        {"no file", QString(), "请选择Excel文件"},
        {"missing file", folder.filePath("gone.xls"), "您要导入的数据不存在！"},
        {"no sheet listed", excelorders::xlsPath(), "请选择数据表(Sheet)!"},
    };
    for (const Case &c : cases) {
        folder.dialogs().clear();
        window->suiEdit1->setText(c.path);
        window->suiButton1->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.message}) << c.what;
    }
}

TEST_F(InputtradeWindowTest, MappingStagesTheSheetAndTheListIsReadAgainUnticked)
{
    rows::goods("G1").name("围巾").add();
    stage("OLD", "earlier");
    auto window = open();
    // The tick is there to be lost: after the mapping the list is read again and no row may still
    // be ticked.
    tick(*window, "OLD");
    folder.dialogs().answerText(excelorders::xlsPath());
    window->SpeedButton1Click();
    window->suiComboBox1->setCurrentIndex(1);

    bool mapped = false;
    testkit::onNextDialog<TForm_InputTrade>([&](TForm_InputTrade &mapping) {
        mapped = true;
        EXPECT_EQ(mapping.SheetName, "订单");
        EXPECT_EQ(mapping.ExcelConnStr, excelorders::xlsPath());
        for (const ExcelFieldInfo &info : ExcelOrderFields()) {
            QComboBox *box = mapping.findChild<QComboBox *>(info.box);
            // A failing ASSERT returns from this lambda only and not from the test, which then
            // goes on after the click that opened the dialog.
            ASSERT_TRUE(box) << info.box.toStdString();
            EXPECT_EQ(box->count(), 11);
            EXPECT_EQ(box->itemText(0), "网名");
            EXPECT_EQ(box->itemText(10), "备注");
            EXPECT_EQ(box->currentText(), "");
        }
        // The first click comes with no column chosen and must be refused. The dialog stays open,
        // so the same instance can then be filled in and confirmed.
        mapping.Button1->click();
        EXPECT_EQ(folder.dialogs().lastText(),
                  "“网名/编号”为必填写项目,如果没有,请选择“系统自动生成”！");

        // The boxes are set in two ways, by typed text and by index, because both must lead to a
        // chosen column.
        mapping.box(ExcelField::CustomerID)->setEditText("网名");
        mapping.box(ExcelField::GoodsNO)->setCurrentIndex(5);
        mapping.box(ExcelField::Count)->setEditText("数量");
        ASSERT_TRUE(mapping.isVisible());
        mapping.Button1->click();
        EXPECT_EQ(folder.dialogs().lastText(), "成功导入：3条记录！");
        // Staged once: the window has closed, so no second 确定 stages the sheet again.
        EXPECT_FALSE(mapping.isVisible());
        EXPECT_EQ(mapping.result(), QDialog::Accepted);
    });
    window->suiButton1->click();
    ASSERT_TRUE(mapped);

    // Three staged records and OLD make four rows. New ones go on top, which leaves OLD at the
    // bottom.
    EXPECT_EQ(keys(*window).size(), 4);
    EXPECT_EQ(keys(*window).last(), "OLD");
    EXPECT_TRUE(ticked(*window).isEmpty());
    const RecordTableModel *rows = window->ListView2->records();
    // Column 0 is the nickname, and the newest row holds a number there, built from a prefix, the
    // date and a counter as order numbers are.
    EXPECT_EQ(rows->text(0, 0), "KH-120319-001");
    EXPECT_EQ(rows->text(1, QStringLiteral("CustomerID")), "buyerA");
    EXPECT_EQ(rows->headerData(0, Qt::Horizontal).toString(), "网名");
}

TEST_F(InputtradeWindowTest, SelectingAnOrderShowsItsLines)
{
    stage("S1", "a", {{"G1", "围巾", 2, 3}, {"G2", "手套", 1, 4}});
    stage("S2", "b", {{"G3", "帽子", 1, 5}});
    auto window = open();
    EXPECT_EQ(window->selectedRow(), -1);
    select(*window, "S1");
    ASSERT_EQ(window->DBGrid2->records()->rowCount(), 2);
    EXPECT_EQ(window->DBGrid2->records()->text(1, QStringLiteral("GoodsName")), "手套");
    EXPECT_EQ(window->DBGrid2->records()->headerData(0, Qt::Horizontal).toString(), "商品编号");
    // Clearing the selection does not empty the line grid: the two lines of S1 stay until another
    // order is selected.
    window->ListView2->clearSelection();
    EXPECT_EQ(window->DBGrid2->records()->rowCount(), 2);
    select(*window, "S2");
    EXPECT_EQ(window->DBGrid2->records()->text(0, QStringLiteral("GoodsNO")), "G3");
}

TEST_F(InputtradeWindowTest, SubmitTakesTheTickedRowsOldestFirstWhateverIsSelected)
{
    stageFour();
    auto window = open();
    ASSERT_EQ(keys(*window), QStringList({"S4", "S3", "S2", "S1"}));
    tick(*window, "S1");
    tick(*window, "S3");
    // Selected but not ticked, S2 must be left out as long as other rows are ticked.
    select(*window, "S2");
    window->SpeedButton2->click();
    // S1 is at the bottom of the list and still gets 001, while S3 above it gets 002: rows are
    // submitted from the bottom up, so numbers follow the order of staging.
    EXPECT_EQ(orderIds(), QStringList({"JY-120319-001S1", "JY-120319-002S3"}));
    EXPECT_EQ(keys(*window), QStringList({"S4", "S2"}));
    EXPECT_EQ(localCount("InputTrade_Excel", "S1"), 0);
    EXPECT_EQ(localCount("InputTradeDetail_Excel", "S3"), 0);
    EXPECT_EQ(rows::valueOf("zt_TradeLog", "TradeID", "JY-120319-001S1", "User").toString(),
              "Excel");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // Nothing ticked: the selected row alone; nothing selected either: nothing.
    select(*window, "S2");
    window->SpeedButton2->click();
    EXPECT_EQ(orderIds().last(), "JY-120319-003S2");
    EXPECT_EQ(keys(*window), QStringList({"S4"}));
    window->ListView2->clearSelection();
    window->SpeedButton2->click();
    EXPECT_EQ(orderIds().size(), 3);
}

TEST_F(InputtradeWindowTest, AFailedSubmissionKeepsItsRowTickedAndTheOthersGoOn)
{
    stageFour();
    excelorders::refuseBlackListed();
    rows::customer("buyerS2").blacklisted().add();
    // The WHEN clause limits the failure to the order of buyerS3, so S4 can show that the run goes
    // on after an error.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_order BEFORE INSERT ON zt_Trade "
                          "WHEN NEW.CustomerID = 'buyerS3' BEGIN SELECT RAISE(ABORT, 'disk full'); "
                          "END");
    auto window = open();
    window->Label5->click();
    window->SpeedButton2->click();

    // S4 gets 002 directly after S1, so neither the refused S2 nor the failed S3 used up a number.
    EXPECT_EQ(orderIds(), QStringList({"JY-120319-001S1", "JY-120319-002S4"}));
    EXPECT_EQ(keys(*window), QStringList({"S3", "S2"}));
    // The two remaining orders have moved up to rows 0 and 1 and are still ticked, ready for
    // another attempt.
    EXPECT_EQ(ticked(*window), QList<int>({0, 1}));
    ASSERT_EQ(folder.dialogs().shown().size(), 2);
    // Messages appear in submission order: the refusal of S2 first, then the database error of S3.
    EXPECT_EQ(folder.dialogs().shown().at(0).text, "黑名单客户，被阻止！");
    EXPECT_TRUE(folder.dialogs().shown().at(1).text.contains("disk full"));
    EXPECT_EQ(localCount("InputTradeDetail_Excel", "S3"), 1);
    EXPECT_EQ(CurrentOperator, "");
}

TEST_F(InputtradeWindowTest, TheLinksTickInvertAndReadTheListAgain)
{
    stageFour();
    auto window = open();
    window->Label6->click();
    EXPECT_EQ(ticked(*window), QList<int>({0, 1, 2, 3}));
    window->Label6->click();
    EXPECT_TRUE(ticked(*window).isEmpty());
    // S2 is in row 2 of S4, S3, S2, S1, so inverting leaves rows 0, 1 and 3 ticked.
    tick(*window, "S2");
    window->Label6->click();
    EXPECT_EQ(ticked(*window), QList<int>({0, 1, 3}));
    window->Label5->click();
    EXPECT_EQ(ticked(*window).size(), 4);
    // Staged while the window is open, S5 appears only after the list is read again, which also
    // drops all ticks.
    stage("S5", "new");
    window->Label2->click();
    EXPECT_TRUE(ticked(*window).isEmpty());
    EXPECT_EQ(keys(*window).first(), "S5");
}

TEST_F(InputtradeWindowTest, CancelAsksThenRemovesTheStagedOrdersWithTheirLines)
{
    stageFour();
    auto window = open();
    struct Case
    {
        const char *what;
        QStringList tick;
        const char *select;
        Answer answer;
        const char *question;
        QStringList left;
    };
    // The cases build on each other in one window and one database: each left value is the
    // starting list of the next, so their order matters. With ticks the question names their
    // number and ignores the selected row; without ticks it asks about the selected order alone.
    const QList<Case> cases = {
        {"ticked, declined", {"S1", "S3"}, "S2", Answer::No, "确定要取消当前2条订单吗？",
         {"S4", "S3", "S2", "S1"}},
        {"ticked", {"S1", "S3"}, "S2", Answer::Yes, "确定要取消当前2条订单吗？", {"S4", "S2"}},
        {"selected, declined", {}, "S4", Answer::No, "确定要取消当前订单吗？", {"S4", "S2"}},
        {"selected", {}, "S4", Answer::Yes, "确定要取消当前订单吗？", {"S2"}},
    };
    for (const Case &c : cases) {
        folder.dialogs().clear();
        // Reading the list again drops the ticks of the case before, so each case starts with only
        // its own.
        window->Label2->click();
        for (const QString &key : c.tick)
            tick(*window, key);
        select(*window, QString::fromLatin1(c.select));
        folder.dialogs().answer(c.answer);
        window->SpeedButton4->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{c.question}) << c.what;
        EXPECT_EQ(keys(*window), c.left) << c.what;
        // The keys sort in descending order just as the list shows them, so one expected list also
        // proves that the lines of cancelled orders are gone and those of the others remain.
        EXPECT_EQ(rows::cellTexts(Db::select(LocalConnStr, "SELECT DISTINCT TradeID FROM "
                                                           "InputTradeDetail_Excel ORDER BY 1 DESC")),
                  c.left)
            << c.what;
    }
    window->ListView2->clearSelection();
    folder.dialogs().clear();
    // With nothing ticked or selected there is nothing to cancel, so not even the question may
    // appear.
    window->SpeedButton4->click();
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(rows::countRows("zt_Trade"), 0);
}

} // namespace inputtradewindow_test
