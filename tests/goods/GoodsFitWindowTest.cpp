/*
 * Drives the bundle list window and its two edit dialogs against a seeded database, then checks
 * grids, status texts, messages and stored rows. The fixture seeds bundles K1 and K2 with their
 * component goods; most tests then call open(), which shows the window, and act on it through
 * helpers such as chooseMode and search. Answers to message boxes and file choices are queued in
 * folder.dialogs() before the click that needs them. Modal dialogs are handled by whenOpen, which
 * must likewise be called before the click that opens the dialog. The first test goes through the
 * main window and its menu command instead of open().
 */
#include "catalogue/GoodsBrowser.h"
#include "catalogue/SelGoods.h"
#include "core/AppGlobals.h"
#include "goods/GoodsCommands.h"
#include "goods/GoodsFit.h"
#include "goods/GoodsFitInfo.h"
#include "goods/GoodsFitInfoList.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "shell/MainTabStrip.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// chooseMode, search and clickTitle act on window, so open() must have run before them. The static
// helpers take their widget as an argument, which lets the menu test use column on a list that the
// main window created.
class GoodsFitWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows::goods("G1").name("上衣").stock(9).retailPrice(30).add();
        rows::goods("G2").name("裤子").stock(4).retailPrice(20).add();
        rows::goods("G3").name("帽子").spec("均码").unit("顶").stock(0).retailPrice(12.5).add();
        // K1 takes four G1 and one G2. With 9 and 4 of them in stock, a recalculation gives the
        // smaller of 9 / 4 and 4 / 1, which is the 2.25 that the refresh test expects.
        rows::bundle("K1")
            .name("春季套装")
            .set("py", "CJTZ")
            .orderCount(2)
            .part("G1", 4)
            .part("G2", 1)
            .add();
        // K2 starts with a stock of 5 although its one component, G3, has none, so a recalculation
        // shows up as a change from 5 to 0. The text in Trade_name3 does not occur in the name, so
        // finding it proves that the fuzzy search reads that field too.
        rows::bundle("K2")
            .name("冬季礼盒")
            .set("py", "DJLH")
            .stock(5)
            .set("Trade_name3", "限时特价")
            .part("G3", 1)
            .add();
        // Two units with different Hot values make the order of the unit lists visible: the search
        // box is expected to give 盒 before 套, the component dialog 套 before 盒.
        Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "套"}, {"Hot", 2}});
        Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "盒"}, {"Hot", 1}});
    }

    // Called after a test has added its own rows, because the grids are checked straight after it
    // without a refresh. The fixture keeps ownership; the reference is valid until the fixture is
    // destroyed.
    TForm_GoodsFit &open()
    {
        window = std::make_unique<TForm_GoodsFit>();
        window->resize(1000, 600);
        window->show();
        return *window;
    }

    // Runs `step` on the modal window of type W as soon as it is open.
    template <typename W> static void whenOpen(std::function<void(W *)> step)
    {
        // The zero timer fires once an event loop runs, which is the loop of the modal dialog that
        // the next click opens. The step is copied into the lambda because whenOpen has returned
        // by then. The step has to close the dialog, or the click that opened it does not come
        // back. A failed ASSERT leaves just this lambda, not the test.
        QTimer::singleShot(0, [step] {
            auto *dialog = qobject_cast<W *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            step(dialog);
        });
    }

    // Reads the grid's records in their current row order, so a comparison with the result checks
    // sorting as well as content.
    static QStringList column(const RecordGrid *grid, const QString &field)
    {
        QStringList texts;
        for (int row = 0; row < grid->records()->rowCount(); ++row)
            texts.append(grid->records()->text(row, field));
        return texts;
    }

    static QStringList items(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts;
    }

    // Setting the index from code does not make a QComboBox emit activated, which Qt keeps for
    // choices by the user, so the helper emits it itself.
    void chooseMode(int mode)
    {
        window->ComboBox1->setCurrentIndex(mode);
        emit window->ComboBox1->activated(mode);
    }

    // Setting the text starts no search by itself in these tests; the Return key sent to the inner
    // line edit does.
    void search(const QString &text)
    {
        window->Edit_Find->setEditText(text);
        QTest::keyClick(window->Edit_Find->lineEdit(), Qt::Key_Return);
    }

    // Header clicks must go to the header's viewport. The point lies 5 pixels inside the section's
    // left edge, so the section has to be within the visible width that open() sets.
    void clickTitle(int section)
    {
        QHeaderView *header = window->DBGrid1->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, 5));
    }

    static void replaceText(QLineEdit *edit, const QString &text)
    {
        // Typed as one input: key clicks carry only ASCII.
        edit->selectAll();
        // insert replaces the selected text, so selecting everything first turns it into an
        // overwrite.
        edit->insert(text);
    }

    // Declared before window so that it is destroyed after it: members go in reverse order, and
    // the window may still need the database while it closes.
    TestProgramFolder folder;
    std::unique_ptr<TForm_GoodsFit> window;
};

