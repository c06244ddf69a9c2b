/*
 * Drives the customer window as a user would, with clicks, keys and dialog answers, then compares
 * what its lists, page bar, tree and messages show with the database rows behind them. The tests
 * share one fixture, whose helpers search, click tree nodes and column titles, and read the list
 * back by nickname. Customers, orders, settings and page size are set up before the window is
 * opened, because opening loads the list. Dialog answers are queued before the click that asks for
 * them. Handlers for openers and commands live outside the window, so they are taken down again
 * when a test is done with them.
 */
#include "core/AppGlobals.h"
#include "customer/CellPhoneList.h"
#include "customer/Customer.h"
#include "customer/CustomerCommands.h"
#include "customer/CustomerEdit.h"
#include "customer/CustomerFileCommands.h"
#include "customer/CustomerFileData.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "platform/sheet/SheetReader.h"
#include "support/FillMeanwhile.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/GridLayout.h"
#include "ui/LayoutList.h"
#include "ui/PagedListBar.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the desktop's requests to open links and files, so nothing starts.
class CustomerFileUrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by the name "open" through the meta-object system, so the method has to
    // stay a slot of a Q_OBJECT class under that name.
    CustomerFileUrlCatcher()
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Qt keeps the object's address for each scheme; unregistering here keeps a later link from
    // being sent to a destroyed object.
    ~CustomerFileUrlCatcher() override
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // In the order the window opened them, so tests can match the first click with entry 0 and the
    // second with entry 1.
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

// Each test gets its own instance, so the program folder and its dialogs start anew for each one.
class CustomerFileWindowTest : public ::testing::Test
{
protected:
    // The handlers tests install here capture local variables by reference. Removing them, even
    // after an assertion has ended the test early, keeps a later test from calling into variables
    // that no longer exist.
    ~CustomerFileWindowTest() override
    {
        Openers::customerNotify().uninstall();
        Openers::tradeDetail().uninstall();
    }

    // The fixed size gives the splitter positions and the mouse clicks at computed points the same
    // room in each test. Whatever the window reads on opening must be stored before this call.
    static std::unique_ptr<TForm_Customer> openWindow()
    {
        return testkit::openSized<TForm_Customer>(1200, 760);
    }

    // Reads the hidden customerID rather than a visible cell, so the result does not depend on
    // which columns the layout shows. It covers the rows now loaded, in their present order: one
    // page, not the whole table.
    static QStringList nicknames(const TForm_Customer &window)
    {
        QStringList result;
        const LayoutList *list = window.ListView1;
        for (int row = 0; row < list->records()->rowCount(); ++row)
            result << list->hiddenValue(row, "customerID");
        return result;
    }

    // Gives -1 when the nickname is not on the loaded page. A row number goes stale as soon as the
    // list is sorted, reloaded or loses a row, so tests ask again after such a step.
    static int rowOf(const TForm_Customer &window, const QString &nickname)
    {
        return int(nicknames(window).indexOf(nickname));
    }

    // Finds the column by field name, since its position depends on the stored layout; -1 means
    // the layout does not show that field.
    static int columnOf(const TForm_Customer &window, const QString &field)
    {
        for (int i = 0; i < window.ListView1->ColumnCount(); ++i) {
            if (window.ListView1->GridColumns().at(i).fieldName == field)
                return i;
        }
        return -1;
    }

    // Sets mode and text and presses the search button. The mode's own change handler is not
    // called by hand here, unlike in chooseMode, so what a test sees next is the effect of the
    // button.
    static void search(TForm_Customer &window, int mode, const QString &text)
    {
        window.ComboBox1->setCurrentIndex(mode);
        window.Edit_Find->setEditText(text);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    }

    // Picks a mode as a user does in the box: the index is set first, because ComboBox1Change,
    // called directly, works from the mode then current.
    static void chooseMode(TForm_Customer &window, int mode)
    {
        window.ComboBox1->setCurrentIndex(mode);
        window.ComboBox1Change();
    }

    // Looks through all levels, because the classes and grades sit below the root nodes. With
    // equal texts the first match wins; without a match the result is null, which clickNode cannot
    // take.
    static QTreeWidgetItem *node(TForm_Customer &window, const QString &text)
    {
        const QList<QTreeWidgetItem *> found =
            window.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The item is scrolled into view first, since its rectangle is measured in the viewport and a
    // click outside it would miss. The click goes to the viewport because that is the widget in
    // which a Qt item view receives the mouse.
    static void clickNode(TForm_Customer &window, QTreeWidgetItem *item)
    {
        QTreeWidget *tree = window.TreeView1;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }

    // Clicks five pixels inside the section's left edge. The viewport position already allows for
    // horizontal scrolling, so the column need not be the first visible one.
    static void clickTitle(QTableView *list, int column)
    {
        QHeaderView *header = list->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }

    // Takes the display text from the model, so the order is that of the rows after sorting, and
    // columns hidden or scrolled out of sight can be read too.
    static QStringList cells(const QTableView *list, int column)
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts << list->model()->index(row, column).data().toString();
        return texts;
    }

    // As a member it exists before the test body runs and is destroyed after the fixture's
    // destructor body, so the openers are gone before it is. Its dialogs() records the messages
    // shown and holds the answers prepared for them.
    TestProgramFolder folder;
};

// Follows one window from opening through mode changes, tree clicks and searches. The order
// matters: each step starts from the list the step before it left.
TEST_F(CustomerFileWindowTest, OpensWithTheTreeAndTheRememberedModeWithoutFiltering)
{
    rows::customerClass("批发");
    rows::customerClass("零售");
    rows::memberGrade("金卡").add();
    rows::customer("c1").add();
    rows::customer("black").blacklisted().add();
    // times is stored as NULL here, not as 0. That is what later separates this customer from the
    // others in the searches.
    rows::customer("never").set("times", QVariant()).add();
    // Stored before the window opens, as the window takes its starting mode from there. The
    // blacklist mode is telling: were it applied on opening, one customer would show instead of
    // three.
    SaveCustomerSearchMode(CustomerBlacklist);
    auto window = openWindow();

    EXPECT_EQ(window->windowTitle(), "客户管理");
    QTreeWidget *tree = window->TreeView1;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *classes = tree->topLevelItem(0);
    EXPECT_EQ(classes->text(0), "客户分类");
    EXPECT_TRUE(classes->isExpanded());
    QStringList children;
    for (int i = 0; i < classes->childCount(); ++i)
        children << classes->child(i)->text(0);
    // Two classes were created, yet three nodes are expected: the tree adds 未分类 after them for
    // customers without a class.
    EXPECT_EQ(children, (QStringList{"批发", "零售", "未分类"}));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "会员级别");
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "金卡");

    // The remembered mode shows, offers nothing and lists every customer, newest first.
    EXPECT_EQ(window->ComboBox1->currentText(), "显示黑名单");
    EXPECT_EQ(window->Edit_Find->count(), 0);
    EXPECT_EQ(nicknames(*window), (QStringList{"never", "black", "c1"}));
    EXPECT_EQ(window->ListBar->panelText(0), "总记录：3条");
    EXPECT_EQ(window->ListBar->Label5->text(), "总1页，当前第1页");
    // Loading selects the first row, which is why several tests below can use a command at once
    // without selecting anything.
    EXPECT_EQ(window->ListView1->firstSelectedRow(), 0);

    // Chosen, 显示黑名单 lists the blacklisted; another mode is remembered when chosen.
    chooseMode(*window, CustomerByName);
    EXPECT_EQ(nicknames(*window).size(), 3) << "a mode with suggestions does not reload";
    chooseMode(*window, CustomerBlacklist);
    EXPECT_EQ(nicknames(*window), QStringList{"black"});
    chooseMode(*window, CustomerShowAll);
    EXPECT_EQ(nicknames(*window).size(), 3);
    EXPECT_EQ(LoadCustomerSearchMode(), CustomerShowAll);

    // A customer without times is under the tree's nodes but in no search.
    clickNode(*window, node(*window, "未分类"));
    EXPECT_TRUE(nicknames(*window).contains("never"));
    // The text "x" matches no nickname, yet two customers are listed: this mode does not filter by
    // the text. A text is still needed, because the button refuses an empty one.
    search(*window, CustomerShowAll, "x");
    EXPECT_EQ(nicknames(*window), (QStringList{"black", "c1"}));
    search(*window, CustomerFuzzy, "never");
    EXPECT_TRUE(nicknames(*window).isEmpty());
    EXPECT_EQ(window->ListBar->panelText(0), "总记录：0条");
    // With no rows the page count falls to 0 while the current page stays 1, so the bar never
    // shows a page 0.
    EXPECT_EQ(window->ListBar->Label5->text(), "总0页，当前第1页");
    clickNode(*window, tree->topLevelItem(1));
    EXPECT_EQ(nicknames(*window).size(), 3) << "the root 会员级别 lists everyone";
}

