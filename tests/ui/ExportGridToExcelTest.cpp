/*
 * Runs ExportGridToExcel from end to end: a test puts a model behind a QTableView, queues the
 * user's answers, exports, and reads the workbook back as a table, as cell looks and as raw sheet
 * XML. TestProgramFolder supplies the scripted dialogs and OpenedFiles records what the export
 * opens, so both must be there before the call, and the answers must be queued before it as well.
 * The cases cover column order and cell formats, a grid wider than one letter can name, field
 * names that come from a query, the ways out that write no file, and a write that fails.
 */
#include "platform/sheet/SheetReader.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "ui/ExportGridToExcel.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using sheetlook::CellLook;
using sheetlook::lookOf;
using sheetlook::zipPart;

// The value goes in as a QVariant under the display role, so 35.5 stays a number and "00123" stays
// text; building the item from a string would lose that difference. The model that receives the
// item through appendRow or setItem takes ownership of it.
QStandardItem *item(const QVariant &value)
{
    auto *made = new QStandardItem;
    made->setData(value, Qt::DisplayRole);
    return made;
}

} // namespace

TEST(ExportGridToExcelTest, SheetHoldsCaptionsThenRowsInTheGridsLayout)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    const QString path = dir.filePath("出库单");

    QStandardItemModel model(0, 5);
    const QStringList fields{"GoodsNO", "Name", "Price", "PostID", "Price_cost"};
    const QStringList captions{"商品编号", "商品名称", "单价", "运单号", "成本"};
    for (int c = 0; c < 5; ++c) {
        model.setHeaderData(c, Qt::Horizontal, captions.at(c));
        // Without a role the caption is stored as the edit value, which a standard item also
        // returns for display. The field name sits beside it under its own role, so the two do not
        // overwrite each other.
        model.setHeaderData(c, Qt::Horizontal, fields.at(c), GridFieldNameRole);
    }
    // "00123" and "000987654321" would lose their leading zeros if they were written as numbers.
    // The second row adds a null value and an empty string, and both read back as an empty cell.
    model.appendRow({item("00123"), item("蓝色T恤"), item(35.5), item("000987654321"), item(20.0)});
    model.appendRow({item("A-77"), item(QVariant()), item(-0.125), item(""), item(1.0)});
    QTableView grid;
    grid.setModel(&model);
    // Column 4 keeps its caption 成本 in the sheet, but its values 20 and 1 do not reach the file:
    // both rows end in an empty cell.
    grid.setColumnHidden(4, true);
    // The arguments are visual positions, so the logical order becomes 0, 2, 1, 3, 4 and the price
    // lands in sheet column B. The model itself is unchanged, which lets the test tell the grid's
    // order from the model's.
    grid.horizontalHeader()->moveSection(2, 1); // the user dragged 单价 before 商品名称

    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(path);
    ExportGridToExcel(&model, &grid);

    // This has to stop the test when it fails, because the next check takes first() of the dialogs
    // shown, and that needs a list that is not empty.
    ASSERT_EQ(folder.dialogs().texts(),
              (QStringList{"导出需要一些时间，确定导出当前数据吗？", "导出到Excel"}));
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    // The name given had no suffix and the export added one. The wide grid below gives a name that
    // already ends in .xlsx and finds its file under exactly that name.
    const QString file = path + ".xlsx";
    EXPECT_EQ(opened.paths, QStringList{file});
    EXPECT_EQ(grid.currentIndex().row(), 1);

    EXPECT_EQ(Sheet::sheetNames(file), QStringList{"导出资料"});
    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(file, "导出资料", &table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, (QStringList{"商品编号", "单价", "商品名称", "运单号", "成本"}));
    EXPECT_EQ(table.rows, (QList<QStringList>{{"00123", "35.5", "蓝色T恤", "000987654321", ""},
                                              {"A-77", "-0.125", "", "", ""}}));

    const CellLook caption = lookOf(file, "A1");
    EXPECT_EQ(caption.fill, "FF808080");
    EXPECT_EQ(caption.align, "center");
    EXPECT_EQ(caption.font, "宋体");
    EXPECT_EQ(lookOf(file, "A2").numberFormat, 49) << "goods numbers as text (@)";
    EXPECT_EQ(lookOf(file, "D2").numberFormat, 49) << "waybill numbers as text (@)";
    EXPECT_EQ(lookOf(file, "B2").numberFormat, 0);
    EXPECT_EQ(lookOf(file, "B2").fill, "");
    // Hidden columns and empty values still get their framed cells.
    EXPECT_TRUE(lookOf(file, "E3").found);
    EXPECT_TRUE(lookOf(file, "C3").found);
    const QByteArray sheet = zipPart(file, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:E3\"/>")) << sheet.constData();
    // A text cell would carry a type attribute between the style and the value. The pattern leaves
    // no room for one, so it matches just when 35.5 was written as a number.
    EXPECT_TRUE(QRegularExpression(R"(<c r="B2" s="\d+"><v>35.5</v></c>)")
                    .match(QString::fromUtf8(sheet))
                    .hasMatch())
        << "amounts stay numbers";
}

