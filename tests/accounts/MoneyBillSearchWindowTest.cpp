/*
 * Drives the two money bill search windows, one for courier collection bills and one for monthly
 * postage bills, as a user would: paging, searching, sorting, deleting and the advanced search.
 * Apart from the menu test, each test creates a TestProgramFolder, adds its rows, opens a window
 * with open() and then compares grids, captions and button states with literal values. The rows go
 * in before the window opens because opening it already loads the first page. Bills are listed
 * with the last added first, which the expected lists rely on.
 */
#include "BillSearchFixture.h"

#include "accounts/AccountsCommands.h"
#include "accounts/CODSH.h"
#include "accounts/POSTSH.h"
#include "accounts/SuperSh_COD.h"
#include "support/MainWindowScope.h"
#include "support/BillListDriving.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/Openers.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace billsearch_test;
using Answer = UserDialogs::Answer;

namespace {

using billlist::chooseMode;
using billlist::column;
using billlist::search;
using testkit::turnWheel;

// The page size goes into the shared BaseSettings before the window is built, so that the first
// page already follows it. Pending events are run before the window is returned, so a test looks
// at a settled window.
template <typename Window> std::unique_ptr<Window> open(int pageSize = 10)
{
    BaseSettings.nPageSize = pageSize;
    auto window = testkit::shownActive(std::make_unique<Window>());
    QApplication::processEvents();
    return window;
}

// The default field fits collection bills; a postage window needs "PostChargeNo" passed instead.
QStringList shownBills(const MoneyBillSearchWindow &window, const QString &field = "CodNo")
{
    return column(window.DBGrid1, field);
}

// 首页 上一页 下一页 尾页 as "1100": 1 for enabled.
QString pageButtons(const MoneyBillSearchWindow &window)
{
    QString states;
    // The order of this list fixes the order of the digits, so "0011" means that only the next and
    // last page buttons can be pressed.
    for (const QToolButton *button :
         {window.PageBar->SpeedButton15, window.PageBar->SpeedButton16,
          window.PageBar->SpeedButton20, window.PageBar->SpeedButton21})
        states += button->isEnabled() ? u'1' : u'0';
    return states;
}

} // namespace

// 25 bills at ten a page: three pages; 下一页 twice reaches the five bills of page 3 and
// disables only itself; a new search opens page 1 with the buttons its two pages call for.
TEST(MoneyBillSearchWindowTest, PagesAndTheirButtons)
{
    TestProgramFolder folder;
    addBills(CodBills(), "KD", 25);
    auto window = open<TForm_CODSH>();
    EXPECT_EQ(window->windowTitle(), "快递代收款单查询");
    EXPECT_EQ(window->PageBar->Label5->text(), "总3页，当前第1页");
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：25条");
    EXPECT_EQ(window->PageBar->panelText(1), "当前第：1条");
    EXPECT_EQ(shownBills(*window).value(0), "KD25");
    EXPECT_EQ(pageButtons(*window), "0011");

    window->PageBar->SpeedButton20->click();
    window->PageBar->SpeedButton20->click();
    EXPECT_EQ(shownBills(*window), (QStringList{"KD5", "KD4", "KD3", "KD2", "KD1"}));
    EXPECT_EQ(window->PageBar->Label5->text(), "总3页，当前第3页");
    EXPECT_EQ(pageButtons(*window), "1101");
    // The position counts through the whole search, not within the page: two full pages of ten
    // come first, so the first row of page 3 is bill 21.
    EXPECT_EQ(window->PageBar->panelText(1), "当前第：21条");

    // KD1 and KD10 to KD19: two pages.
    search(*window, MoneyBillNumber, "KD1");
    EXPECT_EQ(window->PageBar->Label5->text(), "总2页，当前第1页");
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：11条");
    EXPECT_EQ(pageButtons(*window), "0011");
    window->PageBar->SpeedButton20->click();
    // KD19 down to KD10 fill page 1, which leaves KD1, the oldest match, alone on page 2.
    EXPECT_EQ(shownBills(*window), QStringList{"KD1"});

    // One page: nothing to page to.
    search(*window, MoneyBillNumber, "KD2");
    // "KD2" matches KD2 and KD20 to KD25, seven bills, which fit on one page of ten.
    EXPECT_EQ(pageButtons(*window), "0000");
}