// Covers a stored value that belongs to no mode: the window must still open and be able to search.
TEST_F(CustomerFileWindowTest, AStoredModeOutOfRangeShowsThePlaceholderAndSearchesFuzzily)
{
    rows::customer("abc").set("Remark", "老客户").add();
    rows::customer("xyz").add();
    // The modes run from 0 to 16, so 40 lies outside them. The combo box then has no current entry
    // (-1), which is the state in which Qt shows the placeholder text.
    SaveStyleValue("Customer_SelIndex", 40, QString());
    auto window = openWindow();
    EXPECT_EQ(window->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox1->placeholderText(), "模糊查询 ");
    // 老客 is the beginning of the remark 老客户 and occurs in no nickname, so a hit shows that the
    // search without a mode reaches beyond the nickname. Return in the edit line starts it in
    // place of the button.
    window->Edit_Find->setEditText("老客");
    QTest::keyClick(window->Edit_Find->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(nicknames(*window), QStringList{"abc"});
}

// The apostrophes in a class name and a nickname would end a quoted SQL text early if the value
// were pasted into the statement; bound as a parameter, they are plain characters.
TEST_F(CustomerFileWindowTest, SearchesAndTreeNodesFilterWithBoundTexts)
{
    rows::customerClass("客户'A");
    rows::customer("o'neil").set("purchasing_power", "中").add();
    rows::customer("rich").set("purchasing_power", "高").className("客户'A").add();
    // Here 高 stands in style while the purchasing power is 低. A search for the power 高 that looked
    // at other columns as well would list this customer too.
    rows::customer("poor").set("purchasing_power", "低").set("style", "高").add();
    auto window = openWindow();

    chooseMode(*window, CustomerByPurchasingPower);
    QStringList offered;
    for (int i = 0; i < window->Edit_Find->count(); ++i)
        offered << window->Edit_Find->itemText(i);
    // The box offers the values the customers hold, in the order in which they were entered, one
    // entry for each value.
    EXPECT_EQ(offered, (QStringList{"中", "高", "低"}));
    search(*window, CustomerByPurchasingPower, "高");
    EXPECT_EQ(nicknames(*window), QStringList{"rich"});
    EXPECT_TRUE(window->BitBtn1->isEnabled());
    search(*window, CustomerByNickname, "o'neil");
    EXPECT_EQ(nicknames(*window), QStringList{"o'neil"});
    // The blanks around the text and the capital N differ from the stored o'neil: the search trims
    // the text and ignores case. The box itself keeps the text as typed, which is checked after
    // the tree click.
    search(*window, CustomerFuzzy, "  O'N ");
    EXPECT_EQ(nicknames(*window), QStringList{"o'neil"});

    // The tree filter replaces the search; the text stays in its box.
    clickNode(*window, node(*window, "客户'A"));
    EXPECT_EQ(nicknames(*window), QStringList{"rich"});
    EXPECT_EQ(window->Edit_Find->currentText(), "  O'N ");

    // An empty or blank text is refused in every mode; list and filter stay.
    for (int mode = 0; mode < 17; ++mode) {
        // Clearing first means that texts() holds this round's messages alone, so the comparison
        // also catches a message shown twice.
        folder.dialogs().clear();
        // Even modes get an empty text and odd ones three blanks, so both forms of "nothing
        // entered" are tried over the 17 modes.
        search(*window, mode, mode % 2 ? "   " : "");
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"请输入查询内容后再查询！"}) << mode;
        EXPECT_EQ(nicknames(*window), QStringList{"rich"}) << mode;
    }
}

// 61 customers at 20 a page make four pages: 20, 20, 20 and 1. The single row on the last page
// makes an off-by-one in the page count or the offset visible.
TEST_F(CustomerFileWindowTest, PagesOfTwentyNewestFirst)
{
    BaseSettings.nPageSize = 20;
    // Numbers are padded to two digits, and the customers are created in rising order, so newest
    // first means c61 down to c01.
    for (int i = 1; i <= 61; ++i)
        rows::customer(QString("c%1").arg(i, 2, 10, QChar('0'))).add();
    auto window = openWindow();
    PagedListBar *bar = window->ListBar;
    // One digit for each link, 1 for enabled: the two backward links (first, previous), then the
    // two forward ones (next, last). "0011" therefore means the first page and "1100" the last.
    auto states = [bar] {
        return QString("%1%2%3%4")
            .arg(int(bar->SpeedButton15->isEnabled()))
            .arg(int(bar->SpeedButton16->isEnabled()))
            .arg(int(bar->SpeedButton20->isEnabled()))
            .arg(int(bar->SpeedButton21->isEnabled()));
    };
    EXPECT_EQ(bar->panelText(0), "总记录：61条");
    EXPECT_EQ(bar->Label5->text(), "总4页，当前第1页");
    EXPECT_EQ(nicknames(*window).first(), "c61");
    // Right after loading all four links are enabled, even though this is page 1; the backward
    // ones go off once a link has been used to reach the first page.
    EXPECT_EQ(states(), "1111");

    // Gathers the rows of all four pages. 61 different nicknames in the end prove that no customer
    // was skipped or shown on two pages, which comparing page sizes alone would not.
    QStringList seen = nicknames(*window);
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(bar->SpeedButton20, Qt::LeftButton);
        seen += nicknames(*window);
    }
    EXPECT_EQ(bar->Label5->text(), "总4页，当前第4页");
    EXPECT_EQ(nicknames(*window), QStringList{"c01"});
    EXPECT_EQ(states(), "1100");
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 61);
    window->ListView1->selectRow(0);
    // The position counts through the whole result, not within the page: three full pages of 20
    // plus row 1 give 61.
    EXPECT_EQ(bar->panelText(1), "当前第：61条");

    QTest::mouseClick(bar->SpeedButton15, Qt::LeftButton);
    EXPECT_EQ(states(), "0011");
    QTest::mouseClick(bar->SpeedButton20, Qt::LeftButton);
    EXPECT_EQ(states(), "1111");
    QTest::mouseClick(bar->SpeedButton16, Qt::LeftButton);
    EXPECT_EQ(bar->Label5->text(), "总4页，当前第1页");
    EXPECT_EQ(states(), "0011");

    // 全部 lists every row under the old page count; the next link goes back to pages.
    QTest::mouseClick(bar->SpeedButton22, Qt::LeftButton);
    EXPECT_EQ(nicknames(*window).size(), 61);
    EXPECT_EQ(bar->Label5->text(), "总4页，当前第1页");
    EXPECT_TRUE(bar->SpeedButton22->isEnabled());
    QTest::mouseClick(bar->SpeedButton20, Qt::LeftButton);
    // Page 1 holds c61 to c42, so c41 is the first row of page 2. From the full list the next link
    // thus counts on from page 1.
    EXPECT_EQ(nicknames(*window).first(), "c41");

    // A new filter enables every link again; 刷新 shows the same page.
    QTest::mouseClick(bar->SpeedButton21, Qt::LeftButton);
    EXPECT_EQ(states(), "1100");
    search(*window, CustomerByNickname, "c");
    EXPECT_EQ(states(), "1111");
    // Moves to page 2 before refreshing. On page 1 a refresh that wrongly started over would look
    // the same as one that stays.
    QTest::mouseClick(bar->SpeedButton20, Qt::LeftButton);
    const QStringList page2 = nicknames(*window);
    QTest::mouseClick(window->Label7, Qt::LeftButton);
    EXPECT_EQ(nicknames(*window), page2);
    // The popup's entry takes the same way as the label clicked above and has to leave page 2 in
    // place as well.
    window->N19->trigger();
    EXPECT_EQ(nicknames(*window), page2);
    EXPECT_TRUE(window->N19->isEnabled());
}