// This test leaves the fixture's window empty; the list belongs to the main window and is found as
// its active child.
TEST_F(GoodsFitWindowTest, MenuItemOpensTheListAsATabFollowedByTheComponents)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    main.show();
    // The command must not be ready beforehand, or the check after RegisterGoodsCommands would
    // prove nothing.
    EXPECT_FALSE(main.commandReady("N157"));
    RegisterGoodsCommands(main);
    ASSERT_TRUE(main.commandReady("N157"));
    main.runMenuCommand("N157");
    auto *list = qobject_cast<TForm_GoodsFit *>(main.activeChild());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "组合装产品");
    EXPECT_EQ(main.PageControl1->tabText(main.PageControl1->currentIndex()), "组合装产品   ");
    // Running the command a second time must bring back the open list instead of adding another
    // one, hence the count of 1.
    main.runMenuCommand("N157");
    EXPECT_EQ(main.findChildren<TForm_GoodsFit *>().size(), 1);

    EXPECT_EQ(column(list->DBGrid1, "GoodsNO"), QStringList({"K1", "K2"}));
    EXPECT_EQ(list->ComboBox1->currentText(), "模糊查询 ");
    EXPECT_EQ(list->StatusPanel1->text(), "总记录：2条");
    EXPECT_EQ(list->StatusPanel2->text(), "当前第：1条");
    EXPECT_EQ(column(list->DBGrid2, "GoodsNO"), QStringList({"G1", "G2"}));
    EXPECT_EQ(column(list->DBGrid2, "Count"), QStringList({"4", "1"}));

    // A wheel turn towards the user moves one row down.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the viewport, where a scroll area receives its wheel input. An angle of
    // -120 is one notch, so the current row goes from 0 to 1 and the components change from those
    // of K1 to those of K2.
    QApplication::sendEvent(list->DBGrid1->viewport(), &wheel);
    EXPECT_EQ(list->DBGrid1->currentRow(), 1);
    EXPECT_EQ(list->StatusPanel2->text(), "当前第：2条");
    EXPECT_EQ(column(list->DBGrid2, "GoodsNO"), QStringList({"G3"}));

    main.CloseActiveChild();
    // No event loop runs here, so deletions that closing postponed are carried out by hand while
    // the main window still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Choosing a mode refills the suggestions, and mode 0 also reloads the full list at once. The
// dialog checks depend on the order of the steps, since shown messages add up until clear() is
// called.
TEST_F(GoodsFitWindowTest, SearchModesOfferSuggestionsAndFindBundles)
{
    TForm_GoodsFit &w = open();
    chooseMode(4); // 按单位查询: the unit list, not the bundles' units
    EXPECT_EQ(items(w.Edit_Find), QStringList({"盒", "套"}));
    EXPECT_TRUE(w.Edit_Find->currentText().isEmpty());
    chooseMode(2);
    EXPECT_EQ(items(w.Edit_Find), QStringList({"春季套装", "冬季礼盒"}));

    chooseMode(7); // 模糊查询
    EXPECT_EQ(w.Edit_Find->count(), 0);
    // The lower-case text finds K1 through its py value CJTZ, so the match ignores case.
    search("cj");
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K1"}));
    search("限时");
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K2"}));
    EXPECT_EQ(column(w.DBGrid2, "GoodsNO"), QStringList({"G3"}));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // A search without a hit empties the components too; otherwise those of the last bundle found
    // would stay on screen.
    search("无此");
    EXPECT_EQ(folder.dialogs().lastText(), "无此记录，请重新输入！");
    EXPECT_TRUE(w.DBGrid1->isEmpty());
    EXPECT_TRUE(w.DBGrid2->isEmpty());
    EXPECT_EQ(w.StatusPanel1->text(), "总记录：0条");

    chooseMode(0); // 显示全部
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K1", "K2"}));
    // In mode 0 the typed text is not used as a filter, so K2 still leaves both rows.
    search("K2");
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K1", "K2"}));
    folder.dialogs().clear();
    // Blanks count as no input: the user is prompted and the box is emptied. The messages were
    // cleared just before because the whole list of texts is compared.
    search("  ");
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"请输入查询内容后再查询！"}));
    EXPECT_TRUE(w.Edit_Find->currentText().isEmpty());
}