// An empty bill table: no rows, 0 pages; 尾页 loads nothing.
TEST(MoneyBillSearchWindowTest, AnEmptyListShowsNothing)
{
    TestProgramFolder folder;
    auto window = open<TForm_POSTSH>();
    EXPECT_EQ(window->windowTitle(), "邮资月结付款单查询");
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：0条");
    // The current page still reads 1 although there are 0 pages.
    EXPECT_EQ(window->PageBar->Label5->text(), "总0页，当前第1页");
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_TRUE(window->DBGrid2->isEmpty());
    // This bill arrives after the window has counted 0 rows. The last page button goes by that
    // count, so the grid has to stay empty even though the table no longer is.
    addBill(PostageBills(), {"LATE"});
    window->PageBar->SpeedButton21->click();
    EXPECT_TRUE(window->DBGrid1->isEmpty());
}

// 全部 lists every bill of the search; after a one-page search 下一页 leaves it on show, after
// a two-page search it loads page 2.
TEST(MoneyBillSearchWindowTest, AllStaysOnShowAfterAOnePageSearch)
{
    TestProgramFolder folder;
    addBills(CodBills(), "KD", 15);
    auto window = open<TForm_CODSH>();
    search(*window, MoneyBillNumber, "KD1");
    window->PageBar->SpeedButton22->click();
    // KD1 and KD10 to KD15 make seven matches, fewer than a page of ten.
    EXPECT_EQ(shownBills(*window).size(), 7);
    window->PageBar->SpeedButton20->click();
    EXPECT_EQ(shownBills(*window).size(), 7);

    chooseMode(*window, MoneyBillAll);
    window->PageBar->SpeedButton22->click();
    EXPECT_EQ(shownBills(*window).size(), 15);
    EXPECT_EQ(shownBills(*window).value(0), "KD15");
    // Showing all 15 bills does not move the page position: it is still page 1, so the next page
    // is page 2 with the five oldest bills.
    window->PageBar->SpeedButton20->click();
    EXPECT_EQ(shownBills(*window), (QStringList{"KD5", "KD4", "KD3", "KD2", "KD1"}));
}

// The modes through the window: a waybill finds its bill, a blank text is refused in every
// mode, "显示全部" reloads at once, "按快递公司查询" offers the couriers.
TEST(MoneyBillSearchWindowTest, SearchModesThroughTheWindow)
{
    TestProgramFolder folder;
    rows::courier("顺丰");
    // A courier without a name must not turn up among the choices checked at the end of this test.
    rows::courier("");
    rows::courier("圆通");
    addBill(CodBills(), {"KDDS-1", "2012-03-01", "顺丰"});
    addBill(CodBills(), {"KDDS-2", "2012-03-02", "圆通"});
    collectedOrder("A", "KDDS-1", 10, "SF123");
    auto window = open<TForm_CODSH>();
    EXPECT_EQ(window->ComboBox1->currentText(), "模糊查询 ");

    // "SF1" is part of SF123, the waybill of order A, and that order belongs to KDDS-1.
    search(*window, MoneyBillWaybill, "SF1");
    EXPECT_EQ(shownBills(*window), QStringList{"KDDS-1"});

    // The loop starts at -1, the index a combo box has when nothing is selected, so a missing
    // choice is covered too.
    for (int mode = -1; mode <= MoneyBillFuzzy; ++mode) {
        SCOPED_TRACE(mode);
        folder.dialogs().clear();
        search(*window, mode, "  ");
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"请输入查询内容后再查询！"});
        // KDDS-1 is still the result of the waybill search above; a refused search must not reload
        // or empty the list.
        EXPECT_EQ(shownBills(*window), QStringList{"KDDS-1"});
    }

    chooseMode(*window, MoneyBillAll);
    EXPECT_EQ(shownBills(*window), (QStringList{"KDDS-2", "KDDS-1"}));
    chooseMode(*window, MoneyBillCourier);
    QStringList offered;
    for (int i = 0; i < window->Edit_Find->count(); ++i)
        offered << window->Edit_Find->itemText(i);
    EXPECT_EQ(offered, (QStringList{"顺丰", "圆通"}));
    chooseMode(*window, MoneyBillRemark);
    // The couriers offered by the previous mode have to go when another mode is chosen.
    EXPECT_EQ(window->Edit_Find->count(), 0);
}