// A fuzzy search over several columns pages without repeating a row; the links at the ends
// stop without loading and leave 刷新 on the same page.
TEST_F(CustomerFileWindowTest, SearchPagesAndTheLinksAtTheEnds)
{
    BaseSettings.nPageSize = 20;
    // With i % 3 the 45 matches spread evenly, 15 to a column: 王1 goes to City, 王2 to Remark and
    // 王3 to Name. A search that missed one column would count 30.
    const char *const columns[] = {"Name", "City", "Remark"};
    for (int i = 1; i <= 45; ++i)
        rows::customer(QString("m%1").arg(i, 2, 10, QChar('0')))
            .set(columns[i % 3], QString("王%1").arg(i))
            .add();
    // These ten lack 王 and must stay out of the fuzzy search. They later serve as the result that
    // fits on one page.
    for (int i = 1; i <= 10; ++i)
        rows::customer(QString("z%1").arg(i)).add();
    auto window = openWindow();
    PagedListBar *bar = window->ListBar;

    search(*window, CustomerFuzzy, "王");
    EXPECT_EQ(bar->panelText(0), "总记录：45条");
    EXPECT_EQ(bar->Label5->text(), "总3页，当前第1页");
    QStringList seen = nicknames(*window);
    QTest::mouseClick(bar->SpeedButton20, Qt::LeftButton); // 下一页, SpeedButton22
    seen += nicknames(*window);
    QTest::mouseClick(bar->SpeedButton20, Qt::LeftButton);
    seen += nicknames(*window);
    EXPECT_EQ(bar->Label5->text(), "总3页，当前第3页");
    // The size shows that 45 rows were listed, the set below that they are 45 different ones. A
    // row repeated on a page boundary could otherwise hide one that is missing.
    EXPECT_EQ(seen.size(), 45);
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 45);
    for (const QString &nickname : seen)
        EXPECT_TRUE(nickname.startsWith('m')) << nickname.toStdString();

    // A one-page filter enables all four links; 上一页 or 下一页 there loads nothing.
    const struct
    {
        // An object name for findChild, which differs from the bar's member name: "SpeedButton22"
        // is the 下一页 link held in bar->SpeedButton20, while the member SpeedButton22 is 全部.
        // Replacing one by the other would click a different link.
        const char *link;
        QString states;
    } ends[] = {{"SpeedButton21", "0011"}, {"SpeedButton22", "1100"}};
    for (const auto &end : ends) {
        SCOPED_TRACE(end.link);
        // A new search enables the four links again; without it the second round would begin with
        // links the first one had switched off.
        search(*window, CustomerByNickname, "z");
        const QStringList page = nicknames(*window);
        ASSERT_EQ(page.size(), 10);
        // The tick serves as a marker: loading a page forgets the ticks, so a tick still there
        // after the click shows that nothing was loaded.
        window->ListView1->records()->setTicked(0, true);
        QTest::mouseClick(window->findChild<QToolButton *>(end.link), Qt::LeftButton);
        EXPECT_TRUE(window->ListView1->records()->isTicked(0)) << "the page is not loaded again";
        EXPECT_EQ(QString("%1%2%3%4")
                      .arg(int(bar->SpeedButton15->isEnabled()))
                      .arg(int(bar->SpeedButton16->isEnabled()))
                      .arg(int(bar->SpeedButton20->isEnabled()))
                      .arg(int(bar->SpeedButton21->isEnabled())),
                  end.states);
        // A click beyond the end must not have moved the page number either. Had it gone to 0 or
        // 2, this refresh would show other rows or another page text.
        QTest::mouseClick(window->Label7, Qt::LeftButton);
        EXPECT_EQ(nicknames(*window), page);
        EXPECT_EQ(bar->Label5->text(), "总1页，当前第1页");
    }
}

