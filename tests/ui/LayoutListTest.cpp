/*
 * Drives LayoutList, a paged list over a database table whose columns come from a stored layout,
 * together with its bar, the column dialog and the export. A test adds rows, opens a list from the
 * goods or the customer spec, calls ApplyFilter, and reads the outcome from the record model, the
 * hidden values, the labels or the workbook. The two specs differ in order, page link rules and
 * hidden columns. The tests at the end use thousands of customers, where the count or the rest of
 * a page arrives later through the event loop.
 */
#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "support/ProcessMemory.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "ui/ExportGridToExcel.h"
#include "ui/GridDesign.h"
#include "ui/GridLayout.h"
#include "ui/LayoutList.h"
#include "ui/PagedListBar.h"
#include "ui/PagedList.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A goods list as the catalogue builds one, and a customer list as the customer file does.
LayoutListSpec goodsSpec()
{
    LayoutListSpec spec;
    spec.table = "zt_Goods";
    spec.gridName = "商品目录";
    // The order matters together with the count below: the first three names get a hidden model
    // column each, while Status is fetched and can be asked for but has no column of its own.
    spec.hiddenValues = {"RecID", "GoodsNO", "flag", "Status"};
    spec.hiddenColumnCount = 3;
    spec.keyColumn = "GoodsNO";
    // Goods numbers can repeat, so the unique RecID settles the order among rows with the same
    // number. Without it, rows could change places between two page queries and be shown twice or
    // not at all.
    spec.tieBreaker = "RecID";
    spec.links = PageLinkRules::Catalogue;
    spec.numericFields = {"Stock", "Price_detail", "Price1"};
    spec.layoutSavedMessage = "配置完毕，重新打开该界面后生效！";
    return spec;
}

// The key is the record id itself, in descending order, so the newest customer comes first and no
// tie breaker is needed. Of the five hidden values the last, class, gets no column.
LayoutListSpec customerSpec()
{
    LayoutListSpec spec;
    spec.table = "zt_Customer";
    spec.gridName = "客户档案";
    spec.hiddenValues = {"RecID", "customerID", "blacklist", "flag", "class"};
    spec.hiddenColumnCount = 4;
    spec.keyColumn = "RecID";
    spec.descending = true;
    spec.links = PageLinkRules::CustomerFile;
    spec.numericFields = {"amount", "times", "score"};
    return spec;
}

// Call it before opening the list: the layout is read when the columns are set up, and a list that
// is already open keeps its columns.
void useOwnLayout(const QString &gridName, const QList<GridColumn> &columns)
{
    SaveGridLayout(gridName, columns);
}

class LayoutListTest : public ::testing::Test
{
protected:
    // Sets up the columns but loads nothing. The test calls ApplyFilter itself, so it can attach a
    // spy or a colour rule before the first load.
    static std::unique_ptr<LayoutList> openList(const LayoutListSpec &spec, int pageSize = 30)
    {
        auto list = std::make_unique<LayoutList>(spec);
        list->SetupColumns();
        list->setPageSize(pageSize);
        list->resize(800, 400);
        return list;
    }

    // Covers the rows loaded so far, which is one page at most, or just the first part of a page
    // that is still filling.
    static QStringList hidden(const LayoutList &list, const QString &field)
    {
        QStringList values;
        for (int row = 0; row < list.records()->rowCount(); ++row)
            values.append(list.hiddenValue(row, field));
        return values;
    }

    static QStringList cells(const LayoutList &list, int column)
    {
        QStringList values;
        for (int row = 0; row < list.records()->rowCount(); ++row)
            values.append(list.records()->text(row, column));
        return values;
    }

    // Packs the four link states into one string in the order first, previous, next, last, so
    // "1101" means that only the next link is off.
    static QString buttons(const LayoutList &list)
    {
        const LayoutList::PageButtons &b = list.pageButtons();
        return QString("%1%2%3%4")
            .arg(int(b.first))
            .arg(int(b.previous))
            .arg(int(b.next))
            .arg(int(b.last));
    }

    TestProgramFolder folder;
};

