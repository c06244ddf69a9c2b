/*
 * Drives the real goods list window through its buttons, labels, menus and tree, then reads the
 * result from the list, the paging bar, the details and the database. Rows, page size and column
 * layout are set before the window is made, because it loads its first page on opening. Answers to
 * dialogs are also prepared before the click that raises them, since a modal dialog holds up the
 * test until it closes. The page size lies in the global BaseSettings, and the dialogs seen
 * collect in the fixture's folder until a test clears them.
 */
#include "GoodsListFixture.h"
#include "ClassTreeHelpers.h"

#include "core/AppGlobals.h"
#include "goods/EditGoods.h"
#include "goods/GoodsCommands.h"
#include "goods/GoodsList.h"
#include "goods/GoodsListData.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "shell/Main.h"
#include "support/FillMeanwhile.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "ui/GridLayout.h"
#include "ui/LayoutList.h"
#include "ui/PagedListBar.h"
#include "ui/Openers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using classtreehelpers::clickNode;
using classtreehelpers::findNode;
using classtreehelpers::onNextDialog;

// Adds ways to find a column by its field, run a search as a user would and read the details grid.
class GoodsListWindowTest : public goodslisttest::GoodsListFixture
{
protected:
    // Looks the field up in the window's current column layout, so tests do not rely on a column's
    // place. Gives -1 for a field that is not shown; callers check this before using the index.
    static int columnOf(const TForm_GoodsList &window, const QString &field)
    {
        for (int i = 0; i < window.ListView2->ColumnCount(); ++i) {
            if (window.ListView2->GridColumns().at(i).fieldName == field)
                return i;
        }
        return -1;
    }

    // The text goes in after the mode because a change of mode empties the search box. Nothing is
    // searched until the button is clicked.
    static void search(TForm_GoodsList &window, int mode, const QString &text)
    {
        window.ComboBox1->setCurrentIndex(mode);
        window.Edit_Find->setEditText(text);
        QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
    }

    // Column 0 of the grid holds captions and column 1 the values; row 1 is the goods number and
    // row 2 the name. A missing cell reads as empty text, the same as an empty value.
    static QString detailValue(const TForm_GoodsList &window, int row)
    {
        const QTableWidgetItem *item = window.StringGrid1->item(row, 1);
        return item ? item->text() : QString();
    }
};

TEST_F(GoodsListWindowTest, MenuCommandOpensOneWindow)
{
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    // The command is not ready before registration, so the check after it shows that
    // RegisterGoodsCommands did the work.
    EXPECT_FALSE(main.commandReady("N23"));
    RegisterGoodsCommands(main);
    EXPECT_TRUE(main.commandReady("N23"));
    main.runMenuCommand("N23");
    // The second run must bring back the window already open. The search below looks among the
    // main window's children, so the list has to be owned by it.
    main.runMenuCommand("N23");
    const QList<TForm_GoodsList *> windows = main.findChildren<TForm_GoodsList *>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first()->windowTitle(), "货品目录");
}