TEST_F(CustomerFileWindowTest, RowsAreColouredTickedAndSortedByNumber)
{
    // Stored before opening, so the list has these four columns alone, in this order. The nickname
    // takes column 0, which is why the columns sorted below are expected above 0.
    SaveGridLayout("客户档案", {{"客户网名", "customerID", 90},
                                {"姓名", "Name", 60},
                                {"毛利", "Profit", 60},
                                {"交易次数", "times", 60}});
    // This customer is blacklisted and marked at once, to show which colour wins. The three names
    // "20", "100" and "b" are chosen so that sorting them as texts and as numbers gives different
    // orders.
    rows::customer("both").blacklisted().marked().set("Profit", 50).times(20).name("20").add();
    rows::customer("rich").set("Profit", 300000).times(100).name("100").add();
    rows::customer("plain").set("Profit", 300000.00005).times(3).name("b").add();
    auto window = openWindow();
    LayoutList *list = window->ListView1;
    const QColor teal(0, 128, 128), white(Qt::white), yellow(Qt::yellow);

    // Opening selects a row. Without a selection the colours compared below are those the row has
    // from its own state.
    list->clearSelection();
    const int both = rowOf(*window, "both");
    // The first colour is the text's, the second the background's: the teal background appears for
    // a customer that is both marked and blacklisted, and a tick then replaces it with yellow.
    EXPECT_EQ(list->rowColours(both), (LayoutRowColours{white, teal}));
    list->records()->setTicked(both, true);
    EXPECT_EQ(list->rowColours(both), (LayoutRowColours{white, yellow}));
    // This link inverts the ticks: of three rows one was ticked, so two are afterwards. The link
    // clicked next ticks every row, whatever was ticked before.
    QTest::mouseClick(window->Label6, Qt::LeftButton);
    EXPECT_EQ(list->records()->tickedRows().size(), 2);
    QTest::mouseClick(window->Label3, Qt::LeftButton);
    EXPECT_EQ(list->records()->tickedRows().size(), 3);

    // First click descending, the next ascending; numbers by value (amounts far apart and
    // amounts closer than a ten-thousandth), texts as texts.
    struct Case
    {
        QString field;
        QStringList firstClick;
        QStringList secondClick;
    };
    // For times, by value 100, 20, 3 gives rich, both, plain; compared as texts, "3" would come
    // first and "100" last. For Name the text order is wanted: "b", "20", "100" gives plain, both,
    // rich.
    const Case cases[] = {
        // plain and rich differ by less than 0.0001: they keep the list's order.
        {"Profit", {"plain", "rich", "both"}, {"both", "plain", "rich"}},
        {"times", {"rich", "both", "plain"}, {"plain", "both", "rich"}},
        {"Name", {"plain", "both", "rich"}, {"rich", "both", "plain"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        const int column = columnOf(*window, c.field);
        ASSERT_GT(column, 0);
        // Reloading brings back newest first: plain, rich, both. Customers that count as equal
        // keep the order they had, so each case needs the same starting order.
        window->LoadCustomerPage();
        clickTitle(list, column);
        EXPECT_EQ(nicknames(*window), c.firstClick);
        clickTitle(list, column);
        EXPECT_EQ(nicknames(*window), c.secondClick);
    }
}

// Takes one customer through mark, blacklist and class, checking after each change that the
// database and the row in the list agree.
TEST_F(CustomerFileWindowTest, PopupMarksBlacklistsAndClasses)
{
    rows::customerClass("A");
    rows::customerClass("B&C");
    const qint64 recId = rows::customer("buyer").className("A").add();
    auto window = openWindow();
    LayoutList *list = window->ListView1;
    const int classColumn = columnOf(*window, "Class");
    ASSERT_GE(classColumn, 0);

    // The handler is called directly, since it is what enables the entries and fills the class
    // menu; no menu has to be opened on screen. It must run again after a change before the
    // entries are looked at.
    window->PopupMenu2Popup();
    EXPECT_TRUE(window->N13->isEnabled());
    EXPECT_FALSE(window->N17->isEnabled());
    EXPECT_TRUE(window->N5->isEnabled());
    EXPECT_FALSE(window->N11->isEnabled());
    QList<QAction *> entries = window->N7->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries.at(0)->isChecked());
    EXPECT_FALSE(entries.at(1)->isChecked());
    // In a Qt menu a single & marks the shortcut letter, so the entry has to double it to show
    // one. The class written to the database later is again B&C with a single &.
    EXPECT_EQ(entries.at(1)->text(), "B&&C");

    window->N13->trigger();
    window->N5->trigger();
    EXPECT_EQ(rows::valueOf("zt_Customer", "RecID", recId, "flag").toInt(), 1);
    EXPECT_EQ(rows::valueOf("zt_Customer", "RecID", recId, "blacklist").toInt(), 1);
    // The row is brought up to date in place. These hidden values drive the colours and the
    // popup's entries, so were they left old, both would contradict the database.
    EXPECT_EQ(list->hiddenValue(0, "flag"), "1");
    EXPECT_EQ(list->hiddenValue(0, "blacklist"), "1");
    list->clearSelection();
    EXPECT_EQ(list->rowColours(0).background, QColor(0, 128, 128));
    list->selectRow(0);
    window->PopupMenu2Popup();
    EXPECT_FALSE(window->N13->isEnabled());
    EXPECT_TRUE(window->N17->isEnabled());
    EXPECT_FALSE(window->N5->isEnabled());
    EXPECT_TRUE(window->N11->isEnabled());
    window->N17->trigger();
    window->N11->trigger();
    EXPECT_EQ(list->hiddenValue(0, "flag"), "0");
    EXPECT_EQ(rows::valueOf("zt_Customer", "RecID", recId, "blacklist").toInt(), 0);

    // Another class is written and shown in the row and its hidden value.
    window->PopupMenu2Popup();
    // The entries are fetched from the menu again after each popup call instead of being kept from
    // before, so the test holds no action of an earlier filling.
    window->N7->actions().at(1)->trigger();
    EXPECT_EQ(rows::valueOf("zt_Customer", "RecID", recId, "Class").toString(), "B&C");
    EXPECT_EQ(list->records()->text(0, classColumn), "B&C");
    EXPECT_EQ(list->hiddenValue(0, "Class"), "B&C");
    window->PopupMenu2Popup();
    EXPECT_TRUE(window->N7->actions().at(1)->isChecked());
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    // A customer gone meanwhile: each command says so and writes nothing.
    Db::exec(MainConnStr, "DELETE FROM zt_Customer");
    window->PopupMenu2Popup();
    // Entry 0 is class A, while the row shows B&C, so choosing it would be a real change. The
    // popup was filled just before, which is why its entries can be listed here.
    for (QAction *command : {window->N13, window->N5, window->N7->actions().at(0)}) {
        folder.dialogs().clear();
        command->trigger();
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"提取客户信息失败，操作失败！"});
    }
    // The mark had been taken off before, so 0 shows that the failed command did not change the
    // row ahead of the database.
    EXPECT_EQ(list->hiddenValue(0, "flag"), "0");

    // Without a selected row the popup and the commands change nothing.
    list->clearSelection();
    folder.dialogs().clear();
    window->N13->trigger();
    window->PopupMenu2Popup();
    // The popup returns early without a row: the two class entries of its last filling remain
    // rather than being emptied or added again.
    EXPECT_EQ(window->N7->actions().size(), 2);
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

// Goes through refusal, one selected row, several ticked rows and a customer already gone, on one
// window, so each step also relies on the list left by the one before.
TEST_F(CustomerFileWindowTest, DeletingSelectedTickedAndVanishedCustomers)
{
    for (const char *nickname : {"t1", "t2", "t3", "keep", "solo"})
        rows::customer(nickname).add();
    // The order belongs to solo, the newest customer and so the first, selected row. It is the one
    // deleted first, which shows what happens to the orders.
    rows::order("JY1").customer("solo").add();
    auto window = openWindow();
    LayoutList *list = window->ListView1;

    // No keeps everything; the question comes first.
    folder.dialogs().answer(UserDialogs::Answer::No);
    QTest::mouseClick(window->SpeedButton17, Qt::LeftButton);
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().text, "确定要删除所选客户吗？");
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_EQ(rows::countRows("zt_Customer"), 5);

    // The selected customer goes with a message; its orders stay.
    folder.dialogs().clear();
    ASSERT_EQ(nicknames(*window).first(), "solo");
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton17, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "客户昵称为:\"solo\"的客户，删除成功！");
    EXPECT_EQ(nicknames(*window), (QStringList{"keep", "t3", "t2", "t1"}));
    EXPECT_EQ(rows::countRows("zt_Trade"), 1);

    EXPECT_EQ(window->ListBar->panelText(0), "总记录：4条");

    // Three ticked rows go without a message; the count follows the rows.
    for (const char *nickname : {"t1", "t2", "t3"})
        list->records()->setTicked(rowOf(*window, nickname), true);
    // keep is selected while three others are ticked. Ticks take precedence over the selection, so
    // it must be the one that survives.
    list->selectRow(rowOf(*window, "keep"));
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton17, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"确定要删除所选客户吗？"});
    EXPECT_EQ(nicknames(*window), QStringList{"keep"});
    EXPECT_EQ(rows::countRows("zt_Customer"), 1);
    EXPECT_EQ(window->ListBar->panelText(0), "总记录：1条");
    EXPECT_EQ(window->ListBar->Label5->text(), "总1页，当前第1页");

    // A customer deleted meanwhile keeps its row.
    Db::exec(MainConnStr, "DELETE FROM zt_Customer");
    list->selectRow(0);
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton17, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(),
              "客户昵称为:\"keep\"的客户不存在，可能已经被删除，删除失败！");
    EXPECT_EQ(nicknames(*window), QStringList{"keep"});
}

