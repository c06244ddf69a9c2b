#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/ExportGridToExcel.h"
#include "ui/GridLayout.h"
#include "ui/PagedList.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

const QString LayoutName = QStringLiteral("测试列表");

class RecordGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto &[pos, field, caption, width] :
             {std::tuple{0, "customerID", "网名", 100}, std::tuple{1, "Name", "姓名", 60},
              std::tuple{2, "Tel", "电话", 90}}) {
            Db::insertRow(InitConnStr, "defaultGrid",
                          {{"GridType", LayoutName},
                           {"Pos", pos},
                           {"FieldName", field},
                           {"FieldCaption", caption},
                           {"nWidth", width}});
        }
        rows::customer("zhang").name("张三").set("Tel", "0571-1").set("blacklist", 1).add();
        rows::customer("li").name("李四").set("Tel", "021-2").add();
        rows::customer("Bob").name("bob").points(12.5).add();
    }

    static QStringList customerFields() { return Db::columnNames(MainConnStr, "zt_Customer"); }

    static Db::Rows customers()
    {
        return Db::select(MainConnStr, "select * from zt_Customer order by RecID");
    }

    // The grid as a list window builds it: columns of the layout, then the rows.
    static std::unique_ptr<RecordGrid> openGrid()
    {
        auto grid = std::make_unique<RecordGrid>();
        grid->useLayout(LayoutName, customerFields());
        grid->setRows(customers());
        return grid;
    }

    static QStringList titles(const RecordGrid &grid)
    {
        QStringList result;
        for (const RecordColumn &column : grid.records()->columns())
            result.append(column.title);
        return result;
    }

    static QStringList shownIds(const RecordGrid &grid)
    {
        QStringList ids;
        for (int row = 0; row < grid.records()->rowCount(); ++row)
            ids.append(grid.records()->value(row, "customerID").toString());
        return ids;
    }

    TestProgramFolder folder;
};

} // namespace

TEST_F(RecordGridTest, ColumnsFollowTheUserLayoutElseTheBuiltInOne)
{
    auto builtIn = openGrid();
    EXPECT_EQ(builtIn->layoutName(), LayoutName);
    EXPECT_EQ(titles(*builtIn), (QStringList{"网名", "姓名", "电话"}));
    // The shipped widths (100 and 90), the nickname and the phone widened to their samples.
    const QList<GridColumn> shipped = LoadBuiltInGridLayout(LayoutName);
    EXPECT_EQ(builtIn->columnWidth(0), shipped.at(0).width);
    EXPECT_GT(shipped.at(0).width, 100);
    EXPECT_EQ(builtIn->columnWidth(1), 60);
    EXPECT_EQ(builtIn->columnWidth(2), shipped.at(2).width);
    EXPECT_GT(shipped.at(2).width, 90);
    EXPECT_EQ(builtIn->records()->text(0, 2), "0571-1");

    SaveGridLayout(LayoutName, {{"积分", "score", 45}, {"网名", "customerID", 120}});
    auto own = openGrid();
    EXPECT_EQ(titles(*own), (QStringList{"积分", "网名"}));
    EXPECT_EQ(own->columnWidth(0), 45);
    EXPECT_EQ(own->records()->text(2, 0), "12.5");

    // Switched off, the built-in layout is back.
    Db::exec(MainConnStr, "update zt_DBGridSet set Custom=0 where GridName=?", {LayoutName});
    EXPECT_EQ(titles(*openGrid()), (QStringList{"网名", "姓名", "电话"}));

    // A name without any layout shows no column.
    RecordGrid none;
    none.useLayout("无此列表", customerFields());
    EXPECT_EQ(none.records()->columnCount(), 0);
}