TEST_F(GoodsListWindowTest, OpeningSearchModesAndSuggestions)
{
    rows::goodsClass("01", "服装").add();
    rows::goods("G1").name("Tee恤").spec("XL").add();
    rows::goods("G2").name("裤子").spec("L").add();
    rows::goods("G3").name("帽子").spec("XL").add();
    auto window = openWindow();

    EXPECT_EQ(window->ComboBox1->currentText(), "模糊查询");
    EXPECT_EQ(window->Edit_Find->count(), 0);
    EXPECT_EQ(numbers(*window), (QStringList{"G1", "G2", "G3"}));
    EXPECT_EQ(window->ListBar->panelText(0), "总记录：3条");
    EXPECT_EQ(window->ListBar->Label5->text(), "总1页，当前第1页");
    // Opening selects the first row, and that selection fills the details: row 2 already shows
    // G1's name without a click.
    EXPECT_EQ(window->ListView2->firstSelectedRow(), 0);
    EXPECT_EQ(detailValue(*window, 2), "Tee恤");
    EXPECT_TRUE(window->TreeView1->topLevelItem(0)->isExpanded());
    EXPECT_EQ(classtreehelpers::childTexts(window->TreeView1->topLevelItem(0)),
              QStringList{"服装"});
    EXPECT_EQ(classtreehelpers::topTexts(window->TreeView1), (QStringList{"全部", "未分类"}));

    // Modes 1 to 6 only fill the suggestions.
    search(*window, GoodsByName, "tee");
    EXPECT_EQ(numbers(*window), QStringList{"G1"});
    window->ComboBox1->setCurrentIndex(GoodsBySpec);
    // QComboBox sends its activated signal for a user's choice, not for setCurrentIndex, so the
    // handler is called directly.
    window->ComboBox1Change();
    QStringList specs;
    for (int i = 0; i < window->Edit_Find->count(); ++i)
        specs << window->Edit_Find->itemText(i);
    EXPECT_EQ(specs, (QStringList{"XL", "L"}));
    EXPECT_EQ(window->Edit_Find->currentText(), "");
    EXPECT_EQ(numbers(*window), QStringList{"G1"}) << "the list stays";

    // 显示全部 and 模糊查询 list every goods at once.
    for (const int mode : {0, 7}) {
        // Narrows the list to one goods first, so that three rows afterwards prove a reload and
        // not a list left untouched.
        search(*window, GoodsByName, "裤");
        EXPECT_EQ(numbers(*window), QStringList{"G2"});
        window->ComboBox1->setCurrentIndex(mode);
        window->ComboBox1Change();
        EXPECT_EQ(numbers(*window).size(), 3);
        EXPECT_EQ(window->Edit_Find->count(), 0);
    }

    // Enter in the search box searches.
    window->ComboBox1->setCurrentIndex(GoodsFuzzy);
    window->Edit_Find->setEditText("帽");
    // The key goes to the line edit inside the editable combo box, which is the widget that has
    // the focus when a user types.
    QTest::keyClick(window->Edit_Find->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(numbers(*window), QStringList{"G3"});
}

// An empty or blank search text is refused in every mode; the list and filter stay.
TEST_F(GoodsListWindowTest, BlankSearchTextIsRefused)
{
    rows::goods("G1").add();
    rows::goods("G2").name("裤子").add();
    auto window = openWindow();
    // Leaves a filter in force that shows only G2; were a refused search to run after all, G1
    // would turn up as well.
    search(*window, GoodsByName, "裤");
    for (int mode = 0; mode < 8; ++mode) {
        // Messages collect from round to round, so they are cleared to compare exactly one.
        folder.dialogs().clear();
        // Even modes get empty text and odd modes three blanks. Both are refused and leave the box
        // empty, even in the mode that lists all goods.
        search(*window, mode, mode % 2 ? "   " : "");
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"请输入查询内容后再查询！"});
        EXPECT_EQ(window->Edit_Find->currentText(), "");
        EXPECT_EQ(numbers(*window), QStringList{"G2"});
    }
}

TEST_F(GoodsListWindowTest, PagesOfTwentyOnGoodsNumberOrder)
{
    BaseSettings.nPageSize = 20;
    // Two goods numbered K1 sort to places 20 and 21, one on each side of the first edge.
    rows::goods("K1").name("甲").add();
    // Padding to two digits makes text order equal number order: A02 comes before A10, where A2
    // would come after it.
    for (int i = 1; i <= 19; ++i)
        rows::goods(QString("A%1").arg(i, 2, 10, QChar('0'))).add();
    for (int i = 1; i <= 24; ++i)
        rows::goods(QString("M%1").arg(i, 2, 10, QChar('0'))).add();
    // Added last, so the two K1 goods have RecIDs far apart. Equal numbers need a second, fixed
    // order between them, or a page edge could repeat one and lose the other.
    rows::goods("K1").name("乙").add();
    auto window = openWindow();
    PagedListBar *bar = window->ListBar;
    // 19 A goods, 2 K1 and 24 M make 45, which fill pages of 20, 20 and 5.
    EXPECT_EQ(bar->panelText(0), "总记录：45条");
    EXPECT_EQ(bar->Label5->text(), "总3页，当前第1页");
    QStringList all = numbers(*window);
    EXPECT_EQ(all.size(), 20);
    EXPECT_EQ(all.last(), "K1");
    QTest::mouseClick(bar->SpeedButton20, Qt::LeftButton);
    EXPECT_EQ(window->ListView2->records()->rowCount(), 20);
    EXPECT_EQ(numbers(*window).first(), "K1");
    all += numbers(*window);
    QTest::mouseClick(bar->SpeedButton21, Qt::LeftButton);
    EXPECT_EQ(window->ListView2->records()->rowCount(), 5);
    all += numbers(*window);
    EXPECT_EQ(bar->Label5->text(), "总3页，当前第3页");
    // On the last page both forward buttons are off while the two backward ones stay on.
    EXPECT_FALSE(bar->SpeedButton20->isEnabled());
    EXPECT_FALSE(bar->SpeedButton21->isEnabled());
    EXPECT_TRUE(bar->SpeedButton15->isEnabled());
    EXPECT_TRUE(bar->SpeedButton16->isEnabled());
    // The two goods numbered K1 stand at the first page's edge; each comes once.
    EXPECT_EQ(all.count("K1"), 2);
    EXPECT_EQ(all.size(), 45);
    // 45 rows hold 44 different numbers, so K1 is the only one that repeats and no goods is
    // missing.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 44);
    window->ListView2->selectRow(4);
    // The position counts across pages: two full pages of 20 plus row index 4 plus 1 gives 45.
    EXPECT_EQ(bar->panelText(1), "当前第：45条");
}