// A page of more than 2,000 customers fills in parts; another program adds and deletes
// customers meanwhile and the window deletes ticked and selected ones: each customer of the
// page shows once, and page 2 starts right after page 1.
TEST_F(CustomerFileWindowTest, APageFilledInPartsShowsEachCustomerOnceWhateverChangesMeanwhile)
{
    // The statement stops at FROM; the helpers that receive it supply the rows of x. RecID,
    // nickname and name all come from that number, so 7 gives customer 7 with c7 and 客户7, and a
    // row can be told by its id.
    const QString insert = "INSERT INTO zt_Customer (RecID, customerID, Name) "
                           "SELECT x, 'c' || x, '客户' || x FROM ";
    // 2001 is the smallest page that needs more than one part, with little left for the second;
    // 5000 needs more parts, so changes can fall between them.
    for (const int pageSize : {2001, 5000}) {
        for (const int page : {1, 2}) {
            SCOPED_TRACE(testing::Message() << pageSize << " a page, page " << page);
            fillmeanwhile::HoldEvenRows("zt_Customer", insert, pageSize);
            BaseSettings.nPageSize = pageSize;
            // Built anew for each case, after the rows and the page size are in place, and shown
            // at once, so the changes can begin while the page is still filling.
            TForm_Customer window;
            window.show(); // page 1's first rows; the rest waits for the window to be idle
            // The callback queues the Yes for the question that the delete button asks; without it
            // the modal question would have no answer ready.
            fillmeanwhile::ListUnderTest under =
                fillmeanwhile::LayoutListUnderTest(window.ListView1, window.SpeedButton17, [&] {
                    folder.dialogs().answer(UserDialogs::Answer::Yes);
                });
            under.table = "zt_Customer";
            under.add = fillmeanwhile::AddingThrough(insert);
            fillmeanwhile::ExpectEachRowOnce(under, pageSize, page);
            // Success messages are expected here, since deleting a selected customer reports it.
            // What may not appear is a text with 失败, which would mean a row was still shown whose
            // customer was gone.
            EXPECT_TRUE(folder.dialogs().texts().filter("失败").isEmpty())
                << folder.dialogs().texts().join(' ').toStdString();
            // Messages left from this round would otherwise be searched again in the next one.
            folder.dialogs().clear();
        }
    }
}

// 删除 of the selected customer while a page of more than 2,000 fills, its message "…删除成功！"
// open until the fill has ended, as a person answers it a moment later: the row leaves the list
// before the message, so the page still holds the page size of customers, the one that moved up
// onto it among them, each once, and page 2 starts right after it.
TEST_F(CustomerFileWindowTest, TheSelectedCustomerDeletedWithItsMessageOpenLeavesAFullPage)
{
    const QString insert = "INSERT INTO zt_Customer (RecID, customerID, Name) "
                           "SELECT x, 'c' || x, '客户' || x FROM ";
    for (const int pageSize : {2001, 5000}) {
        SCOPED_TRACE(testing::Message() << pageSize << " a page");
        fillmeanwhile::HoldEvenRows("zt_Customer", insert, pageSize);
        BaseSettings.nPageSize = pageSize;
        TForm_Customer window;
        window.show(); // page 1's first rows; the rest waits for the window to be idle
        fillmeanwhile::ListUnderTest under =
            fillmeanwhile::LayoutListUnderTest(window.ListView1, window.SpeedButton17, [&] {
                folder.dialogs().answer(UserDialogs::Answer::Yes);
            });
        under.table = "zt_Customer";
        // Once true it stays true, because the condition below is asked repeatedly while the
        // message is open.
        bool rowGoneFirst = false;
        // Shared by reference between the two callbacks: the one that deletes writes it, the one
        // that holds the message open reads it.
        qint64 deleted = 0;
        // Asked while a message is showing: false keeps it open, true lets it close. It waits for
        // isFilling() to end, so the remaining parts of the page arrive with the message still on
        // the screen.
        folder.dialogs().holdMessagesOpen([&] {
            rowGoneFirst = rowGoneFirst || !under.shown().contains(deleted);
            return !window.ListView1->isFilling();
        });
        fillmeanwhile::ExpectAFullPageAfterTheMessage(under, pageSize,
                                                      [&](const QList<qint64> &shown) {
                                                          // The id is kept before the deletion starts, because
                                                          // the condition above already runs inside
                                                          // deleteSelected. Still at 0, it would look for the
                                                          // wrong customer.
                                                          deleted = shown.at(30);
                                                          under.deleteSelected(30);
                                                          // Reports which ids are gone, so that the helper can
                                                          // leave them out of the page it expects.
                                                          return QList<qint64>{deleted};
                                                      });
        // The nickname is "c" followed by the RecID, so the message can be checked from the id
        // alone.
        EXPECT_EQ(folder.dialogs().lastText(),
                  QStringLiteral("客户昵称为:\"c%1\"的客户，删除成功！").arg(deleted));
        EXPECT_TRUE(rowGoneFirst) << "the row left the list before the message";
        folder.dialogs().clear();
    }
}