TEST_F(LayoutListTest, ColumnsComeFromTheLayoutThenTheHiddenValues)
{
    rows::goods("G1").name("T恤").stock(5).status("停产").marked().add();
    auto list = openList(goodsSpec());
    // Twelve shown columns and three hidden ones make the fifteen columns of the model, with RecID
    // at index 12 and flag at index 14.
    ASSERT_EQ(list->ColumnCount(), 12);
    // The goods number column is as wide as a 13-character number needs (80 as designed).
    EXPECT_EQ(list->GridColumns().first(),
              (GridColumn{"货品编号", "GoodsNO", LoadBuiltInGridLayout("商品目录").first().width}));
    EXPECT_GE(list->GridColumns().first().width, 80);
    EXPECT_EQ(list->records()->columnCount(), 15);
    EXPECT_EQ(list->records()->headerData(12, Qt::Horizontal).toString(), "RecID");
    EXPECT_EQ(list->records()->headerData(14, Qt::Horizontal).toString(), "flag");
    EXPECT_FALSE(list->isColumnHidden(11));
    EXPECT_TRUE(list->isColumnHidden(12));
    EXPECT_EQ(list->columnWidth(1), 200);
    EXPECT_TRUE(list->SelectFields().startsWith("\"GoodsNO\",\"Name\",\"Spec\""));
    // GoodsNO stands in the field list twice, as a shown column and as a hidden value. The hidden
    // values follow the shown columns in the order of the spec.
    EXPECT_TRUE(list->SelectFields().endsWith("\"RecID\",\"GoodsNO\",\"flag\",\"Status\""));

    list->ApplyFilter({});
    EXPECT_TRUE(list->isColumnHidden(12)) << "hidden columns stay hidden after a load";
    EXPECT_EQ(list->columnWidth(1), 200);
    EXPECT_EQ(hidden(*list, "flag"), QStringList{"1"});
    // Hidden values are found whatever the case of the name, here "status" for "Status".
    EXPECT_EQ(hidden(*list, "status"), QStringList{"停产"});
    EXPECT_EQ(hidden(*list, "GoodsNO"), QStringList{"G1"});
    EXPECT_EQ(hidden(*list, "Name"), QStringList{""}) << "not a hidden value";
    list->setHiddenValue(0, "flag", 0);
    EXPECT_EQ(list->hiddenValue(0, "flag"), "0");
    // A row outside the loaded ones gives an empty text rather than an error.
    EXPECT_EQ(list->hiddenValue(5, "flag"), "");
}

// Layout field names reach the SQL only when the table has such a column, and quoted.
TEST_F(LayoutListTest, LayoutFieldsAreCheckedAndQuoted)
{
    rows::goods("G1").name("T恤").add();
    struct Case
    {
        QList<GridColumn> layout;
        QStringList fields;
    };
    // In the first layout just one of three columns survives: "name" matches the table's column
    // and comes back spelt "Name", while the field with SQL in it and the unknown one are dropped.
    // The case stays loadable because the remaining list is not empty.
    const Case cases[] = {
        {{{"名称", "name", 120}, {"坏", "Name from zt_Goods;--", 50}, {"无", "NoSuch", 50}},
         {"Name"}},
        {{{"库存", "Stock", 40}, {"价", "price1", 40}}, {"Stock", "price1"}},
        // Nothing shown: the built-in layout stands in.
        {{},
         {"GoodsNO", "Name", "Spec", "Unit", "Class", "Price_detail", "Price_member",
          "Price_wholesale", "Stock", "OrderCount", "Stock_Place", "Status"}},
    };
    for (const Case &c : cases) {
        useOwnLayout("商品目录", c.layout);
        auto list = openList(goodsSpec());
        QStringList fields;
        for (const GridColumn &column : list->GridColumns())
            fields << column.fieldName;
        EXPECT_EQ(fields, c.fields);
        EXPECT_FALSE(list->SelectFields().contains("--"));
        list->ApplyFilter({});
        // Loading the row shows that the field list built from the layout is still valid SQL.
        EXPECT_EQ(list->records()->rowCount(), 1);
    }
}