// A page of more than 2,000 goods fills in parts in goods number order; another program adds
// and deletes goods meanwhile and the window deletes ticked and selected ones: each goods of the
// page shows once, and page 2 starts right after page 1.
TEST_F(GoodsListWindowTest, APageFilledInPartsShowsEachGoodsOnceWhateverChangesMeanwhile)
{
    // The goods numbers run as the RecIDs do.
    const QString insert = "INSERT INTO zt_Goods (RecID, GoodsNO, Name) "
                           "SELECT x, printf('G%08d', x), '货品' || x FROM ";
    // The insert text stops after FROM; the helpers that receive it supply the source of x. 2001
    // is the smallest page that exceeds 2,000, and 5000 goes well beyond it.
    for (const int pageSize : {2001, 5000}) {
        for (const int page : {1, 2}) {
            SCOPED_TRACE(testing::Message() << pageSize << " a page, page " << page);
            fillmeanwhile::HoldEvenRows("zt_Goods", insert, pageSize);
            // Has to come before the window is constructed, which happens anew in every round.
            BaseSettings.nPageSize = pageSize;
            TForm_GoodsList window;
            window.show(); // page 1's first rows; the rest waits for the window to be idle
            fillmeanwhile::ListUnderTest under =
                fillmeanwhile::LayoutListUnderTest(window.ListView2, window.SpeedButton13, [&] {
                    // Prepares the Yes to the confirmation that the delete button asks for.
                    folder.dialogs().answer(UserDialogs::Answer::Yes);
                });
            under.table = "zt_Goods";
            // The catalogue runs upwards by goods number, and here therefore by RecID as well.
            under.descending = false;
            under.add = fillmeanwhile::AddingThrough(insert);
            fillmeanwhile::ExpectEachRowOnce(under, pageSize, page);
            // One question for the ticked goods and one for the selected ones; the count of two
            // also shows that neither deletion asked once per goods.
            EXPECT_EQ(folder.dialogs().texts(), QStringList(2, "确定要删除所选货品吗？"));
            // The four rounds share one folder, so questions left over would spoil the next
            // round's count.
            folder.dialogs().clear();
        }
    }
}