// Follows the lower part of the window as the selection changes: the order list, its sorting and
// double-click, and the remark tab beside it.
TEST_F(CustomerFileWindowTest, OrdersAndRemarkOfTheSelectedCustomer)
{
    rows::customer("first").set("Remark", "老客户").add();
    rows::customer("second").set("Remark", "新客户").add();
    // T1 carries a number of its own and T2 none: the first column shows the number where there is
    // one and the order's ID otherwise. The leading zeros must survive, so it is handled as text.
    rows::order("T1").number("0012").customer("first").stage("交易完成").total(20).add();
    rows::order("T2").customer("first").stage("交易取消").total(150.5).add();
    rows::order("T3").customer("second").add();
    auto window = openWindow();
    RecordGrid *orders = window->ListView2;
    window->ListView1->selectRow(rowOf(*window, "first"));

    ASSERT_EQ(orders->records()->rowCount(), 2);
    EXPECT_EQ(cells(orders, 0), (QStringList{"0012", "T2"}));
    EXPECT_EQ(cells(orders, 5), (QStringList{"交易完成", "交易取消"}));
    EXPECT_EQ(orders->model()->headerData(14, Qt::Horizontal).toString(), "邮包号 ");
    EXPECT_TRUE(orders->isColumnHidden(17));
    EXPECT_EQ(orders->columnWidth(1), 180);
    // The role's value combines horizontal and vertical flags; masking leaves the horizontal part,
    // so the vertical alignment does not matter here.
    EXPECT_EQ(orders->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter,
              Qt::AlignHCenter);
    // second was added later and stands first, so first is position 2 in the list.
    EXPECT_EQ(window->ListBar->panelText(1), "当前第：2条");
    EXPECT_EQ(orders->palette().color(QPalette::Highlight), QColor(0, 0, 128));

    // The money columns sort as numbers, descending first; each list shows its own order.
    clickTitle(window->ListView1, 1);
    clickTitle(orders, 6);
    // By value 150.5 comes before 20. Compared as texts, "20" would be the larger and 0012 would
    // stay on top, so this order proves a numeric sort.
    EXPECT_EQ(cells(orders, 0), (QStringList{"T2", "0012"}));
    EXPECT_EQ(orders->horizontalHeader()->sortIndicatorSection(), 6);
    EXPECT_EQ(window->ListView1->horizontalHeader()->sortIndicatorSection(), 1);
    clickTitle(orders, 2);
    EXPECT_EQ(orders->horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(orders->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another column was sorted in between, so the first click starts descending again and the
    // second one turns to ascending: 20 before 150.5.
    clickTitle(orders, 6);
    clickTitle(orders, 6);
    EXPECT_EQ(cells(orders, 0), (QStringList{"0012", "T2"}));

    // A double-click opens the order view only through the installed opener.
    orders->selectRow(1);
    const QRect cell = orders->visualRect(orders->model()->index(1, 0));
    QTest::mouseDClick(orders->viewport(), Qt::LeftButton, {}, cell.center());
    QList<Openers::TradeDetailRequest> requests;
    Openers::tradeDetail().install(
        [&](QWidget *, const Openers::TradeDetailRequest &request) { requests << request; });
    orders->selectRow(1);
    QTest::mouseDClick(orders->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().tradeId, "T2");
    EXPECT_TRUE(requests.first().viewOnly);
    EXPECT_EQ(requests.first().saveButton.state, Openers::DetailButton::State::Hidden);
    EXPECT_EQ(requests.first().cancelButton.state, Openers::DetailButton::State::Hidden);
    // The row stays on the screen, so the double-click still finds a cell. The order is looked up
    // again before the opener is called, which is why no second request arrives.
    Db::exec(MainConnStr, "DELETE FROM zt_Trade WHERE ID = 'T2'");
    QTest::mouseDClick(orders->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(requests.size(), 1) << "an order gone opens nothing";

    // The remark tab shows the selected customer's remark, the orders tab its orders.
    window->PageControl1->setCurrentWidget(window->Memo1);
    EXPECT_EQ(window->Memo1->toPlainText(), "老客户");
    window->ListView1->selectRow(rowOf(*window, "second"));
    EXPECT_EQ(window->Memo1->toPlainText(), "新客户");
    // Changing the selection loads the visible tab alone. The two orders still listed belong to
    // first; switching back to the orders tab is what loads those of second.
    EXPECT_EQ(orders->records()->rowCount(), 2) << "the hidden tab keeps its orders";
    window->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(cells(orders, 0), QStringList{"T3"});
}

TEST_F(CustomerFileWindowTest, ContactLinksAndTheMailWindow)
{
    // Declared before the windows, so it outlives them and no link clicked in this test reaches
    // the desktop.
    CustomerFileUrlCatcher catcher;
    // The blank and the & in the nickname need escaping in an address; they show whether the link
    // is built from encoded parts.
    rows::customer("a b&c").set("QQ", "12345").email("ab@x.cn").add();
    rows::customer("noqq").set("QQ", " ").add();
    rows::customer("letters").set("QQ", "qq12345").add();
    {
        // Hosts emptied in the settings: the links stay off.
        Settings::setValue(PeerSettings::QqChatHostKey, "");
        Settings::setValue(PeerSettings::WangwangHostKey, "");
        auto closed = openWindow();
        EXPECT_FALSE(closed->SpeedButton3->isEnabled()) << "no host set";
        EXPECT_FALSE(closed->SpeedButton15->isEnabled());
        EXPECT_FALSE(closed->SpeedButton8->isEnabled()) << "no mail window installed";
        EXPECT_FALSE(closed->N22->isEnabled());
    }
    // Set before the second window is opened. The first one, closed by now, was opened with empty
    // hosts and had its links disabled.
    Settings::setValue(PeerSettings::QqChatHostKey, "http://chat.example.com");
    Settings::setValue(PeerSettings::WangwangHostKey, "http://ww.example.com");
    Settings::setValue(PeerSettings::MakerSiteKey, "http://www.shop.cn");
    QList<Openers::CustomerNotifyRequest> mails;
    Openers::customerNotify().install(
        [&](QWidget *, const Openers::CustomerNotifyRequest &request) { mails << request; });
    auto window = openWindow();
    window->ListView1->selectRow(rowOf(*window, "a b&c"));

    QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(window->SpeedButton15, Qt::LeftButton);
    ASSERT_EQ(catcher.urls.size(), 2);
    const QUrlQuery chat(catcher.urls.at(0));
    EXPECT_EQ(catcher.urls.at(0).path(), "/msgrd");
    EXPECT_EQ(chat.queryItemValue("Uin"), "12345");
    // The value is itself an address and so is percent-encoded inside the query; it has to be
    // decoded fully before it can be compared.
    EXPECT_EQ(chat.queryItemValue("Site", QUrl::FullyDecoded), "http://www.shop.cn");
    // Fully encoded, the blank reads %20 and the & reads %26. A bare & would end the parameter,
    // leaving "a b" as the nickname.
    EXPECT_EQ(catcher.urls.at(1).toString(QUrl::FullyEncoded),
              "http://ww.example.com/wangwang.asp?strID=a%20b%26c");

    window->N22->trigger();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first().MailTo, "ab@x.cn");
    EXPECT_EQ(mails.first().CustomerID, "a b&c");

    // A QQ value that is not a number opens nothing.
    for (const char *nickname : {"noqq", "letters"}) {
        folder.dialogs().clear();
        window->ListView1->selectRow(rowOf(*window, nickname));
        QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"该客户QQ信息不存在！"}) << nickname;
    }
    EXPECT_EQ(catcher.urls.size(), 2);

    // A customer gone: QQ and mail say so; the Wangwang page needs no look-up.
    Db::exec(MainConnStr, "DELETE FROM zt_Customer");
    folder.dialogs().clear();
    QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(window->SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"提取客户信息失败，操作失败！", "提取客户信息失败，操作失败！"}));
    EXPECT_EQ(mails.size(), 1);
    // The nickname comes from the selected row, so this link works although the customer is no
    // longer in the database; it is the third address caught.
    QTest::mouseClick(window->SpeedButton15, Qt::LeftButton);
    EXPECT_EQ(catcher.urls.size(), 3);
}