TEST_F(GoodsFitWindowTest, TitleClicksSortAscendingFirstThenFlip)
{
    // With the seeded rows the stocks are K4 -2, K1 unset, K3 1 and K2 5. K1 is expected between
    // -2 and 1, and so sorts as 0. The negative value and the single digits also rule out an order
    // that just follows the bundle numbers.
    rows::bundle("K3").stock(1).add();
    rows::bundle("K4").stock(-2).add();
    TForm_GoodsFit &w = open();
    clickTitle(4); // 库存
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K4", "K1", "K3", "K2"}));
    clickTitle(4);
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K2", "K3", "K1", "K4"}));
    clickTitle(4);
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K4", "K1", "K3", "K2"}));
}

// The refresh works on the rows listed, not on the whole table: after the search K1 is
// recalculated while K2 keeps its stored 5.
TEST_F(GoodsFitWindowTest, RefreshAfterASearchChangesOnlyTheBundlesFound)
{
    TForm_GoodsFit &w = open();
    search("春季");
    QTest::mouseClick(w.SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(column(w.DBGrid1, "Stock"), QStringList({"2.25"}));
    EXPECT_EQ(column(w.DBGrid1, "OrderCount"), QStringList({"2"}));
    EXPECT_DOUBLE_EQ(rows::bundleValue("K2", "Stock").toDouble(), 5);

    // With both bundles listed K2 is recalculated as well: 0 of G3 divided by 1 gives 0.
    chooseMode(0);
    QTest::mouseClick(w.SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(column(w.DBGrid1, "Stock"), QStringList({"2.25", "0"}));
    EXPECT_EQ(w.DBGrid1->currentRow(), 1); // the refresh ends on the last row
    EXPECT_EQ(column(w.DBGrid2, "GoodsNO"), QStringList({"G3"}));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// The export leaves the list on its last row, but the components shown stay those of the
// bundle that was current.
TEST_F(GoodsFitWindowTest, ExportingTheBundlesLeavesTheComponentsAlone)
{
    // Records the paths handed over for opening, so the test can check that the exported file is
    // opened exactly once.
    OpenedFiles opener;
    TForm_GoodsFit &w = open();
    const QString path = folder.filePath("组合装.xlsx");
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(path);
    QTest::mouseClick(w.SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(opener.paths, QStringList({path}));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(w.Exporting);
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
    // The current row is now K2, yet the components are still those of K1. Row changes during the
    // export must therefore not reload the lower grid.
    EXPECT_EQ(column(w.DBGrid2, "GoodsNO"), QStringList({"G1", "G2"}));
    EXPECT_EQ(w.StatusPanel2->text(), "当前第：2条");
}

// One dialog saves several bundles in turn: the same button saves and then, under its other
// caption, starts the next one. A bundle that was started but not saved must leave no row behind.
TEST_F(GoodsFitWindowTest, NewBundlesAreSavedOneAfterAnotherAndAnUnsavedOneLeavesNothing)
{
    TForm_GoodsFit &w = open();
    whenOpen<TForm_GoodsFitInfo>([this](TForm_GoodsFitInfo *info) {
        EXPECT_EQ(info->windowTitle(), "组合装产品信息");
        EXPECT_EQ(info->BitBtn1->text(), "保存[&S]");
        EXPECT_TRUE(info->OldGoodsNO.isEmpty());
        // Kept to prove later that the next bundle gets an id of its own.
        const QString firstId = info->BundleId;
        EXPECT_FALSE(firstId.isEmpty());
        // G1 is the number of a goods, not of a bundle, and is refused all the same: the two kinds
        // share one range of numbers.
        QTest::keyClicks(info->suiDBEdit2, "G1");
        info->suiDBEdit1->insert("春季 套装");
        QTest::mouseClick(info->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "编号不能重复！");
        EXPECT_EQ(info->BitBtn1->text(), "保存[&S]");

        replaceText(info->suiDBEdit2, "K9");
        info->DBEdit4->setText("88");
        QTest::mouseClick(info->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(info->BitBtn1->text(), "新建[&N]");
        EXPECT_TRUE(info->suiDBEdit2->isReadOnly());
        // The name was typed as 春季 套装; saving takes the blank out.
        EXPECT_EQ(info->suiDBEdit1->text(), "春季套装");
        // The list shows the saved bundle at once.
        EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"K1", "K2", "K9"}));
        // The list has also moved to the new bundle, since currentValue reads its price of 88.
        EXPECT_EQ(window->DBGrid1->currentValue("Price_detail").toDouble(), 88);

        QTest::mouseClick(info->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(info->BitBtn1->text(), "保存[&S]");
        EXPECT_NE(info->BundleId, firstId);
        EXPECT_TRUE(info->suiDBEdit2->text().isEmpty());
        EXPECT_FALSE(info->suiDBEdit2->isReadOnly());
        // K10 is typed but not saved before the dialog is closed, so the count afterwards is the
        // two seeded bundles plus K9.
        QTest::keyClicks(info->suiDBEdit2, "K10");
        QTest::mouseClick(info->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(rows::countRows("zt_GoodsFit"), 3);
    EXPECT_EQ(rows::bundleValue("K9", "Name").toString(), "春季套装");
    // Nothing in the test enters a py value; saving derives it from the name, one letter for each
    // of the four characters.
    EXPECT_EQ(rows::bundleValue("K9", "py").toString(), "CJTZ");
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K1", "K2", "K9"}));
    EXPECT_EQ(w.StatusPanel1->text(), "总记录：3条");

    // Opened and closed at once: nothing.
    whenOpen<TForm_GoodsFitInfo>([](TForm_GoodsFitInfo *info) { info->reject(); });
    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(rows::countRows("zt_GoodsFit"), 3);
    EXPECT_EQ(w.DBGrid1->records()->rowCount(), 3);
}

TEST_F(GoodsFitWindowTest, EditingABundleRenamesItsBundleLinesAndShowsAtOnce)
{
    // Renames one of the custom price fields, so one label shows the user's name for it while its
    // neighbour keeps the default.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = 'VIP价' "
                          "WHERE \"Type\" = 'Goods' AND DefineField = '自定价1'");
    // Both order lines carry the number K1, but just the first is marked as a bundle line.
    // Renaming the bundle must change that one alone.
    rows::order("JY1").line(rows::line("K1", 1).bundle()).line(rows::line("K1", 2)).add();
    TForm_GoodsFit &w = open();
    whenOpen<TForm_GoodsFitInfo>([](TForm_GoodsFitInfo *info) {
        EXPECT_EQ(info->OldGoodsNO, "K1");
        EXPECT_EQ(info->BundleId, "K1-ID");
        EXPECT_EQ(info->Label33->text(), "VIP价：");
        EXPECT_EQ(info->Label34->text(), "自定价2：");
        EXPECT_EQ(info->suiDBEdit1->text(), "春季套装");

        // The trade-name boxes offer the name; Enter walks on to the next box.
        info->suiDBComboBox1->showPopup();
        EXPECT_EQ(info->suiDBComboBox1->count(), 1);
        EXPECT_EQ(info->suiDBComboBox1->itemText(0), "春季套装");
        info->suiDBComboBox1->hidePopup();
        // hasFocus is true only in the active window, so the dialog is activated before the walk
        // with Enter is checked.
        info->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(info));
        info->suiDBComboBox1->setFocus();
        QTest::keyClick(info->suiDBComboBox1->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(info->DBComboBox9->hasFocus());
        QTest::keyClick(info->DBComboBox9->lineEdit(), Qt::Key_Return);
        QTest::keyClick(info->suiDBComboBox3->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(info->suiDBEdit6->hasFocus());

        replaceText(info->suiDBEdit2, "K1B");
        QTest::mouseClick(info->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(info->BitBtn1->text(), "新建[&N]");
        info->reject();
    });
    const QRect cell = w.DBGrid1->visualRect(w.DBGrid1->model()->index(0, 1));
    // A double click on a cell of the first row opens K1 for editing. It is sent to the viewport
    // because visualRect gives viewport coordinates.
    QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K1B", "K2"}));
    EXPECT_EQ(rows::countRows("zt_GoodsFit"), 2);
    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT GoodsNO FROM zt_TradeGoods ORDER BY RecID");
    EXPECT_EQ(lines[0].value(0).toString(), "K1B");
    EXPECT_EQ(lines[1].value(0).toString(), "K1");
    // The components stay attached although the bundle's number has changed.
    EXPECT_EQ(column(w.DBGrid2, "GoodsNO"), QStringList({"G1", "G2"}));
}

TEST_F(GoodsFitWindowTest, ComponentsArePickedCopiedAndRefusedTwice)
{
    TForm_GoodsFit &w = open();
    // The steps are nested: the outer one runs in the component dialog and queues an inner one for
    // the picker before each click that opens it.
    whenOpen<TForm_GoodsFitInfoList>([this](TForm_GoodsFitInfoList *info) {
        EXPECT_EQ(info->windowTitle(), "包含产品信息");
        EXPECT_EQ(info->Mode, "Add");
        EXPECT_EQ(info->BundleId, "K1-ID");
        EXPECT_EQ(items(info->suiDBComboBox2), QStringList({"套", "盒"}));
        // A picker closed without a pick changes nothing.
        whenOpen<TForm_selgoods>([](TForm_selgoods *picker) { picker->reject(); });
        QTest::mouseClick(info->BitBtn4, Qt::LeftButton);
        EXPECT_TRUE(info->suiDBEdit2->text().isEmpty());
        EXPECT_TRUE(info->suiDBEdit5->text().isEmpty());
        whenOpen<TForm_selgoods>([](TForm_selgoods *picker) {
            EXPECT_EQ(picker->PickContext, "Fitdetail");
            EXPECT_FALSE(picker->PageControl1->isTabVisible(1));
            // The row of G3 is looked up by number, so the test does not depend on how the picker
            // sorts its goods.
            const RecordTableModel *goods = picker->Goods->DBGrid1->records();
            for (int row = 0; row < goods->rowCount(); ++row)
                if (goods->value(row, "GoodsNO").toString() == "G3")
                    picker->Goods->DBGrid1->moveTo(row);
            QTest::keyClick(picker->Goods->DBGrid1, Qt::Key_Return);
        });
        QTest::mouseClick(info->BitBtn4, Qt::LeftButton);
        EXPECT_EQ(info->suiDBEdit2->text(), "G3");
        EXPECT_EQ(info->suiDBEdit1->text(), "帽子");
        EXPECT_EQ(info->DBEdit1->text(), "均码");
        EXPECT_EQ(info->suiDBComboBox2->currentText(), "顶");
        // The price comes from the goods' retail price, and the count starts at 1.
        EXPECT_EQ(info->suiDBEdit4->text(), "12.5");
        EXPECT_EQ(info->suiDBEdit5->text(), "1");

        info->suiCheckBox1->setChecked(true);
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(info->suiButton1->text(), "新建[&N]");
        EXPECT_FALSE(info->BitBtn4->isEnabled());
        EXPECT_TRUE(info->suiDBEdit5->isReadOnly());
        // The window behind the dialog already shows the saved component while the dialog is still
        // open.
        EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"G1", "G2", "G3"}));

        // The next row starts from the last one, and as it stands it is a duplicate.
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(info->suiButton1->text(), "保存[&S]");
        EXPECT_TRUE(info->BitBtn4->isEnabled());
        EXPECT_EQ(info->suiDBEdit2->text(), "G3");
        EXPECT_EQ(info->suiDBEdit1->text(), "帽子");
        EXPECT_EQ(info->suiDBEdit4->text(), "12.5");
        EXPECT_EQ(info->suiDBEdit5->text(), "1");
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "编号重复,请重新输入！");
        EXPECT_EQ(info->suiButton1->text(), "保存[&S]");
        // Another spec is enough to make the copied row acceptable: when adding, G3 with 均码 and G3
        // with 大 are different components.
        replaceText(info->DBEdit1, "大");
        info->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(info));
        QTest::keyClick(info->DBEdit1, Qt::Key_Return);
        EXPECT_TRUE(info->suiDBEdit4->hasFocus());
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(info->suiButton1->text(), "新建[&N]");

        // A started row closed unsaved leaves nothing.
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        // The emptied name stops the save, so closing afterwards drops the row that was started.
        info->suiDBEdit1->clear();
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "名称不能为空！");
        QTest::mouseClick(info->suiButton2, Qt::LeftButton);
    });
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(column(w.DBGrid2, "GoodsNO"), QStringList({"G1", "G2", "G3", "G3"}));
    EXPECT_EQ(column(w.DBGrid2, "Spec"), QStringList({"", "", "均码", "大"}));
    // Three component rows were seeded, two for K1 and one for K2, and two were saved here, which
    // makes 5.
    EXPECT_EQ(rows::countRows("zt_GoodsFit_Detail"), 5);
    EXPECT_EQ(rows::goodsValue("G3", "bFit").toInt(), 1);
}

TEST_F(GoodsFitWindowTest, ComponentEditModeSavesAgainUnderItsEditCaption)
{
    // Marks G1 beforehand so that the last check can tell whether replacing the component touches
    // the mark.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET bFit = 1 WHERE GoodsNO = 'G1'");
    TForm_GoodsFit &w = open();
    whenOpen<TForm_GoodsFitInfoList>([this](TForm_GoodsFitInfoList *info) {
        EXPECT_EQ(info->Mode, "Edit");
        EXPECT_EQ(info->OpenedGoodsNO, "G1");
        EXPECT_EQ(info->suiDBEdit5->text(), "4");
        // G2 is already in the bundle and is refused here even with a different spec, so editing
        // is stricter than adding. The message also ends in a plain exclamation mark, unlike the
        // one for adding.
        replaceText(info->suiDBEdit2, "G2");
        info->DBEdit1->setText("别的规格");
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "编号重复,请重新输入!");

        // No goods G5 is seeded; a component number is accepted without a matching goods row.
        replaceText(info->suiDBEdit2, "G5");
        replaceText(info->suiDBEdit5, "3");
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(info->suiButton1->text(), "编辑[&E]");
        EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"G5", "G2"}));
        EXPECT_EQ(column(window->DBGrid2, "Count"), QStringList({"3", "1"}));

        // Editing the same component again and saving it unchanged passes.
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(info->suiButton1->text(), "保存[&S]");
        // The duplicate check has to leave out the row being edited, or saving G5 unchanged would
        // collide with itself.
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        EXPECT_EQ(info->suiButton1->text(), "编辑[&E]");
        QTest::mouseClick(info->suiButton1, Qt::LeftButton);
        replaceText(info->suiDBEdit5, "9");
        // Closing without saving drops the typed 9, so the grid and the table both keep 3.
        info->reject();
    });
    QTest::mouseClick(w.SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(column(w.DBGrid2, "Count"), QStringList({"3", "1"}));
    EXPECT_DOUBLE_EQ(rows::valueOf("zt_GoodsFit_Detail", "GoodsNO", "G5", "Count").toDouble(), 3);
    EXPECT_EQ(rows::goodsValue("G1", "bFit").toInt(), 1); // the goods left behind keeps its mark
}