// 删除 of ticked goods while a page of more than 2,000 fills, one of them refused (in stock)
// with its message open until the fill has ended: the goods deleted leave the list before the
// message, so the page still holds the page size of goods, each once, and page 2 follows it.
TEST_F(GoodsListWindowTest, TickedGoodsDeletedWithARefusalOpenLeaveAFullPage)
{
    const QString insert = "INSERT INTO zt_Goods (RecID, GoodsNO, Name) "
                           "SELECT x, printf('G%08d', x), '货品' || x FROM ";
    for (const int pageSize : {2001, 5000}) {
        SCOPED_TRACE(testing::Message() << pageSize << " a page");
        fillmeanwhile::HoldEvenRows("zt_Goods", insert, pageSize);
        BaseSettings.nPageSize = pageSize;
        TForm_GoodsList window;
        window.show(); // page 1's first rows; the rest waits for the window to be idle
        fillmeanwhile::ListUnderTest under =
            fillmeanwhile::LayoutListUnderTest(window.ListView2, window.SpeedButton13, [&] {
                folder.dialogs().answer(UserDialogs::Answer::Yes);
            });
        under.table = "zt_Goods";
        under.descending = false;
        // Keeps the refusal on screen for as long as the list is filling, so the remaining parts
        // arrive while the delete command is still waiting on its message.
        folder.dialogs().holdMessagesOpen([&] { return !window.ListView2->isFilling(); });
        // Declared outside the callback because the callback chooses the goods and the expected
        // message below needs its number.
        qint64 inStock = 0;
        fillmeanwhile::ExpectAFullPageAfterTheMessage(
            under, pageSize, [&](const QList<qint64> &shown) {
                inStock = shown.at(25);
                // The stock changes after the row is already in the list, so the refusal has to
                // come from the database and not from what the row shows.
                Db::exec(MainConnStr, "UPDATE zt_Goods SET Stock = 2 WHERE RecID = ?", {inStock});
                // Three goods are ticked but only two are returned as deleted; the one at index 25
                // has stock and must stay on the page.
                under.deleteTicked({5, 20, 25});
                return QList<qint64>{shown.at(5), shown.at(20)};
            });
        // Exactly one question and one refusal, in that order. The number is padded to eight
        // digits to match the insert: RecID 52 would read G00000052.
        EXPECT_EQ(
            folder.dialogs().texts(),
            QStringList({"确定要删除所选货品吗？", QStringLiteral("G%1：库存不为零，不能删除！")
                                                       .arg(inStock, 8, 10, QLatin1Char('0'))}));
        folder.dialogs().clear();
    }
}

// A fuzzy search restricts every page as a whole: goods found through different columns,
// with goods not found between them, come in pages of 30, 30 and 10 without repeats.
TEST_F(GoodsListWindowTest, FuzzySearchPagesHoldEveryFoundGoodsOnce)
{
    BaseSettings.nPageSize = 30;
    // Every third goods has the word in its remark and the others in their name: 23 and 47 of the
    // 70. Were the page limit tied to only one of the column tests, goods found through the other
    // would come back on later pages.
    for (int i = 1; i <= 70; ++i) {
        const QString number = QString("F%1").arg(i, 2, 10, QChar('0'));
        if (i % 3 == 0)
            rows::goods(number).name("裤").remark("衬衫配").add();
        else
            rows::goods(number).name("衬衫").add();
        // Sorts directly after its neighbour, F01X after F01, and does not match. Pages therefore
        // have to be cut from the goods found, not from the whole catalogue.
        rows::goods(number + "X").name("帽").add();
    }
    auto window = openWindow();
    search(*window, GoodsFuzzy, "衬衫");
    EXPECT_EQ(window->ListBar->panelText(0), "总记录：70条");
    QStringList all = numbers(*window);
    EXPECT_EQ(all.size(), 30);
    QTest::mouseClick(window->ListBar->SpeedButton20, Qt::LeftButton);
    EXPECT_EQ(numbers(*window).size(), 30);
    all += numbers(*window);
    QTest::mouseClick(window->ListBar->SpeedButton20, Qt::LeftButton);
    EXPECT_EQ(numbers(*window).size(), 10);
    all += numbers(*window);
    EXPECT_EQ(window->ListBar->Label5->text(), "总3页，当前第3页");
    QStringList expected;
    for (int i = 1; i <= 70; ++i)
        expected << QString("F%1").arg(i, 2, 10, QChar('0'));
    // Comparing the whole list checks order, repeats and gaps together, which the page sizes alone
    // would not.
    EXPECT_EQ(all, expected);
    EXPECT_FALSE(window->ListBar->SpeedButton20->isEnabled());
}

TEST_F(GoodsListWindowTest, AnEmptyCatalogue)
{
    auto window = openWindow();
    EXPECT_EQ(window->ListBar->panelText(0), "总记录：0条");
    // No goods means zero pages, yet the current page stays 1.
    EXPECT_EQ(window->ListBar->Label5->text(), "总0页，当前第1页");
    EXPECT_TRUE(window->ListView2->isEmpty());
    // With zero pages there is no last page to go to; the click must leave the list empty and the
    // window working.
    QTest::mouseClick(window->ListBar->SpeedButton21, Qt::LeftButton);
    EXPECT_TRUE(window->ListView2->isEmpty());
    // Ticking all rows with none present must leave nothing ticked.
    QTest::mouseClick(window->Label3, Qt::LeftButton);
    EXPECT_TRUE(window->ListView2->records()->tickedRows().isEmpty());
    EXPECT_EQ(detailValue(*window, 2), "");
}