// Title clicks sort ascending, descending, ascending; the wheel moves one bill and the order
// grid follows; a double click shows the order view only, both buttons hidden.
TEST(MoneyBillSearchWindowTest, SortingWheelAndOrderDetail)
{
    TestProgramFolder folder;
    addBill(CodBills(), {"KDDS-1", "2012-03-01", "申通"});
    addBill(CodBills(), {"KDDS-2", "2012-03-02", "顺丰"});
    addBill(CodBills(), {"KDDS-3", "2012-03-03", "圆通"});
    collectedOrder("A", "KDDS-3", 10, "SF3");
    collectedOrder("B", "KDDS-2", 20, "SF2a");
    collectedOrder("C", "KDDS-2", 30, "SF2b");
    auto window = open<TForm_CODSH>();
    EXPECT_EQ(column(window->DBGrid2, "ID"), QStringList{"A"});

    // One wheel notch is 120 units, and a negative value turns towards the user, which moves one
    // row down.
    turnWheel(window->DBGrid1, -120);
    EXPECT_EQ(window->DBGrid1->currentRow(), 1);
    EXPECT_EQ(column(window->DBGrid2, "ID"), (QStringList{"B", "C"}));
    EXPECT_EQ(window->PageBar->panelText(1), "当前第：2条");
    turnWheel(window->DBGrid1, 120);
    EXPECT_EQ(column(window->DBGrid2, "ID"), QStringList{"A"});

    QHeaderView *titles = window->DBGrid1->horizontalHeader();
    // The list is loaded in descending order, so the first click visibly changes it. The third
    // click has to return to ascending order.
    const QList<QStringList> orders = {{"KDDS-1", "KDDS-2", "KDDS-3"},
                                       {"KDDS-3", "KDDS-2", "KDDS-1"},
                                       {"KDDS-1", "KDDS-2", "KDDS-3"}};
    for (const QStringList &expected : orders) {
        emit titles->sectionClicked(0);
        EXPECT_EQ(shownBills(*window), expected);
    }

    std::optional<Openers::TradeDetailRequest> opened;
    // The handler writes to the local variable opened through a reference, so it is uninstalled at
    // the end of the test, before that variable goes away.
    Openers::tradeDetail().install(
        [&opened](QWidget *, const Openers::TradeDetailRequest &request) { opened = request; });
    // After the third click KDDS-2 is in the middle, and one notch down reaches it with its orders
    // B and C.
    turnWheel(window->DBGrid1, -120);
    ASSERT_EQ(column(window->DBGrid2, "ID"), (QStringList{"B", "C"}));
    window->DBGrid2->moveTo(1);
    emit window->DBGrid2->gridDoubleClicked();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->tradeId, "C");
    EXPECT_TRUE(opened->viewOnly);
    EXPECT_EQ(opened->saveButton.state, Openers::DetailButton::State::Hidden);
    EXPECT_EQ(opened->cancelButton.state, Openers::DetailButton::State::Hidden);

    opened.reset();
    // The order is deleted behind the window's back while the grid still lists it. A double click
    // on such a stale row must open nothing, and the reset above keeps the earlier request from
    // hiding a wrong one.
    Db::exec(MainConnStr, "delete from zt_Trade where ID='C'");
    emit window->DBGrid2->gridDoubleClicked();
    EXPECT_FALSE(opened.has_value());
    Openers::tradeDetail().uninstall();
}

// 删除 asks, puts the orders back, says so and reopens the same page, counted anew.
TEST(MoneyBillSearchWindowTest, DeleteReopensTheSamePage)
{
    TestProgramFolder folder;
    addBills(CodBills(), "KD", 12);
    collectedOrder("A", "KD11", 30);
    auto window = open<TForm_CODSH>();
    // Row 1 is KD11, since KD12 stands above it.
    window->DBGrid1->moveTo(1);
    ASSERT_EQ(column(window->DBGrid2, "ID"), QStringList{"A"});

    folder.dialogs().answer(Answer::Cancel);
    window->SpeedButton1->click();
    EXPECT_EQ(shownBills(*window).size(), 10);

    folder.dialogs().clear();
    folder.dialogs().answer(Answer::Ok);
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"删除快递代收款单将使“快递代收的订单”变成“未收款”状态，确定删除吗？",
                           "收快递代收款单：KD11 被删除！"}));
    // The state reads status, amount and bill key, parted by bars; the last part is empty because
    // the order no longer belongs to a bill.
    EXPECT_EQ(moneyState(CodBills(), "A"), "待收款|0|");
    // Eleven bills remain, so page 1 is full again: KD2 moves up from page 2 into the gap.
    EXPECT_EQ(shownBills(*window).size(), 10);
    EXPECT_FALSE(shownBills(*window).contains("KD11"));
    EXPECT_EQ(window->PageBar->panelText(0), "总记录：11条") << "the deleted bill left the count";
}