// The page links of the two rule sets, 45 rows at 20 a page: page shown, whether the move
// loaded, and the states of 首页 上一页 下一页 尾页.
TEST_F(LayoutListTest, PageLinksFollowTheirRules)
{
    for (int i = 1; i <= 45; ++i) {
        // Padding to two digits makes text order equal number order; without it G10 would come
        // before G2.
        rows::goods(QString("G%1").arg(i, 2, 10, QChar('0'))).add();
        rows::customer(QString("C%1").arg(i, 2, 10, QChar('0'))).add();
    }
    enum Move { Next, Previous, First, Last, Filter };
    struct Step
    {
        Move move;
        int page;
        bool loaded;
        const char *buttons;
    };
    // The states depend on the move and not on the page alone. Reaching page 3 with next leaves
    // the last link on ("1101"), while jumping there with last turns it off ("1100"); in the same
    // way, going back to page 1 leaves first on, and the first link itself turns it off.
    const QList<Step> catalogue = {
        {Next, 2, true, "1111"},     {Next, 3, true, "1101"},     {Next, 3, false, "1101"},
        {Previous, 2, true, "1111"}, {Previous, 1, true, "1011"}, {Previous, 1, false, "1011"},
        {Last, 3, true, "1100"},     {First, 1, true, "0011"},    {Filter, 1, true, "0011"},
    };
    // These rules go by the page: page 3 gives "1100" and page 1 gives "0011", however they were
    // reached. The exception is a new filter, which leaves all four links on although page 1 is
    // shown.
    const QList<Step> customerFile = {
        {Next, 2, true, "1111"},     {Next, 3, true, "1100"},     {Next, 3, false, "1100"},
        {Previous, 2, true, "1111"}, {Previous, 1, true, "0011"}, {Previous, 1, false, "0011"},
        {Last, 3, true, "1100"},     {First, 1, true, "0011"},    {Filter, 1, true, "1111"},
    };
    for (const auto &[spec, steps] :
         {std::pair{goodsSpec(), catalogue}, std::pair{customerSpec(), customerFile}}) {
        SCOPED_TRACE(spec.table.toStdString());
        auto list = openList(spec, 20);
        list->ApplyFilter({});
        EXPECT_EQ(list->PageCount(), 3);
        EXPECT_EQ(list->pageText(), "总3页，当前第1页");
        EXPECT_EQ(list->totalText(), "总记录：45条");
        for (const Step &step : steps) {
            // A new spy for each step counts the loads of that step alone. A refused move must not
            // report a loaded page.
            QSignalSpy loads(list.get(), &LayoutList::pageLoaded);
            // ApplyFilter gives no result to compare, so true stands for it here; the other moves
            // overwrite the value.
            bool loaded = true;
            switch (step.move) {
            case Next:
                loaded = list->nextPage();
                break;
            case Previous:
                loaded = list->previousPage();
                break;
            case First:
                loaded = list->firstPage();
                break;
            case Last:
                loaded = list->lastPage();
                break;
            case Filter:
                list->ApplyFilter({});
                break;
            }
            SCOPED_TRACE(step.move);
            EXPECT_EQ(list->CurrentPage(), step.page);
            EXPECT_EQ(loaded, step.loaded);
            EXPECT_EQ(loads.size(), step.loaded ? 1 : 0);
            EXPECT_EQ(buttons(*list), step.buttons);
            // 45 rows at 20 a page are 20, 20 and 5. The row count also holds after a refused
            // move, because the old page stays in place.
            EXPECT_EQ(list->records()->rowCount(), list->CurrentPage() == 3 ? 5 : 20);
        }
    }
}

TEST_F(LayoutListTest, PagesRunInKeyOrderAndRowsSharingAKeyAppearOnce)
{
    // Seven goods numbered K1 between G1 and G2 across every page edge.
    rows::goods("G1").add();
    for (int i = 0; i < 7; ++i)
        rows::goods("K1").name(QString("K1-%1").arg(i)).add();
    rows::goods("A0").add();
    rows::goods("Z9").add();
    // Ten goods at three a page make four pages: A0 G1 K1, then K1 three times, K1 three times
    // again, and Z9. The K1 rows cross two page edges and also end exactly at one.
    auto list = openList(goodsSpec(), 3);
    list->ApplyFilter({});
    ASSERT_EQ(list->PageCount(), 4);
    QStringList seen;
    QStringList numbers;
    for (int page = 1; page <= 4; ++page) {
        if (page > 1)
            ASSERT_TRUE(list->nextPage());
        seen += hidden(*list, "RecID");
        numbers += hidden(*list, "GoodsNO");
    }
    EXPECT_EQ(seen.size(), 10);
    // Ten values collected and ten different ones together mean that no row was repeated and none
    // was left out.
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 10);
    EXPECT_EQ(numbers, (QStringList{"A0", "G1", "K1", "K1", "K1", "K1", "K1", "K1", "K1", "Z9"}));
    // Row 0 of page 4 follows three full pages, so its position is 3 * 3 + 1 = 10.
    EXPECT_EQ(list->positionText(0), "当前第：10条");

    // 全部: every row in the list's own order; the page count stays, the page is 1.
    list->showAll();
    EXPECT_EQ(hidden(*list, "GoodsNO").size(), 10);
    EXPECT_EQ(hidden(*list, "GoodsNO").first(), "A0");
    EXPECT_EQ(list->pageText(), "总4页，当前第1页");

    rows::customer("old").add();
    rows::customer("new").add();
    auto customers = openList(customerSpec(), 1);
    customers->ApplyFilter({});
    // With one row a page, the first page must hold the customer added last.
    EXPECT_EQ(hidden(*customers, "customerID"), QStringList{"new"});
    customers->showAll();
    EXPECT_EQ(hidden(*customers, "customerID"), (QStringList{"new", "old"}));
}

TEST_F(LayoutListTest, AnEmptyFilterHasNoPageToGoTo)
{
    auto list = openList(goodsSpec());
    list->ApplyFilter({});
    EXPECT_EQ(list->totalText(), "总记录：0条");
    EXPECT_EQ(list->pageText(), "总0页，当前第1页");
    EXPECT_TRUE(list->isEmpty());
    EXPECT_FALSE(list->lastPage());
    // Without rows the last page is number 0, so lastPage loads nothing but leaves the current
    // page at 0, and the links look as they do on a last page.
    EXPECT_EQ(list->CurrentPage(), 0);
    EXPECT_EQ(buttons(*list), "1100");
}