// The steps build on one another: first a component, then its bundle, then the last bundle, so
// that the lists end up empty. Each expected count includes the deletions before it.
TEST_F(GoodsFitWindowTest, DeletingAsksFirstAndTakesTheComponentsAlong)
{
    TForm_GoodsFit &w = open();
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(w.SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "确定要删除吗？");
    EXPECT_EQ(folder.dialogs().shown().last().title, "请确认");
    EXPECT_EQ(w.DBGrid2->records()->rowCount(), 2);

    folder.dialogs().answer(UserDialogs::Answer::Ok);
    // Moves to the second component, so G2 is deleted and G1 remains.
    w.DBGrid2->moveTo(1);
    QTest::mouseClick(w.SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(column(w.DBGrid2, "GoodsNO"), QStringList({"G1"}));
    EXPECT_EQ(rows::countRows("zt_GoodsFit_Detail"), 2);

    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(rows::countRows("zt_GoodsFit"), 2);
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    // Deleting K1 takes its remaining component along: the detail table goes from 2 rows to 1, and
    // the list moves on to K2.
    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(column(w.DBGrid1, "GoodsNO"), QStringList({"K2"}));
    EXPECT_EQ(column(w.DBGrid2, "GoodsNO"), QStringList({"G3"}));
    EXPECT_EQ(w.StatusPanel1->text(), "总记录：1条");
    EXPECT_EQ(rows::countRows("zt_GoodsFit_Detail"), 1);

    // On empty lists the buttons do nothing.
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    EXPECT_TRUE(w.DBGrid1->isEmpty());
    EXPECT_TRUE(w.DBGrid2->isEmpty());
    // The number of dialogs shown so far is the baseline; the five clicks that follow must not add
    // a question or a message to it.
    const int shown = int(folder.dialogs().shown().size());
    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(w.SpeedButton7, Qt::LeftButton);
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
    QTest::mouseClick(w.SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(int(folder.dialogs().shown().size()), shown);
}

} // namespace