// 高级: the collection search filters on the collection date and courier; the postage search
// shows "付款日期：" and filters on the payment date; a ticked empty courier is refused; 取消
// leaves the list as it was.
TEST(MoneyBillSearchWindowTest, AdvancedSearchOfBothKinds)
{
    TestProgramFolder folder;
    rows::courier("顺丰");
    rows::courier("");
    rows::courier("圆通");
    for (const MoneyBillKind *kind : {&CodBills(), &PostageBills()}) {
        addBill(*kind, {"MAR1", "2012-03-01", "顺丰"});
        addBill(*kind, {"MAR31", "2012-03-31", "圆通"});
        addBill(*kind, {"APR1", "2012-04-01", "顺丰"});
        // FEB has the earliest date but is added last. It therefore heads the courier result
        // below, which shows that the list does not follow the bill dates.
        addBill(*kind, {"FEB", "2012-02-29", "顺丰"});
    }
    // Each case builds its window through a function returning the common base type, so one loop
    // body can test both kinds.
    const struct
    {
        std::function<std::unique_ptr<MoneyBillSearchWindow>()> open;
        const char *numberColumn;
        const char *dateCaption;
    } windows[] = {
        {[] { return open<TForm_CODSH>(); }, "CodNo", "收款日期："},
        {[] { return open<TForm_POSTSH>(); }, "PostChargeNo", "付款日期："},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.dateCaption);
        auto window = w.open();
        // The handler has to be registered before the click that brings up the dialog.
        testkit::onNextDialog<TForm_SuperSh_COD>([&](TForm_SuperSh_COD &dialog) {
            EXPECT_EQ(dialog.CheckBox1->text(), w.dateCaption);
            QStringList couriers;
            for (int i = 0; i < dialog.ComboBox2->count(); ++i)
                couriers << dialog.ComboBox2->itemText(i);
            EXPECT_EQ(couriers, (QStringList{"顺丰", "圆通"}));
            // Only the end date is set; the start keeps the dialog's own value, which must let in
            // MAR1 and keep out FEB. MAR31 falls on the end date itself and still counts.
            dialog.DateTimePicker2->setDate(QDate(2012, 3, 31));
            dialog.BitBtn1->click();
        });
        window->SpeedButton8->click();
        EXPECT_EQ(shownBills(*window, w.numberColumn), (QStringList{"MAR31", "MAR1"}));

        folder.dialogs().clear();
        testkit::onNextDialog<TForm_SuperSh_COD>([&](TForm_SuperSh_COD &dialog) {
            dialog.CheckBox1->setChecked(false);
            dialog.CheckBox9->setChecked(true);
            dialog.BitBtn1->click();
            // The refusal leaves the dialog open, so the courier can be filled in and the same
            // button pressed again.
            EXPECT_TRUE(dialog.isVisible());
            dialog.ComboBox2->setEditText("顺丰");
            dialog.BitBtn1->click();
        });
        window->SpeedButton8->click();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"快递公司不能为空！"});
        // Without the date filter FEB and APR1 come in, while MAR31 drops out because its courier
        // is 圆通.
        EXPECT_EQ(shownBills(*window, w.numberColumn), (QStringList{"FEB", "APR1", "MAR1"}));

        testkit::onNextDialog<TForm_SuperSh_COD>(
            [](TForm_SuperSh_COD &dialog) { dialog.suiButton1->click(); });
        window->SpeedButton8->click();
        EXPECT_EQ(shownBills(*window, w.numberColumn), (QStringList{"FEB", "APR1", "MAR1"}));
    }
}

// 已收代收款查询 and 已付月结邮资查询 open their windows once each, with their tabs.
TEST(MoneyBillSearchWindowTest, MenuCommandsOpenEachWindowOnce)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady(QStringLiteral("N5")));
    RegisterAccountsCommands(main);
    // Each command runs twice; the second run must not add another child window. N105 runs last,
    // so its window has to be the active one.
    for (const char *command : {"N5", "N105", "N5", "N105"})
        main.runMenuCommand(QString::fromLatin1(command));
    QStringList titles;
    for (QWidget *child : main.childWindows())
        titles << child->windowTitle();
    EXPECT_EQ(titles, QStringList({"快递代收款单查询", "邮资月结付款单查询"}));
    EXPECT_EQ(main.activeChild()->windowTitle(), "邮资月结付款单查询");
    Openers::tradeReceipt().uninstall();
    Openers::tradeChargeAR().uninstall();
}