// A title click sorts descending first, then ascending; numeric columns by value with a
// tolerance, the first column and the others as text without regard to the case of A to Z.
TEST_F(LayoutListTest, TitleSortOrdersTheLoadedRows)
{
    useOwnLayout("商品目录", {{"编号", "GoodsNO", 60},
                              {"库存", "Stock", 60},
                              {"名称", "Name", 60},
                              {"价", "Price1", 60}});
    rows::goods("9").name("b").stock(20).set("price1", 12.5).add();
    rows::goods("10").name("B2").stock(100).set("price1", 12.3).add();
    rows::goods("8").name("a").stock(20.00001).set("price1", 12.50001).add();
    auto list = openList(goodsSpec());
    list->ApplyFilter({});
    // Before any click the goods stand in key order, and the key is text: "10" comes before "8".
    // Row 2 is therefore goods 9, the one ticked next.
    ASSERT_EQ(cells(*list, 0), (QStringList{"10", "8", "9"}));
    list->records()->setTicked(2, true); // goods 9

    struct Click
    {
        int column;
        bool ascending;
        QStringList numbers;
    };
    // All clicks act on one list, so equal values keep the order the click before left behind. In
    // the last case the rows start as 10, 9, 8; 9 and 8 count as equal in price and stay in that
    // order, although 12.50001 is the larger number.
    const Click clicks[] = {
        {1, false, {"10", "8", "9"}}, // 100 first; 20 and 20.00001 are equal and keep order
        {1, true, {"8", "9", "10"}},
        {1, false, {"10", "8", "9"}},
        {0, false, {"9", "8", "10"}}, // as text: "9" > "8" > "10"
        {0, true, {"10", "8", "9"}},
        {2, false, {"10", "9", "8"}}, // B2 > b > a without regard to case
        {3, false, {"9", "8", "10"}}, // 12.5 and 12.50001 equal, above 12.3
    };
    for (const Click &click : clicks) {
        list->ColumnClick(click.column);
        SCOPED_TRACE(click.column);
        EXPECT_EQ(list->SortColumn(), click.column);
        EXPECT_EQ(list->SortAscending(), click.ascending ? 1 : 0);
        // Columns 0 and 2 are compared as text because their fields are not among the numeric
        // ones; Stock and Price1 are in that list.
        EXPECT_EQ(list->SortAsText(), click.column == 0 || click.column == 2);
        EXPECT_EQ(cells(*list, 0), click.numbers);
        EXPECT_EQ(list->horizontalHeader()->sortIndicatorSection(), click.column);
        EXPECT_EQ(list->horizontalHeader()->sortIndicatorOrder(),
                  click.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // The tick went with its row.
    EXPECT_EQ(list->records()->tickedRows(), QList<int>{int(cells(*list, 0).indexOf("9"))});
    // The next load brings back the key order; the title keeps its mark.
    list->LoadPage();
    EXPECT_EQ(cells(*list, 0), (QStringList{"10", "8", "9"}));
    EXPECT_TRUE(list->horizontalHeader()->isSortIndicatorShown());
}

TEST_F(LayoutListTest, RowColoursComeFromTheRuleThenTicksAndSelection)
{
    rows::goods("G1").marked().add();
    rows::goods("G2").add();
    rows::goods("G3").marked().add();
    auto list = openList(goodsSpec());
    list->setColourRule([](const LayoutList &l, int row) {
        // Colours left unset mean that the rule has nothing to say about the row, and the
        // comparisons with an empty LayoutRowColours below rely on that.
        LayoutRowColours colours;
        if (l.hiddenValue(row, "flag") == "1")
            colours = {Qt::white, Qt::black};
        return colours;
    });
    list->ApplyFilter({});
    // The load itself selects the first row; the first colour check depends on it.
    ASSERT_EQ(list->firstSelectedRow(), 0);
    const QColor yellow(Qt::yellow);
    // The selection replaces only the second colour with yellow; the first stays the white from
    // the rule.
    EXPECT_EQ(list->rowColours(0), (LayoutRowColours{Qt::white, yellow})) << "selected";
    EXPECT_EQ(list->rowColours(1), LayoutRowColours{});
    EXPECT_EQ(list->rowColours(2), (LayoutRowColours{Qt::white, Qt::black}));
    list->records()->setTicked(1, true);
    list->records()->setTicked(2, true);
    // An unmarked row that is ticked gets yellow as its second colour, while the first stays
    // unset.
    EXPECT_EQ(list->rowColours(1), (LayoutRowColours{QColor(), yellow}));
    EXPECT_EQ(list->rowColours(2), (LayoutRowColours{Qt::white, yellow}));
    // The rule reads the hidden value when the colours are asked for, so the change takes effect
    // without a reload. The selection has to go too, or the row would still show yellow.
    list->setHiddenValue(0, "flag", 0);
    list->clearSelection();
    EXPECT_EQ(list->rowColours(0), LayoutRowColours{});
    // The list draws the rows without trouble.
    list->show();
    QApplication::processEvents();
    EXPECT_FALSE(list->grab().isNull());
}

TEST_F(LayoutListTest, SelectionChangesAreReportedWithTheChangedRow)
{
    for (const char *number : {"G1", "G2", "G3"})
        rows::goods(number).add();
    auto list = openList(goodsSpec());
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QSignalSpy moved(list.get(), &LayoutList::selectionMoved);
    list->ApplyFilter({});
    // One load gives one report, for row 0, which the list selects by itself. Each takeFirst below
    // empties the spy again, so the next size counts one change only.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.takeFirst().at(0).toInt(), 0);
    list->selectionModel()->select(list->records()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(moved.size(), 1);
    // The signal carries the row that changed, not the first selected one: row 2 is reported while
    // row 0 is still the first selected.
    EXPECT_EQ(moved.takeFirst().at(0).toInt(), 2);
    EXPECT_EQ(list->firstSelectedRow(), 0);
    list->selectionModel()->select(list->records()->index(0, 0),
                                   QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    ASSERT_EQ(moved.size(), 1);
    // A row that loses its selection is reported as well, as long as another stays selected.
    // Clearing the last one gives no signal.
    EXPECT_EQ(moved.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(list->firstSelectedRow(), 2);
    list->clearSelection();
    EXPECT_TRUE(moved.isEmpty()) << "no row left selected";
    EXPECT_EQ(list->firstSelectedRow(), -1);
}

TEST_F(LayoutListTest, RefreshRowRereadsConfiguredCellsAndOnRequestTheHiddenValues)
{
    // Status is a shown column here and a hidden value of the spec at the same time, so one field
    // can show which of its two copies was read again.
    useOwnLayout("商品目录", {{"名称", "Name", 80}, {"状态", "Status", 60}});
    const qint64 recId = rows::goods("G1").name("旧").status("正常").add();
    auto list = openList(goodsSpec());
    list->ApplyFilter({});
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Name = '新', Status = '停产', flag = 1");

    EXPECT_TRUE(list->RefreshRow(0, recId, false));
    EXPECT_EQ(cells(*list, 0), QStringList{"新"});
    EXPECT_EQ(cells(*list, 1), QStringList{"停产"});
    // With false only the shown cells are read again: the cell already says 停产 while the hidden
    // copy keeps the old 正常.
    EXPECT_EQ(list->hiddenValue(0, "Status"), "正常");
    EXPECT_EQ(list->hiddenValue(0, "flag"), "0");

    EXPECT_TRUE(list->RefreshRow(0, recId, true));
    EXPECT_EQ(list->hiddenValue(0, "Status"), "停产");
    EXPECT_EQ(list->hiddenValue(0, "flag"), "1");

    Db::exec(MainConnStr, "DELETE FROM zt_Goods");
    // The record is gone from the table, so the refresh returns false and leaves the row as it was
    // instead of emptying it.
    EXPECT_FALSE(list->RefreshRow(0, recId, true));
    EXPECT_EQ(cells(*list, 0), QStringList{"新"});
}

TEST_F(LayoutListTest, LayoutSaveKeepsTheShownColumnsWithTheirWidths)
{
    useOwnLayout("商品目录", {{"编号", "GoodsNO", 60}, {"名称", "Name", 80}});
    // Adds a third stored column that is switched off, so that the save has something to leave
    // out.
    Db::insertRow(MainConnStr, "zt_DBGridDetail",
                  {{"Grid", "商品目录"},
                   {"bShow", 0},
                   {"ShowSequence", 2},
                   {"Field_Name", "Spec"},
                   {"nLength", "50"},
                   {"byName", "规格"}});
    auto list = openList(goodsSpec());
    list->setColumnWidth(1, 144);
    // A save writes the columns the list shows, with their present widths, and replaces the stored
    // set: three detail rows become two, and the list's own column record takes the 144 as well.
    list->SaveLayout();
    EXPECT_EQ(LoadGridLayout("商品目录"),
              (QList<GridColumn>{{"编号", "GoodsNO", 60}, {"名称", "Name", 144}}));
    EXPECT_EQ(rows::countRows("zt_DBGridDetail"), 2) << "the unshown column is gone";
    EXPECT_EQ(list->GridColumns().at(1).width, 144);
    auto reopened = openList(goodsSpec());
    EXPECT_EQ(reopened->columnWidth(1), 144);
}

TEST_F(LayoutListTest, TheColumnDialogShowsTheWindowsMessageAfterASave)
{
    auto list = openList(goodsSpec());
    for (const bool confirm : {false, true}) {
        QString table;
        QString grid;
        // ConfigureColumns does not return until the dialog closes, so the button press must be
        // queued before the call; the timer fires inside the dialog's own event loop. A failed
        // ASSERT in here leaves just this lambda, not the test.
        QTimer::singleShot(0, [&] {
            auto *designer = qobject_cast<TForm_GridDesign *>(QApplication::activeModalWidget());
            ASSERT_NE(designer, nullptr);
            table = designer->TableName;
            grid = designer->GridName;
            if (confirm)
                designer->BitBtn1Click();
            else
                designer->BitBtn2Click();
        });
        // The dialog texts are compared once per round, so those of the round before have to go
        // first.
        folder.dialogs().clear();
        EXPECT_EQ(list->ConfigureColumns(), confirm);
        EXPECT_EQ(table, "zt_Goods");
        EXPECT_EQ(grid, "商品目录");
        EXPECT_EQ(folder.dialogs().texts(),
                  confirm ? QStringList{"配置完毕，重新打开该界面后生效！"} : QStringList{});
    }
    // The columns change only when the list is set up again.
    EXPECT_EQ(list->ColumnCount(), 12);
}

TEST_F(LayoutListTest, TheBarShowsCountsPagesAndPositions)
{
    for (int i = 1; i <= 25; ++i)
        rows::customer(QString("C%1").arg(i, 2, 10, QChar('0'))).add();
    auto list = openList(customerSpec(), 10);
    PagedListBar &bar = *list->bar();
    // Gives the links object names in order, which is what findChild below searches by; the fourth
    // name falls on the link to the last page. The bar's members keep their own names, and the
    // member SpeedButton22 is the one that shows all rows.
    bar.nameLinks(
        {"SpeedButton20", "SpeedButton21", "SpeedButton22", "SpeedButton23", "SpeedButton24"});
    list->ApplyFilter({});
    EXPECT_EQ(bar.panelText(0), "总记录：25条");
    EXPECT_EQ(bar.panelText(1), "当前第：1条");
    EXPECT_EQ(bar.Label5->text(), "总3页，当前第1页");

    auto *last = bar.findChild<QToolButton *>("SpeedButton23");
    ASSERT_NE(last, nullptr);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(bar.Label5->text(), "总3页，当前第3页");
    // 25 rows at 10 a page put two full pages before page 3, so its first row is 2 * 10 + 1 = 21,
    // and row 3 below is 24.
    EXPECT_EQ(bar.panelText(1), "当前第：21条");
    EXPECT_FALSE(bar.SpeedButton20->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    EXPECT_TRUE(bar.SpeedButton15->isEnabled());
    list->selectRow(3);
    EXPECT_EQ(bar.panelText(1), "当前第：24条");

    QTest::mouseClick(bar.SpeedButton22, Qt::LeftButton);
    // All 25 rows are loaded at once, yet the label keeps the 3 pages of the filter and goes back
    // to page 1, and the link stays on so that it can be used again.
    EXPECT_EQ(list->records()->rowCount(), 25);
    EXPECT_EQ(bar.Label5->text(), "总3页，当前第1页");
    EXPECT_TRUE(bar.SpeedButton22->isEnabled());
    EXPECT_EQ(bar.panelText(0), "总记录：25条");
}

// The list export: every column (the zero-width ones too), the caller's font, text columns as
// text and numbers as numbers.
TEST_F(LayoutListTest, ExportWritesEveryColumnInTheCallersStyle)
{
    OpenedFiles opened;
    QTemporaryDir dir;
    useOwnLayout("商品目录", {{"编号", "GoodsNO", 60}, {"库存", "Stock", 70}});
    rows::goods("00123").stock(12.5).remark(" 备注\n两行 ").add();
    auto list = openList(goodsSpec());
    list->ApplyFilter({});

    ListExportStyle style;
    style.fontSize = 9;
    style.listWidths = false;
    style.tidyTexts = false;
    // The indexes count the model's columns, hidden ones included: 0 is the shown goods number and
    // 3 the hidden GoodsNO after 编号, 库存 and RecID. Without the text format the zeros of 00123
    // would be at risk.
    style.textColumn = [](int column) { return column == 0 || column == 3; };
    folder.dialogs().answerText(dir.filePath("goods"));
    ExportListViewToExcel(list.get(), style);

    const QString file = dir.filePath("goods.xlsx");
    ASSERT_EQ(opened.paths, QStringList{file});
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"导出到Excel"}) << "no question first";
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(file, "导出资料", &table));
    // The hidden columns come along after the shown ones. Status is a hidden value without a
    // column, so it is not in the sheet.
    EXPECT_EQ(table.columns, (QStringList{"编号", "库存", "RecID", "GoodsNO", "flag"}));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows.first(), (QStringList{"00123", "12.5", "1", "00123", "0"}));
    // Grey centred titles over A1:E1, every cell framed in the caller's font; text columns
    // formatted as text, numbers as numbers.
    using sheetlook::lookOf;
    for (const QString &reference : {"A1", "E1"}) {
        const sheetlook::CellLook title = lookOf(file, reference);
        EXPECT_EQ(title.fill, "FF808080") << reference.toStdString();
        EXPECT_EQ(title.align, "center") << reference.toStdString();
    }
    EXPECT_FALSE(lookOf(file, "F1").found);
    const sheetlook::CellLook number = lookOf(file, "A2");
    EXPECT_EQ(number.numberFormat, 49);
    EXPECT_EQ(number.font, "宋体");
    EXPECT_EQ(number.fontSize, 9);
    EXPECT_TRUE(number.bordered);
    EXPECT_EQ(number.fill, "");
    EXPECT_EQ(lookOf(file, "B2").numberFormat, 0);
    // The pattern allows no type attribute in the cell, so a stock written as text would not
    // match.
    EXPECT_TRUE(QRegularExpression(R"(<c r="B2" s="\d+"><v>12.5</v></c>)")
                    .match(QString::fromUtf8(sheetlook::zipPart(file, "xl/worksheets/sheet1.xml")))
                    .hasMatch())
        << "the stock is a number";

    // A file that cannot be written is reported.
    folder.dialogs().clear();
    // These folders do not exist, so the write must fail. The two dialogs are then the file choice
    // and the report.
    folder.dialogs().answerText(dir.filePath("no/such/folder/goods.xlsx"));
    ExportListViewToExcel(list.get(), style);
    ASSERT_EQ(folder.dialogs().texts().size(), 2);
    EXPECT_TRUE(folder.dialogs().texts().at(1).startsWith("导出到Excel文件出错，文件没有写成！"));
}

} // namespace

// A filter whose count takes long shows page 1 first; the count and the page label follow from
// the background, and a page link made before waits for it.
TEST_F(LayoutListTest, PageOneComesBeforeALongCount)
{
    // One statement adds 30000 customers, and each third one gets a name with 王, which makes 10000
    // matches. Filling them in one by one would take far longer.
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
             "INSERT INTO zt_Customer (customerID, Name) "
             "SELECT 'c' || x, CASE WHEN x % 3 = 0 THEN '王' || x ELSE '李' || x END FROM n");
    const BoundSql condition = ContainsAnyCondition({"Name", "Tel"}, "王");
    auto list = openList(customerSpec());
    PagedListBar &bar = *list->bar();
    QSignalSpy counted(list.get(), &LayoutList::filterCounted);
    list->ApplyFilter(condition);
    EXPECT_EQ(list->records()->rowCount(), 30);
    EXPECT_EQ(hidden(*list, "customerID").first(), "c30000");
    // The page is there while the total still shows a placeholder; the number comes only after the
    // wait below has let the event loop run.
    EXPECT_EQ(list->totalText(), "总记录：…条");
    ASSERT_TRUE(counted.wait(10000));
    EXPECT_EQ(counted.first().first().toInt(), 10000);
    EXPECT_EQ(list->totalText(), "总记录：10000条");
    EXPECT_EQ(bar.panelText(0), "总记录：10000条");
    // 10000 rows at 30 a page are 333 full pages and one of 10 rows, so 334 pages.
    EXPECT_EQ(bar.Label5->text(), "总334页，当前第1页");

    list->ApplyFilter(condition);
    // The last page has no number until the count is known, so this call made right after the
    // filter has to wait for it and then land on page 334.
    EXPECT_TRUE(list->lastPage());
    EXPECT_EQ(list->CurrentPage(), 334);
    EXPECT_EQ(list->records()->rowCount(), 10);
    EXPECT_EQ(list->RecordCount(), 10000);

    // A filter whose page 1 is not full is counted by that page at once.
    counted.clear();
    // Six matches do not fill a page of 30, so the total is known from page 1 and the signal comes
    // before ApplyFilter returns; no wait is needed.
    list->ApplyFilter(ContainsAnyCondition({"Name"}, "王300"));
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(list->RecordCount(), 6); // 王300, 王3000 to 王3009 and 王30000 by threes
}