// Exports both lists and reads the files back twice: as a table for the contents, and by cell
// format and raw XML for the type of each cell.
TEST_F(CustomerFileWindowTest, ExportsWriteAmountsAsNumbersAndTheRestAsText)
{
    CustomerFileUrlCatcher catcher;
    QTemporaryDir dir;
    // The nickname 007 and the order number 0012 would lose their zeros if they were written as
    // numbers.
    rows::customer("007").times(3).set("amount", 12.5).points(8).add();
    rows::order("T1").number("0012").customer("007").total(20).postage(8).add();
    auto window = openWindow();

    // Queued as the answer to the question for a file name, so the export writes into the
    // temporary folder that is removed with the test.
    folder.dialogs().answerText(dir.filePath("orders.xlsx"));
    QTest::mouseClick(window->SpeedButton14, Qt::LeftButton);
    const QString orders = dir.filePath("orders.xlsx");
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(orders, "导出资料", &table));
    // The column hidden on screen is exported as well: the order list's last index is 17, which
    // makes 18 columns.
    ASSERT_EQ(table.columns.size(), 18);
    EXPECT_EQ(table.columns.first(), "交易编号");
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows.first().at(0), "0012");
    EXPECT_EQ(table.rows.first().at(6), "20");
    using sheetlook::lookOf;
    // In the spreadsheet format 49 is the built-in text format and 0 the general one. Text keeps
    // an order number as typed; general lets the amounts be added up.
    EXPECT_EQ(lookOf(orders, "A2").numberFormat, 49);
    EXPECT_EQ(lookOf(orders, "G2").numberFormat, 0) << "货款合计";
    EXPECT_EQ(lookOf(orders, "H2").numberFormat, 0) << "应收邮资";
    EXPECT_EQ(lookOf(orders, "A2").font, "宋体");
    EXPECT_EQ(lookOf(orders, "A2").fontSize, 10);
    // The table reader returns texts, so "20" alone does not show how the cell was stored. The XML
    // does: a cell without a type attribute and with the plain value is a number.
    const QString sheet = QString::fromUtf8(sheetlook::zipPart(orders, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="G2" s="\d+"><v>20</v></c>)")));
    // Each sheet column as wide as the list's: pixels / 10 + 2 characters.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<col min="1" max="1" width="14\.)")));
    // The second column is 180 pixels wide on screen: 180 / 10 + 2 = 20. By the same rule the 14
    // of the first column stands for 120 pixels.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<col min="2" max="2" width="20\.)")));

    // The customer list: 12 configured columns and the four hidden ones.
    folder.dialogs().answerText(dir.filePath("customers.xlsx"));
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    const QString customers = dir.filePath("customers.xlsx");
    ASSERT_TRUE(Sheet::readTable(customers, "导出资料", &table));
    ASSERT_EQ(table.columns.size(), 16);
    EXPECT_EQ(table.columns.mid(12), (QStringList{"RecID", "customerID", "blacklist", "flag"}));
    // Index 13 is the second of the four appended columns, customerID, which shows that the hidden
    // values are exported with their zeros too.
    EXPECT_EQ(table.rows.first().at(13), "007");
    EXPECT_EQ(table.columns.at(10), "交易额");
    EXPECT_EQ(lookOf(customers, "A2").numberFormat, 49) << "客户网名";
    EXPECT_EQ(lookOf(customers, "J2").numberFormat, 0) << "交易次数";
    EXPECT_EQ(lookOf(customers, "K2").numberFormat, 0) << "交易额";
    // The points are exported as text although they are digits; among the columns checked here,
    // the count and the turnover are the numeric ones.
    EXPECT_EQ(lookOf(customers, "L2").numberFormat, 49) << "消费积分";
    // Each export opens its finished file once; the catcher takes the "file" scheme, so two
    // exports leave two addresses.
    EXPECT_EQ(catcher.urls.size(), 2);
}