TEST_F(GoodsListWindowTest, ClassTreeFiltersAndPresetsNewGoods)
{
    // bChild is set on the two classes that have subclasses, 鞋 and 运动. The goods below store the
    // full path, its names joined by ">>", not the class number.
    rows::goodsClass("01", "鞋").set("bChild", 1).add();
    rows::goodsClass("0101", "运动").under("01", 1).set("bChild", 1).add();
    rows::goodsClass("010101", "跑鞋").under("0101", 2).add();
    rows::goodsClass("0102", "运动袜").under("01", 1).add();
    rows::goods("S1").className("鞋>>运动").add();
    rows::goods("S2").className("鞋>>运动>>跑鞋").add();
    rows::goods("S3").className("鞋>>运动袜").add();
    rows::goods("U1").className("").add();
    rows::goods("U2").without("Class").add();
    auto window = openWindow();
    QTreeWidget *tree = window->TreeView1;

    QTreeWidgetItem *shoes = findNode(tree, "鞋");
    ASSERT_NE(shoes, nullptr);
    EXPECT_EQ(shoes->childCount(), 0) << "subclasses load when the class is clicked";
    clickNode(tree, shoes);
    EXPECT_EQ(classtreehelpers::childTexts(shoes), (QStringList{"运动", "运动袜"}));
    EXPECT_EQ(numbers(*window), (QStringList{"S1", "S2", "S3"}));
    // A second click on the same class must not append its subclasses again.
    clickNode(tree, shoes);
    EXPECT_EQ(shoes->childCount(), 2) << "read once";

    // This node exists only because its parent was clicked above; before that findNode would give
    // null.
    QTreeWidgetItem *sport = findNode(tree, "运动");
    clickNode(tree, sport);
    // The path starts below the top node, so 全部 is not part of it. It has the same form as the
    // class stored with the goods, which is what lets it serve as a filter.
    EXPECT_EQ(window->GetNodeClassPath(sport), "鞋>>运动");
    EXPECT_EQ(numbers(*window), (QStringList{"S1", "S2"}));

    clickNode(tree, findNode(tree, "未分类"));
    EXPECT_EQ(numbers(*window), (QStringList{"U1", "U2"}));
    // This node's path is simply its own text, though no goods has such a class; its click has to
    // be handled apart from the real classes.
    EXPECT_EQ(window->GetNodeClassPath(findNode(tree, "未分类")), "未分类");

    // "全部" after a class filter lists the class on one page.
    clickNode(tree, sport);
    // The paging bar's button lifts the page limit but keeps the class filter; the tree node of
    // the same name, clicked next, drops the filter and shows all five goods.
    QTest::mouseClick(window->ListBar->SpeedButton22, Qt::LeftButton);
    EXPECT_EQ(numbers(*window), (QStringList{"S1", "S2"}));
    clickNode(tree, findNode(tree, "全部"));
    EXPECT_EQ(numbers(*window).size(), 5);

    // 新建: a class without subclasses presets its path; a class with subclasses, "全部" and
    // "未分类" preset none.
    struct Case
    {
        QString node;
        QString preset;
    };
    // 跑鞋 can be found here because 运动 was clicked earlier and so loaded its subclasses.
    const Case cases[] = {
        {"跑鞋", "鞋>>运动>>跑鞋"},
        {"运动袜", "鞋>>运动袜"},
        {"运动", ""},
        {"全部", ""},
        {"未分类", ""},
    };
    for (const Case &c : cases) {
        QTreeWidgetItem *node = findNode(tree, c.node);
        ASSERT_NE(node, nullptr) << c.node.toStdString();
        tree->setCurrentItem(node);
        // A value the editor would not give, so a dialog that never opened is not mistaken for an
        // empty preset.
        QString preset = "unset";
        // Has to be set up before the click, which does not return until the editor closes. An
        // empty number and RecID tell the editor that the goods is new.
        onNextDialog<TForm_EditGoods>([&](TForm_EditGoods &editor) {
            preset = editor.PresetClass;
            EXPECT_TRUE(editor.EditGoodsNO.isEmpty());
            EXPECT_TRUE(editor.EditRecID.isEmpty());
        });
        QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
        EXPECT_EQ(preset, c.preset) << c.node.toStdString();
    }
}