namespace {

// Customers c1 (oldest) to c`count` (newest).
void addManyCustomers(int count)
{
    // The rows go in by rising number, so a higher number means a later record, and the descending
    // customer list starts with the highest. The recursion begins with row 1 before it tests the
    // limit, so even a count of 0 adds one customer.
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
             "INSERT INTO zt_Customer (customerID, Name) SELECT 'c' || x, '客户' || x FROM n",
             {count});
}

} // namespace

// The page size the settings keep, however large: 10000 pages a list of more rows by 10000. A
// screenful shows at once and the rest of the page follows while the window is idle, each row
// once and in order.
TEST_F(LayoutListTest, PagesByTheStoredPageSizeHoweverLarge)
{
    addManyCustomers(10050);
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET nPageSize = 10000");
    // The list takes its default page size from these settings in memory, so they have to be read
    // again after the update. The list is built by hand here because openList would set a page
    // size of its own.
    BaseSettings = BaseSettingsOf(ReadBaseInfo());
    auto list = std::make_unique<LayoutList>(customerSpec());
    list->SetupColumns();
    EXPECT_EQ(list->pageSize(), 10000);

    list->ApplyFilter({});
    // Just the first part has been read at this point, while the total and the page count already
    // cover all 10050 rows.
    EXPECT_EQ(list->records()->rowCount(), PartFiller::FirstPart);
    EXPECT_TRUE(list->isFilling());
    EXPECT_EQ(list->RecordCount(), 10050);
    EXPECT_EQ(list->PageCount(), 2);
    EXPECT_EQ(list->pageText(), "总2页，当前第1页");
    // The remaining parts are read from the event loop, so the test has to keep it running until
    // the list says that it is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isFilling(); }, 30000));
    const QStringList ids = hidden(*list, "customerID");
    ASSERT_EQ(ids.size(), 10000);
    // Checks each position, so a row missing, doubled or out of place where two parts meet is
    // found. Row 0 is c10050 and row 9999 is c51, which is why the next page starts with c50.
    for (int row = 0; row < ids.size(); ++row)
        ASSERT_EQ(ids.at(row), QString("c%1").arg(10050 - row)) << row;
    EXPECT_EQ(list->RecordCount(), 10050) << "the parts are no rows the window added";
    EXPECT_EQ(list->bar()->panelText(0), "总记录：10050条");
    EXPECT_EQ(list->positionText(9999), "当前第：10000条");

    ASSERT_TRUE(list->nextPage());
    // The second page has just 50 rows and fits into the first part, so nothing is left to follow.
    EXPECT_FALSE(list->isFilling());
    EXPECT_EQ(hidden(*list, "customerID").first(), "c50");
    EXPECT_EQ(list->records()->rowCount(), 50);
    EXPECT_EQ(list->pageText(), "总2页，当前第2页");
    EXPECT_EQ(list->positionText(0), "当前第：10001条");
}