TEST_F(CustomerFileWindowTest, EditorCommandsRefreshTheRowOrThePage)
{
    rows::customer("old").name("旧名").set("Remark", "备").add();
    auto window = openWindow();
    const int nameColumn = columnOf(*window, "Name");
    ASSERT_GE(nameColumn, 0);
    // With the remark tab in front, the text must change at once when the editor has saved,
    // without the customer being selected again.
    window->PageControl1->setCurrentWidget(window->Memo1);

    // 修改 (also a double-click and 编辑记录): the row and the remark are read again.
    testkit::onNextDialog<TForm_customerEdit>([](TForm_customerEdit &editor) {
        EXPECT_EQ(editor.EditCustomerID, "old");
        EXPECT_EQ(editor.EditRecID, "1");
        editor.DBEdit2->setText("新名");
        editor.DBMemo1->setPlainText("新备注");
        QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(window->SpeedButton11, Qt::LeftButton);
    EXPECT_EQ(window->ListView1->records()->text(0, nameColumn), "新名");
    EXPECT_EQ(window->Memo1->toPlainText(), "新备注");
    for (int way = 0; way < 2; ++way) {
        bool opened = false;
        // The callback stores what it saw instead of checking it, so an editor that never opened
        // is noticed as well: opened would then remain false.
        testkit::onNextDialog<TForm_customerEdit>(
            [&](TForm_customerEdit &editor) { opened = editor.EditCustomerID == "old"; });
        if (way == 0)
            window->thisSpeedButton11Click1->trigger();
        else
            QTest::mouseDClick(
                window->ListView1->viewport(), Qt::LeftButton, {},
                window->ListView1->visualRect(window->ListView1->model()->index(0, 1)).center());
        EXPECT_TRUE(opened) << way;
    }

    // 新建 reloads the page.
    testkit::onNextDialog<TForm_customerEdit>([](TForm_customerEdit &editor) {
        EXPECT_TRUE(editor.EditCustomerID.isEmpty());
        editor.DBEdit1->setText("new");
        QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(window->SpeedButton18, Qt::LeftButton);
    // The whole page is read again, not just one row, so the new customer takes the place the
    // order gives it, at the top, and the total grows with it.
    EXPECT_EQ(nicknames(*window), (QStringList{"new", "old"}));
    EXPECT_EQ(window->ListBar->panelText(0), "总记录：2条");

    // Without a selected row 修改 opens nothing.
    window->ListView1->clearSelection();
    QTest::mouseClick(window->SpeedButton11, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The first window changes and stores the layout; the second must take it over on opening. The
// inner block makes sure the first is destroyed before that.
TEST_F(CustomerFileWindowTest, LayoutAndSplittersComeBackOnReopening)
{
    rows::customer("c1").add();
    {
        auto window = openWindow();
        EXPECT_EQ(window->ListView1->ColumnCount(), 12);
        window->ListView1->setColumnWidth(1, 222);
        // Stores the column widths, including the 222 just set.
        window->N9->trigger();
        window->Splitter1->setSizes({250, 900});
        // Qt reports a splitter as moved when the user drags it, not when setSizes is called, so
        // the handler that stores the position is called by hand.
        window->Splitter1Moved();
        window->Splitter2->setSizes({400, 210});
        window->Splitter2Moved();
    }
    EXPECT_EQ(rows::valueOf("MyStyle", "Type", "Customer_Left", "Remark").toString(),
              "客户管理-左侧导航宽度");
    auto reopened = openWindow();
    EXPECT_EQ(reopened->ListView1->columnWidth(1), 222);
    EXPECT_EQ(reopened->Splitter1->sizes().value(0), 250);
    // The two splitters keep different sides: the first its left part of 250, the second its lower
    // index 1 of 210. The other part takes whatever room the window leaves.
    EXPECT_EQ(reopened->Splitter2->sizes().value(1), 210);
}

// The buttons of the commands that come with their own windows stay disabled until their
// command is installed; the hidden ones stay hidden.
TEST_F(CustomerFileWindowTest, LaterCommandsWaitForTheirInstallation)
{
    rows::customer("c1").add();
    // Other tests of this program may have registered the built commands.
    for (CustomerFileCommand command :
         {CustomerFileCommand::MergeCustomers, CustomerFileCommand::TidyUp,
          CustomerFileCommand::TradeSummary, CustomerFileCommand::PointsLedger,
          CustomerFileCommand::PreDepositLedger, CustomerFileCommand::SendSms})
        UninstallCustomerFileCommand(command);
    {
        auto window = openWindow();
        for (QToolButton *button :
             {window->SpeedButton16, window->SpeedButton4, window->SpeedButton10,
              window->SpeedButton9, window->SpeedButton13, window->SpeedButton12})
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        for (QAction *action : {window->N2, window->N3, window->N23, window->N24})
            EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        for (QToolButton *button : {window->SeebackButton, window->DetailButton, window->ListButton,
                                    window->BulkMailButton, window->BulkSmsButton})
            EXPECT_TRUE(button->isHidden()) << button->objectName().toStdString();
        EXPECT_FALSE(window->PrintMenu->menuAction()->isVisible());
    }
    QStringList ran;
    // The handler is given the window it was called from and captures ran by reference, so it has
    // to be uninstalled before the test ends.
    InstallCustomerFileCommand(CustomerFileCommand::PointsLedger, [&](TForm_Customer &window) {
        ran << "points " + window.selectedCustomerId();
    });
    // Throws on purpose: an exception must not travel out through Qt's event handling, so the
    // window has to catch it and show its text.
    InstallCustomerFileCommand(CustomerFileCommand::SendSms,
                               [&](TForm_Customer &) { throw std::runtime_error("短信失败"); });
    // A new window is opened because the installed commands are looked at on opening. Commands
    // that were not installed, such as the one behind SpeedButton13, stay disabled.
    auto window = openWindow();
    EXPECT_TRUE(window->SpeedButton9->isEnabled());
    EXPECT_TRUE(window->N2->isEnabled());
    EXPECT_FALSE(window->SpeedButton13->isEnabled());
    QTest::mouseClick(window->SpeedButton9, Qt::LeftButton);
    window->N2->trigger();
    // Button and popup entry lead to the same command, so one click on each gives two equal
    // entries, both for the customer selected on opening.
    EXPECT_EQ(ran, (QStringList{"points c1", "points c1"}));
    // With a tick 发短信 needs no window of the messaging subsystem.
    window->ListView1->records()->setTicked(0, true);
    window->N23->trigger();
    EXPECT_EQ(folder.dialogs().lastText(), "短信失败") << "a failure is shown, not thrown";
    UninstallCustomerFileCommand(CustomerFileCommand::PointsLedger);
    UninstallCustomerFileCommand(CustomerFileCommand::SendSms);
}

// Covers both ways of sending: ticked customers go to a recipient list, a single selected one
// straight to the SMS window.
TEST_F(CustomerFileWindowTest, SendSmsTakesTheTickedCustomersLastRowFirstOrTheSelectedOne)
{
    rows::customer("a").cellphone("13900000001").add();
    // The telephone text 无 holds no number, so this customer has to drop out of the recipient list
    // even when ticked.
    rows::customer("b").tel("无").add();
    rows::customer("c").cellphone("13900000003").add();
    InstallCustomerSmsCommand();
    QList<Openers::SmsRequest> opened;
    Openers::orderSms().install(
        [&](QWidget *, const Openers::SmsRequest &request) { opened.append(request); });
    auto window = openWindow();
    RecordTableModel *records = window->ListView1->records();
    ASSERT_EQ(records->rowCount(), 3);
    EXPECT_TRUE(window->SpeedButton12->isEnabled());
    EXPECT_TRUE(window->N23->isEnabled());

    // Every row ticked: the recipient list holds those with a mobile number, last row first.
    QStringList expected;
    // The rows read c, b, a from the top. Going upwards and leaving out b, who has no mobile
    // number, gives a, c as the expected list.
    for (int row = records->rowCount() - 1; row >= 0; --row) {
        records->setTicked(row, true);
        const QString id = window->ListView1->hiddenValue(row, "customerID");
        if (id != "b")
            expected << id;
    }
    QStringList shown;
    // The click below does not return while the recipient list is open. A timer of 0 runs inside
    // that dialog's own event loop, where it can read the rows and then close it.
    QTimer::singleShot(0, [&] {
        auto *list = qobject_cast<TForm_CellPhoneList *>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->DBGrid1->records()->rowCount(); ++row)
            shown << list->DBGrid1->records()->text(row, "CustomerID");
        list->close();
    });
    QTest::mouseClick(window->SpeedButton12, Qt::LeftButton);
    EXPECT_EQ(shown, expected);

    // Nothing ticked: the selected customer's number goes to the SMS window.
    records->invertTicks();
    window->ListView1->selectRow(rowOf(*window, "a"));
    window->N23->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].PhoneNumbers, "13900000001");
    Openers::orderSms().uninstall();
    UninstallCustomerFileCommand(CustomerFileCommand::SendSms);
}

// Without a tick 发短信 goes to the SMS window of the messaging subsystem: while that window is
// not there the command is off (button and popup entry), as the other commands waiting for it.
TEST_F(CustomerFileWindowTest, SendSmsWithoutATickWaitsForTheSmsWindow)
{
    rows::customer("a").cellphone("13900000001").add();
    rows::customer("b").cellphone("13900000002").add();
    InstallCustomerSmsCommand();
    // Makes the starting point certain, since the opener is shared by the whole program and an
    // earlier test may have installed it.
    Openers::orderSms().uninstall();
    // Reads the state from the button and checks on each call that the popup entry agrees, so the
    // two cannot drift apart unnoticed.
    const auto enabled = [](const TForm_Customer &window) {
        EXPECT_EQ(window.SpeedButton12->isEnabled(), window.N23->isEnabled());
        return window.SpeedButton12->isEnabled();
    };
    {
        auto window = openWindow();
        RecordTableModel *records = window->ListView1->records();
        window->ListView1->selectRow(rowOf(*window, "a"));
        EXPECT_FALSE(enabled(*window)) << "one selected customer, no tick";
        // The other customer is ticked, not the selected one: a single tick anywhere is enough,
        // and it takes effect at once, without a new selection or a reload.
        records->setTicked(rowOf(*window, "b"), true);
        EXPECT_TRUE(enabled(*window)) << "a ticked customer goes to the recipient list";
        records->setTicked(rowOf(*window, "b"), false);
        EXPECT_FALSE(enabled(*window));
        records->tickAll();
        EXPECT_TRUE(enabled(*window));
        window->Label7->click(); // a reload forgets the ticks
        EXPECT_FALSE(enabled(*window));
    }
    // The handler does nothing; that one is installed is all that counts here. It is in place
    // before the window opens, and one selected customer without a tick is then enough.
    Openers::orderSms().install([](QWidget *, const Openers::SmsRequest &) {});
    auto window = openWindow();
    window->ListView1->selectRow(rowOf(*window, "a"));
    EXPECT_TRUE(enabled(*window)) << "the SMS window is there";
    Openers::orderSms().uninstall();
    UninstallCustomerFileCommand(CustomerFileCommand::SendSms);
}

} // namespace

#include "CustomerFileWindowTest.moc"