TEST_F(GoodsListWindowTest, RowsAreColouredSortedAndMarked)
{
    // G1 is both marked and discontinued, so its maroon text shows the status winning over the
    // teal of the mark.
    rows::goods("G1").stock(20).status("停产").marked().add();
    rows::goods("G2").stock(100).add();
    rows::goods("G3").stock(5).add();
    auto window = openWindow();
    LayoutList *list = window->ListView2;
    const QColor maroon(128, 0, 0), teal(0, 128, 128), yellow(Qt::yellow);

    // Opening selects the first row, so the selection is cleared before that row's own colours are
    // read.
    list->clearSelection();
    EXPECT_EQ(list->rowColours(0).text, maroon);
    QTest::mouseClick(window->Label3, Qt::LeftButton);
    EXPECT_EQ(list->records()->tickedRows(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(list->rowColours(1).background, yellow);
    // Label6 inverts the ticks: with all three rows ticked, one click leaves none.
    QTest::mouseClick(window->Label6, Qt::LeftButton);
    EXPECT_TRUE(list->records()->tickedRows().isEmpty());
    QTest::mouseClick(window->Label6, Qt::LeftButton);
    QTest::mouseClick(window->Label6, Qt::LeftButton);
    EXPECT_TRUE(list->records()->tickedRows().isEmpty()) << "反选 twice restores";

    const int stock = columnOf(*window, "Stock");
    ASSERT_GT(stock, 0);
    QHeaderView *header = list->horizontalHeader();
    // Just inside the left edge of the stock title. The click goes to the header's viewport, since
    // that is where an item view receives its mouse events.
    const QPoint title(header->sectionViewportPosition(stock) + 5, 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    // The first click puts the highest stock on top, 100, 20, 5, and the second turns the order
    // round.
    EXPECT_EQ(numbers(*window), (QStringList{"G2", "G1", "G3"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(numbers(*window), (QStringList{"G3", "G1", "G2"}));

    // A marked row's popup offers 撤销标记 only; marking stores the mark and colours at once.
    list->selectRow(numbers(*window).indexOf("G1"));
    window->PopupMenu2Popup();
    EXPECT_FALSE(window->N3->isEnabled());
    EXPECT_TRUE(window->N7->isEnabled());
    // Sorting has moved the rows, so the index is looked up by goods number and not taken from the
    // order of adding.
    const int g2 = int(numbers(*window).indexOf("G2"));
    list->selectRow(g2);
    window->PopupMenu2Popup();
    EXPECT_TRUE(window->N3->isEnabled());
    EXPECT_FALSE(window->N7->isEnabled());
    // Marking has to change both the database and the list's own hidden value; the colour rules
    // read the latter, so the row turns teal without a reload.
    window->N3->trigger();
    EXPECT_EQ(rows::goodsValue("G2", "flag").toInt(), 1);
    EXPECT_EQ(list->hiddenValue(g2, "flag"), "1");
    list->clearSelection();
    EXPECT_EQ(list->rowColours(g2).text, teal);
    list->selectRow(g2);
    window->PopupMenu2Popup();
    EXPECT_FALSE(window->N3->isEnabled());
    window->N7->trigger();
    EXPECT_EQ(rows::goodsValue("G2", "flag").toInt(), 0);
    EXPECT_EQ(list->hiddenValue(g2, "flag"), "0");
    // A goods deleted meanwhile leaves the items as they were.
    Db::exec(MainConnStr, "DELETE FROM zt_Goods WHERE GoodsNO = 'G2'");
    // Nothing refreshed the items after the unmarking, so they still show the marked state. Had G2
    // been found unmarked, N3 would now be on and N7 off; with no mark to read, both stay.
    window->PopupMenu2Popup();
    EXPECT_FALSE(window->N3->isEnabled());
    EXPECT_TRUE(window->N7->isEnabled());
}

TEST_F(GoodsListWindowTest, SelectionShowsDetailsMemosAndPosition)
{
    BaseSettings.nPageSize = 30;
    for (int i = 1; i <= 70; ++i)
        rows::goods(QString("G%1").arg(i, 2, 10, QChar('0')))
            .remark(QString("备%1").arg(i))
            .description(QString("述%1").arg(i))
            .add();
    auto window = openWindow();
    EXPECT_EQ(window->Memo1->toPlainText(), "备1");
    EXPECT_EQ(window->StringGrid1->item(1, 0)->text(), " 编号");
    EXPECT_EQ(window->StringGrid1->columnWidth(1), 230);
    QTest::mouseClick(window->ListBar->SpeedButton20, Qt::LeftButton);
    QTest::mouseClick(window->ListBar->SpeedButton20, Qt::LeftButton);
    // Two clicks lead to page 3, where index 4 is goods 2 × 30 + 4 + 1 = 65. The position, the
    // details and both memos must all agree on it.
    window->ListView2->selectRow(4);
    EXPECT_EQ(window->ListBar->panelText(1), "当前第：65条");
    EXPECT_EQ(detailValue(*window, 1), "G65");
    EXPECT_EQ(window->Memo1->toPlainText(), "备65");
    EXPECT_EQ(window->Memo2->toPlainText(), "述65");
    // A goods gone meanwhile: the memos clear, the detail grid keeps what it showed.
    Db::exec(MainConnStr, "DELETE FROM zt_Goods WHERE GoodsNO = 'G66'");
    // The list still holds G66's row, so it can be selected although the goods is gone from the
    // database. The memos and the grid react differently to that, so one must not be taken as a
    // sign for the other.
    window->ListView2->selectRow(5);
    EXPECT_EQ(window->Memo1->toPlainText(), "");
    EXPECT_EQ(detailValue(*window, 1), "G65");
}

TEST_F(GoodsListWindowTest, EditorCommandsRefreshOrReload)
{
    rows::goods("G1").name("旧名").add();
    rows::goods("G2").name("二").add();
    auto window = openWindow();
    LayoutList *list = window->ListView2;
    const int nameColumn = columnOf(*window, "Name");
    ASSERT_GE(nameColumn, 0);

    // 修改 with a new name updates the name cell at once; the details wait for a selection.
    onNextDialog<TForm_EditGoods>([](TForm_EditGoods &editor) {
        // An edit passes both the number and the RecID, whereas new and copied goods leave both
        // empty.
        EXPECT_EQ(editor.EditGoodsNO, "G1");
        EXPECT_EQ(editor.EditRecID, rows::goodsValue("G1", "RecID").toString());
        editor.Edit2->setText("新名");
        QTest::mouseClick(editor.Button3, Qt::LeftButton);
    });
    // No row is selected by the test; the command works on the first row, selected when the window
    // opened.
    QTest::mouseClick(window->SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(rows::goodsValue("G1", "Name").toString(), "新名");
    EXPECT_EQ(list->records()->text(0, nameColumn), "新名");
    // The cell is new but the details are not: saving does not read them again, and only a new
    // selection does.
    EXPECT_EQ(detailValue(*window, 2), "旧名");

    // 复制 starts a new goods from the row and reloads the page.
    onNextDialog<TForm_EditGoods>([](TForm_EditGoods &editor) {
        EXPECT_TRUE(editor.EditGoodsNO.isEmpty());
        EXPECT_TRUE(editor.EditRecID.isEmpty());
        // The source row travels in CopyRecID alone, so the editor can take its values without
        // treating the goods as an existing one.
        EXPECT_EQ(editor.CopyRecID, rows::goodsValue("G1", "RecID").toString());
    });
    window->N18->trigger();
    // Without a selected row the row commands do nothing.
    list->clearSelection();
    QTest::mouseClick(window->SpeedButton9, Qt::LeftButton);
    window->N18->trigger();
    // No dialog is being waited for here, so an editor opened by either command would show up as a
    // modal widget.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(GoodsListWindowTest, StockPopupsGoThroughTheirOpeners)
{
    rows::goods("G1").add();
    auto window = openWindow();
    // The items' state is worked out each time the popup opens. With no opener installed both are
    // off, and they come on only when the popup is opened again after the installs.
    window->PopupMenu2Popup();
    EXPECT_FALSE(window->N28->isEnabled());
    EXPECT_FALSE(window->N29->isEnabled());
    QStringList opened;
    Openers::goodsSalesList().install(
        [&](QWidget *, const QString &goodsNo) { opened << "sales " + goodsNo; });
    Openers::goodsStockMoves().install(
        [&](QWidget *, const QString &goodsNo) { opened << "moves " + goodsNo; });
    window->PopupMenu2Popup();
    EXPECT_TRUE(window->N28->isEnabled());
    EXPECT_TRUE(window->N29->isEnabled());
    window->N28->trigger();
    window->N29->trigger();
    EXPECT_EQ(opened, (QStringList{"sales G1", "moves G1"}));
    // The openers outlive this test, while the functions installed capture the local list by
    // reference; left in place they would later write to a list that no longer exists.
    Openers::goodsSalesList().uninstall();
    Openers::goodsStockMoves().uninstall();

    // Every command of the window is in place and working.
    EXPECT_TRUE(window->SpeedButton13->isEnabled());
    EXPECT_TRUE(window->SpeedButton0->isEnabled());
    EXPECT_TRUE(window->N4->isEnabled());
    EXPECT_TRUE(window->N15->isEnabled());
    EXPECT_TRUE(window->SpeedButton7->isHidden());
    EXPECT_TRUE(window->StarLabel->isHidden());
}

TEST_F(GoodsListWindowTest, TabAndWidenedColumnComeBackOnReopening)
{
    rows::goods("G1").add();
    auto window = openWindow();
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    window->PageControl1->setCurrentIndex(2);
    window->ListView2->setColumnWidth(1, 321);
    window->N16->trigger();
    // The first window is destroyed before the second is made, so the tab and the width can only
    // come back from what was stored.
    window.reset();

    auto reopened = openWindow();
    // Checks the tab by its title too, so a reordering of the tabs would be noticed.
    EXPECT_EQ(reopened->PageControl1->tabText(reopened->PageControl1->currentIndex()), "描述");
    EXPECT_EQ(reopened->ListView2->columnWidth(1), 321);
    EXPECT_EQ(reopened->ListView2->ColumnCount(), 12);
}

TEST_F(GoodsListWindowTest, ExportWritesTheConfiguredAndHiddenColumns)
{
    // Stands before the export so that the path the window opens afterwards is caught.
    OpenedFiles opened;
    QTemporaryDir dir;
    // The layout is stored under 商品目录, which differs from the window's title 货品目录; saved under the
    // title it would not reach this list. It has to be saved before the window reads its columns.
    SaveGridLayout("商品目录",
                   {{"编号", "GoodsNO", 60}, {"名称", "Name", 90}, {"库存", "Stock", 50}});
    // The leading zeros would be lost if the number were written as a numeric cell.
    rows::goods("00123").name("T恤").stock(7.5).add();
    auto window = openWindow();
    folder.dialogs().answerText(dir.filePath("goods.xlsx"));
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);

    const QString file = dir.filePath("goods.xlsx");
    ASSERT_EQ(opened.paths, QStringList{file});
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(file, "导出资料", &table));
    // The three configured columns come first, then the six hidden ones. The goods number
    // therefore appears twice, as 编号 in the first column and as GoodsNO in the fifth.
    EXPECT_EQ(table.columns, (QStringList{"编号", "名称", "库存", "RecID", "GoodsNO", "flag",
                                          "Status", "bOutSnd", "bEdit"}));
    ASSERT_EQ(table.rows.size(), 1);
    // RecID is 1 because this is the first goods in a fresh table; the remaining hidden values are
    // left unchecked.
    EXPECT_EQ(table.rows.first().mid(0, 5), (QStringList{"00123", "T恤", "7.5", "1", "00123"}));
    // The titles over A1:I1 grey and centred; the goods number a text cell; 宋体 9 throughout.
    using sheetlook::lookOf;
    EXPECT_EQ(lookOf(file, "A1").fill, "FF808080");
    EXPECT_EQ(lookOf(file, "I1").fill, "FF808080");
    EXPECT_EQ(lookOf(file, "I1").align, "center");
    // Nine columns end at I, so the title row must not reach a tenth.
    EXPECT_FALSE(lookOf(file, "J1").found);
    // A2 and E2 are the two cells that hold the goods number. Number format 49 is the
    // spreadsheet's built-in text format, which keeps 00123 as typed.
    for (const QString &reference : {"A2", "E2"}) {
        const sheetlook::CellLook goodsNo = lookOf(file, reference);
        EXPECT_EQ(goodsNo.numberFormat, 49) << reference.toStdString();
        EXPECT_EQ(goodsNo.font, "宋体");
        EXPECT_EQ(goodsNo.fontSize, 9);
        EXPECT_TRUE(goodsNo.bordered);
    }
    EXPECT_EQ(lookOf(file, "C2").numberFormat, 0) << "the stock is no text column";
}

} // namespace