TEST_F(RecordGridTest, WidthsSavedBackComeBackOnReopening)
{
    {
        auto grid = openGrid();
        grid->setColumnWidth(1, 144);
        // A column dragged to the front is stored there.
        grid->horizontalHeader()->setSectionsMovable(true);
        grid->horizontalHeader()->moveSection(2, 0);
        grid->saveLayout();
    }
    EXPECT_EQ(Db::scalar(MainConnStr,
                         "select count(*) from zt_DBGridSet where GridName=? and "
                         "Custom=1",
                         {LayoutName})
                  .toInt(),
              1);
    const QList<GridColumn> shipped = LoadBuiltInGridLayout(LayoutName);
    EXPECT_EQ(LoadGridLayout(LayoutName),
              (QList<GridColumn>{{"电话", "Tel", shipped.at(2).width},
                                 {"网名", "customerID", shipped.at(0).width},
                                 {"姓名", "Name", 144}}));
    auto again = openGrid();
    EXPECT_EQ(titles(*again), (QStringList{"电话", "网名", "姓名"}));
    EXPECT_EQ(again->columnWidth(2), 144);
    // The built-in layout stays as shipped.
    EXPECT_EQ(Db::scalar(InitConnStr, "select nWidth from defaultGrid where GridType=? and Pos=1",
                         {LayoutName})
                  .toInt(),
              60);

    // Saving again replaces the user's layout.
    again->setColumnWidth(0, 70);
    again->saveLayout();
    EXPECT_EQ(LoadGridLayout(LayoutName).first(), (GridColumn{"电话", "Tel", 70}));
    EXPECT_EQ(
        Db::scalar(MainConnStr, "select count(*) from zt_DBGridDetail where Grid=?", {LayoutName})
            .toInt(),
        3);
}

TEST_F(RecordGridTest, ALayoutFieldTheRowsLackIsDropped)
{
    SaveGridLayout(LayoutName, {{"无此列", "NoSuchField", 50},
                                {"坏", "Name\" from zt_Shop; --", 50},
                                {"姓名", "NAME", 70},
                                {"电话", "Tel", 90}});
    auto grid = openGrid();
    EXPECT_EQ(titles(*grid), (QStringList{"姓名", "电话"}));
    // The field takes the table's spelling.
    EXPECT_EQ(grid->records()->columns().first().field, "Name");
    EXPECT_EQ(grid->records()->text(0, 0), "张三");

    // Fields of a query that names its columns: only those count.
    PagedList list("zt_Customer", "RecID, customerID,Tel");
    EXPECT_EQ(list.fieldNames(), (QStringList{"RecID", "customerID", "Tel"}));
    RecordGrid narrow;
    narrow.useLayout(LayoutName, list.fieldNames());
    EXPECT_EQ(titles(narrow), QStringList{"电话"});
    EXPECT_EQ(PagedList("zt_Customer", "*").fieldNames(), customerFields());
}

TEST_F(RecordGridTest, TicksAndHiddenValuesFollowTheirRows)
{
    auto grid = openGrid();
    RecordTableModel *model = grid->records();
    model->setTickable(true);
    grid->setRows(customers());
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable);

    // The view ticks through the model's check state.
    EXPECT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->tickedRows(), QList<int>{1});
    model->invertTicks();
    EXPECT_EQ(model->tickedRows(), (QList<int>{0, 2}));
    model->tickAll();
    EXPECT_EQ(model->tickedRows(), (QList<int>{0, 1, 2}));
    model->setTicked(0, false);

    // Fields not shown stay readable by name, as values and as the list's text.
    EXPECT_EQ(model->value(0, "blacklist").toInt(), 1);
    EXPECT_EQ(model->text(2, "score"), "12.5");
    EXPECT_TRUE(model->text(0, "NoSuchField").isEmpty());
    model->setFieldLook("blacklist", RecordColumn::Kind::TrueFalse); // not shown: no effect
    EXPECT_EQ(model->text(0, "blacklist"), "1");

    // Sorting by the shown texts: descending first; ticks, values and selection move along.
    grid->selectRow(1); // li
    QSignalSpy sorted(grid.get(), &RecordGrid::titleSorted);
    grid->setTitleSort(RecordGrid::TitleSort::ByShownText);
    emit grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(shownIds(*grid), (QStringList{"zhang", "li", "Bob"}));
    grid->sortByTitle(0);
    EXPECT_TRUE(grid->sortAscending());
    EXPECT_EQ(shownIds(*grid), (QStringList{"Bob", "li", "zhang"}));
    EXPECT_EQ(model->tickedRows(), (QList<int>{0, 1})); // Bob and li
    EXPECT_EQ(grid->selectedRow(), 1);
    EXPECT_EQ(model->value(0, "score").toDouble(), 12.5);
    ASSERT_EQ(sorted.size(), 1);
    EXPECT_EQ(sorted.first().at(1).toBool(), false);

    // A row read again keeps its tick; a removed row takes its tick along.
    QSqlRecord bob = model->record(0);
    bob.setValue("Name", "Bobby");
    model->setRecord(0, bob);
    EXPECT_EQ(model->text(0, 1), "Bobby");
    EXPECT_TRUE(model->isTicked(0));
    model->removeRecord(0);
    EXPECT_EQ(shownIds(*grid), (QStringList{"li", "zhang"}));
    EXPECT_EQ(model->tickedRows(), QList<int>{0});

    // Loading rows forgets the ticks.
    grid->setRows(customers());
    EXPECT_TRUE(model->tickedRows().isEmpty());
}