// Column letters must carry over after Z: 26 columns take A to Z and the next 26 take AA to AZ, so
// column 52 is AZ and BA1 must not exist.
TEST(ExportGridToExcelTest, FiftyTwoColumnsHaveTheirCaptionsFromA1ToAZ1)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    QStandardItemModel model(1, 52);
    for (int c = 0; c < 52; ++c) {
        model.setHeaderData(c, Qt::Horizontal, QStringLiteral("列%1").arg(c + 1));
        // Captions count from 1 and values from 0, which is why the column 列52 holds 51 at the
        // end.
        model.setItem(0, c, item(c));
    }
    QTableView grid;
    grid.setModel(&model);
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(dir.filePath("wide.xlsx"));
    // No model is passed here, so captions and rows have to come from the grid's own model.
    ExportGridToExcel(nullptr, &grid);

    const QString file = dir.filePath("wide.xlsx");
    const QByteArray sheet = zipPart(file, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:AZ2\"/>")) << sheet.constData();
    EXPECT_EQ(lookOf(file, "AZ1").fill, "FF808080");
    EXPECT_EQ(lookOf(file, "A1").fill, "FF808080");
    EXPECT_EQ(lookOf(file, "AZ2").fill, "");
    EXPECT_FALSE(lookOf(file, "BA1").found);
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(file, "导出资料", &table));
    EXPECT_EQ(table.columns.last(), "列52");
    EXPECT_EQ(table.text(0, "列52"), "51");
}

// No field name role is set in this test; the names can come just from the SQL aliases behind the
// proxy. GoodsNO becomes a text column although its caption was replaced, while Remark keeps the
// general format although it holds the digits 00456 as text.
TEST(ExportGridToExcelTest, QueryFieldNamesThroughASortingProxyDecideTextColumns)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    {
        // The connection, the query model and the views live in an inner block because
        // removeDatabase below expects nobody to use the connection any more; a query still alive
        // would make Qt warn and would be left invalid.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "export-test");
        db.setDatabaseName(":memory:");
        ASSERT_TRUE(db.open());
        QSqlQueryModel query;
        query.setQuery("select '00123' as GoodsNO, 3 as Count, '00456' as Remark union all "
                       "select '00124', 4, '' order by 1",
                       db);
        query.setHeaderData(0, Qt::Horizontal, "商品编号");
        QSortFilterProxyModel sorted;
        // The query returns 00123 first and the proxy turns that round, so finding 00124 in the
        // first data row shows that the rows were read through the proxy.
        sorted.setSourceModel(&query);
        sorted.sort(0, Qt::DescendingOrder);
        QTableView grid;
        grid.setModel(&sorted);
        folder.dialogs().answer(UserDialogs::Answer::Ok);
        folder.dialogs().answerText(dir.filePath("query.xlsx"));
        ExportGridToExcel(&sorted, &grid);
    }
    QSqlDatabase::removeDatabase("export-test");

    const QString file = dir.filePath("query.xlsx");
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(file, "导出资料", &table));
    EXPECT_EQ(table.columns, (QStringList{"商品编号", "Count", "Remark"}));
    EXPECT_EQ(table.rows, (QList<QStringList>{{"00124", "4", ""}, {"00123", "3", "00456"}}));
    EXPECT_EQ(lookOf(file, "A2").numberFormat, 49);
    EXPECT_EQ(lookOf(file, "C3").numberFormat, 0);
}

TEST(ExportGridToExcelTest, NothingIsWrittenWhenTheUserStopsOrThereAreNoRows)
{
    struct Case
    {
        const char *name;
        bool confirm;
        int rows;
        bool chooseFile;
        // The dialogs expected, in order. The empty list shows just the question although Ok and a
        // file name are both queued, so the rows are checked after the question and before the
        // file choice.
        QStringList shown;
    };
    const QString question = "导出需要一些时间，确定导出当前数据吗？";
    const QList<Case> cases{
        {"cancelled question", false, 2, true, {question}},
        {"empty list", true, 0, true, {question}},
        {"cancelled file choice", true, 2, false, {question, "导出到Excel"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestProgramFolder folder;
        OpenedFiles opened;
        QTemporaryDir dir;
        // The rows hold no items; the number of rows is what these cases depend on.
        QStandardItemModel model(c.rows, 2);
        QTableView grid;
        grid.setModel(&model);
        folder.dialogs().answer(c.confirm ? UserDialogs::Answer::Ok : UserDialogs::Answer::Cancel);
        if (c.chooseFile)
            folder.dialogs().answerText(dir.filePath("x.xlsx"));
        else
            folder.dialogs().answerCancel();
        ExportGridToExcel(&model, &grid);
        EXPECT_EQ(folder.dialogs().texts(), c.shown);
        EXPECT_FALSE(QFile::exists(dir.filePath("x.xlsx")));
        EXPECT_TRUE(opened.paths.isEmpty());
    }
}

TEST(ExportGridToExcelTest, AFileThatCannotBeWrittenIsReported)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, item("x"));
    QTableView grid;
    grid.setModel(&model);
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    // The folder "gone" does not exist inside the temporary directory, so the file cannot be
    // created there.
    folder.dialogs().answerText(dir.filePath("gone/list.xlsx"));
    ExportGridToExcel(&model, &grid);

    // Three dialogs are the question, the file choice and the error report. The report names the
    // file, and nothing is opened afterwards.
    ASSERT_EQ(folder.dialogs().shown().size(), 3);
    EXPECT_TRUE(folder.dialogs().lastText().startsWith("导出到Excel文件出错"))
        << folder.dialogs().lastText().toStdString();
    EXPECT_TRUE(folder.dialogs().lastText().contains("list.xlsx"));
    EXPECT_TRUE(opened.paths.isEmpty());
}