// A page size far above the rows lists what there is, on one page, with nothing set aside for
// the rows that do not exist. What acts on every row (全选, a title sort, an export) and a row
// the window takes out read the rest of the page first.
TEST_F(LayoutListTest, APageSizeFarAboveTheRowsListsWhatThereIs)
{
    addManyCustomers(5000);
    auto list = openList(customerSpec(), 1000000);
    // Measured after the list is set up and before it loads, so the difference below is what the
    // rows cost.
    const qint64 heapBefore = HeapInUseBytes();
    list->ApplyFilter({});
    EXPECT_EQ(list->records()->rowCount(), PartFiller::FirstPart);
    EXPECT_EQ(list->RecordCount(), 5000);
    EXPECT_EQ(list->PageCount(), 1);
    EXPECT_EQ(list->pageText(), "总1页，当前第1页");

    // Ticking all rows cannot wait for the idle time: the rest is read inside this call, and the
    // next line finds the list complete without an event loop turn.
    list->records()->tickAll();
    EXPECT_FALSE(list->isFilling());
    EXPECT_EQ(list->records()->rowCount(), 5000);
    EXPECT_EQ(list->records()->tickedRows().size(), 5000);
    EXPECT_EQ(hidden(*list, "customerID").last(), "c1");
    // A million rows set aside (a row of the list, its tick) would take tens of megabytes.
    EXPECT_LT(HeapInUseBytes() - heapBefore, 16 * 1024 * 1024);

    // A new load starts again with the first part only, which puts the list back into the
    // half-filled state that the next check needs.
    list->LoadPage();
    EXPECT_EQ(list->records()->rowCount(), PartFiller::FirstPart);
    list->ColumnClick(1);
    EXPECT_FALSE(list->isFilling());
    EXPECT_EQ(list->records()->rowCount(), 5000);

    // A row the window takes out goes at once; the rest follows from the last row read.
    list->LoadPage();
    // The first row, c5000, leaves the list but stays in the table. The rest must go on after the
    // last row read: an offset taken from the list, now one row shorter, would bring one customer
    // twice and end with 5000 rows instead of 4999.
    list->removeListRow(0);
    EXPECT_TRUE(list->isFilling());
    EXPECT_EQ(list->records()->rowCount(), PartFiller::FirstPart - 1);
    EXPECT_EQ(list->RecordCount(), 4999);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isFilling(); }, 30000));
    EXPECT_EQ(list->records()->rowCount(), 4999);
    EXPECT_EQ(hidden(*list, "customerID").first(), "c4999");
    EXPECT_EQ(hidden(*list, "customerID").last(), "c1");

    // Reads from the table again, so c5000 is back and the export has all 5000 rows to write
    // although only the first part is loaded when it starts.
    list->LoadPage();
    QTemporaryDir dir;
    OpenedFiles opened;
    folder.dialogs().answerText(dir.filePath("customers"));
    ExportListViewToExcel(list.get());
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("customers.xlsx"), "导出资料", &table));
    EXPECT_EQ(table.rows.size(), 5000);
}