TEST_F(RecordGridTest, LoadingMayMarkTheFirstRowWithoutSelectingIt)
{
    auto grid = openGrid();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->selectedRow(), 0);

    RecordGrid list;
    list.setLoadSelectsFirstRow(false);
    list.useLayout(LayoutName, customerFields());
    QSignalSpy moved(&list, &RecordGrid::rowMoved);
    list.setRows(customers());
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(list.selectedRow(), -1);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().at(0).toInt(), 0);
}

TEST_F(RecordGridTest, YesNoColumnsHoldACheckStateAndTheirTextForExport)
{
    RecordGrid grid;
    grid.setColumns({{"网名", "customerID", 80},
                     {"黑名单", "blacklist", 40, QColor(), RecordColumn::Kind::TrueFalse},
                     {"黑名单", "blacklist", 40, QColor(), RecordColumn::Kind::Flag},
                     {"黑名单", "blacklist", 40, QColor(), RecordColumn::Kind::Mark}});
    grid.setRows(customers());
    const RecordTableModel *model = grid.records();
    const auto cell = [&](int row, int column, int role) {
        return model->index(row, column).data(role);
    };
    struct Case
    {
        int column;
        QVariant display, check, text;
    };
    const Case zhang[] = {{1, QVariant(), Qt::Checked, "True"},
                          {2, QVariant(), Qt::Checked, "true"},
                          {3, "√", QVariant(), QVariant()}};
    for (const Case &c : zhang) {
        EXPECT_EQ(cell(0, c.column, Qt::DisplayRole), c.display) << c.column;
        EXPECT_EQ(cell(0, c.column, Qt::CheckStateRole), c.check) << c.column;
        EXPECT_EQ(cell(0, c.column, GridCellTextRole), c.text) << c.column;
    }
    EXPECT_EQ(cell(1, 1, Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(model->text(1, 1), "False");
    // The user cannot tick a yes/no value.
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable);

    // A list with ticks keeps its tick in the first column; a yes/no field there shows text.
    grid.records()->setTickable(true);
    grid.records()->setFieldLook("customerID", RecordColumn::Kind::TrueFalse);
    EXPECT_EQ(cell(0, 0, Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_TRUE(cell(0, 0, Qt::DisplayRole).isValid());

    // A layout that shows a yes/no field the column designer offers shows it as a tick.
    SaveGridLayout(LayoutName, {{"网名", "customerID", 80}, {"黑名单", "blacklist", 50}});
    auto laidOut = openGrid();
    EXPECT_EQ(laidOut->records()->index(0, 1).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_FALSE(laidOut->records()->index(0, 1).data(Qt::DisplayRole).isValid());
}

TEST_F(RecordGridTest, ColumnsAreNeverNarrowerThanTheirTitles)
{
    RecordGrid grid;
    const QString longTitle = "成本(元人民币)重量(克)";
    grid.setColumns({{longTitle, "Name", 20}, {"网名", "customerID", 300}});
    EXPECT_EQ(grid.columnWidth(0), grid.horizontalHeader()->sectionSizeHint(0));
    EXPECT_GT(grid.columnWidth(0),
              grid.horizontalHeader()->fontMetrics().horizontalAdvance(longTitle));
    EXPECT_EQ(grid.columnWidth(1), 300);
}

// The fit makes each column as wide as its widest text as drawn: a text of few wide letters
// beside one of many narrow ones, figures and words alike, and a text of two lines by its
// longer line.
TEST_F(RecordGridTest, AFitShowsTheWidestTextAsDrawnWhole)
{
    RecordGrid grid;
    grid.setColumns({{"编号", "Code", 20}, {"备注", "Remark", 400}});
    grid.resize(900, 300);
    const struct
    {
        const char *code;
        const char *remark;
    } cases[] = {
        {"iiiiiiiiiiiiiiii", "李一二三四五"},
        {"WWWWWWWWWW", "李WWWWWWWWWW"},
        {"1.5", "李iiiiiiiiiiiiiiiiiiii"},
        {"ab\nMMMMMMMMMMMMMM", "二行\n第二行MMMMMMMMMMMMM"},
    };
    QStringList selects;
    for (const auto &c : cases)
        selects << QStringLiteral("select '%1' as Code, '%2' as Remark")
                       .arg(QString::fromUtf8(c.code).replace("\n", "' || char(10) || '"),
                            QString::fromUtf8(c.remark).replace("\n", "' || char(10) || '"));
    grid.setRows(Db::select(MainConnStr, selects.join(" union all ")));
    grid.fitColumnsToRows();
    const int margins =
        2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    for (const auto &c : cases) {
        for (const auto &[column, text] : {std::pair{0, c.code}, std::pair{1, c.remark}}) {
            for (const QString &line : QString::fromUtf8(text).split("\n")) {
                SCOPED_TRACE(line.toStdString());
                EXPECT_LE(grid.fontMetrics().horizontalAdvance(line) + margins,
                          grid.columnWidth(column));
            }
        }
    }
}

// A title click turns a field sort round only when the rows are sorted by that very field: a
// sort by a longer name that begins with it ("Count_sellback" for "Count") is another field's.
TEST(RecordTableModelSortTest, TheNextSortComparesWholeFieldNames)
{
    const struct
    {
        const char *current;
        const char *field;
        const char *next;
    } cases[] = {
        {"", "Count", "Count ASC"},
        {"Count ASC", "Count", "Count DESC"},
        {"Count DESC", "Count", "Count ASC"},
        {"Count_sellback ASC", "Count", "Count ASC"},
        {"Count_sellback DESC", "Count", "Count ASC"},
        {"Count ASC", "Count_sellback", "Count_sellback ASC"},
        {"Stock ASC", "Count", "Count ASC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecordTableModel::nextSortText(c.current, c.field), c.next)
            << c.current << " then " << c.field;

    TestProgramFolder folder;
    const Db::Rows rows = Db::select(
        MainConnStr, "select 3 as \"Count\", 1 as Count_sellback union all select 1, 2 union all "
                     "select 2, 3");
    RecordTableModel model;
    model.setRows(rows);
    const auto counts = [&model] {
        QList<int> values;
        for (int row = 0; row < model.rowCount(); ++row)
            values << model.value(row, "Count").toInt();
        return values;
    };
    model.sortByField("Count_sellback");
    EXPECT_EQ(model.sortText(), "Count_sellback ASC");
    model.sortByField("Count");
    EXPECT_EQ(model.sortText(), "Count ASC");
    EXPECT_EQ(counts(), (QList<int>{1, 2, 3}));
}

// Built-in columns of order numbers, goods numbers and mobiles are wide enough for
// "JY-261213-004", a 13-character goods number and an 11-digit mobile in the program's font;
// other columns and the user's own widths stay as they are.
TEST_F(RecordGridTest, BuiltInWidthsFitNumbersAndMobilesTheUsersOwnWin)
{
    const QFontMetrics metrics(QApplication::font());
    const struct
    {
        const char *grid;
        const char *field;
        const char *sample;
    } cases[] = {
        {"确认订单", "TradeNO", "JY-261213-004"}, {"收款发货", "TradeNO", "JY-261213-004"},
        {"订单查询", "TradeNO", "JY-261213-004"}, {"商品目录", "GoodsNO", "ABC-261213-XL"},
        {"选择商品", "GoodsNO", "ABC-261213-XL"}, {"客户档案", "cellphone", "13812345678"},
        {"选择客户", "cellphone", "13812345678"}, {"确认订单", "phone", "13812345678"},
    };
    for (const auto &c : cases) {
        bool found = false;
        for (const GridColumn &column : LoadBuiltInGridLayout(c.grid)) {
            if (column.fieldName != c.field)
                continue;
            found = true;
            EXPECT_GE(column.width, metrics.horizontalAdvance(c.sample) + 16)
                << c.grid << " " << c.field;
        }
        EXPECT_TRUE(found) << c.grid << " " << c.field;
    }
    // A column of another field keeps its designed width.
    EXPECT_EQ(LoadBuiltInGridLayout(LayoutName).value(1).width, 60);

    SaveGridLayout("商品目录", {{"货品编号", "GoodsNO", 40}});
    EXPECT_EQ(LoadGridLayout("商品目录").value(0).width, 40);
}
