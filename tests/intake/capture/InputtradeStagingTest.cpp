/*
 * Checks how the rows of an order sheet become staged orders in the local database. A test builds
 * a table and a mapping from fields to column titles, passes both to StageExcelSheet with a start
 * row, and reads the result back from InputTrade_Excel and InputTradeDetail_Excel. Each row gives
 * one header and one line, joined by TradeID. A run either reports how many rows it staged or
 * carries a refusal text, and a refused run leaves both tables as they were. The catalogue and the
 * customer number series are shared state that many expectations rest on.
 */
#include "ExcelOrderFixtures.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "intake/capture/InputtradeStaging.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/SheetWriter.h"
#include "support/HostileCells.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSet>

#include <gtest/gtest.h>

namespace inputtradestaging_test {

class InputtradeStagingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // BaseSettings is global, so values left by another test are cleared before the catalogue
        // is filled.
        BaseSettings = TBaseSettings();
        rows::goods("G1").name("围巾").spec("红").unit("条").add();
        rows::goods("G2").name("茶杯").spec("白").unit("只").add();
    }

    static Sheet::Table table(const QList<QStringList> &rows)
    {
        // The first list holds the titles and the rest are data, so `rows` must not be empty. A
        // list of titles alone gives a table without rows.
        Sheet::Table t;
        t.columns = rows.first();
        t.rows = Sheet::Rows(rows.mid(1));
        return t;
    }

    // Every sheet column of the order sheet mapped to its field, the spec and unit left out.
    static ExcelOrderMapping orderMapping()
    {
        ExcelOrderMapping m;
        m.set(ExcelField::CustomerID, "网名");
        m.set(ExcelField::CustomerName, "姓名");
        m.set(ExcelField::Phone, "电话");
        m.set(ExcelField::Adr, "地址");
        m.set(ExcelField::ShopName, "店铺");
        m.set(ExcelField::GoodsNO, "商品号");
        m.set(ExcelField::GoodsName, "品名");
        m.set(ExcelField::Count, "数量");
        m.set(ExcelField::Price, "单价");
        // The column 备注 goes to the line's remark, not to the customer's, so the header's Remark
        // stays unset with this mapping.
        m.set(ExcelField::LineRemark, "备注");
        return m;
    }

    // Each staged order with its line, oldest first: nickname, then the line's columns.
    static QStringList staged()
    {
        // The inner join leaves out a header that has no line. Tests that must notice such a
        // header also count the headers with stagedOrders().
        return rows::cellTexts(Db::select(
            LocalConnStr,
            "SELECT h.CustomerID, l.GoodsNO, l.GoodsName, l.Spec, l.Unit, l.Price, l.\"Count\", "
            "l.Dis, l.Total, l.Remark FROM InputTrade_Excel h JOIN InputTradeDetail_Excel l "
            "ON l.TradeID = h.TradeID ORDER BY h.RecID"));
    }

    static qint64 stagedOrders() { return Db::scalar(LocalConnStr, "SELECT count(*) FROM InputTrade_Excel").toLongLong(); }
    static qint64 stagedLines()
    {
        return Db::scalar(LocalConnStr, "SELECT count(*) FROM InputTradeDetail_Excel").toLongLong();
    }

    TestProgramFolder folder;
};

class InputtradeStagingFileTest : public InputtradeStagingTest,
                                  public ::testing::WithParamInterface<const char *>
{};

TEST_P(InputtradeStagingFileTest, EveryRowBecomesOneStagedOrderWithOneLine)
{
    // Both parameters run the same expectations: the stored .xls is the default, and "xlsx"
    // replaces it by a workbook written on the spot from the same rows.
    QString path = excelorders::xlsPath();
    if (QString::fromLatin1(GetParam()) == "xlsx") {
        path = folder.filePath("orders.xlsx");
        excelorders::writeXlsx(path);
    }
    Sheet::Table sheet;
    QString error;
    ASSERT_TRUE(Sheet::readTable(path, "订单", &sheet, &error)) << error.toStdString();

    int steps = 0;
    // The callback is called once for each row staged, which is why steps and run.staged agree at
    // 3.
    const ExcelStagingRun run = StageExcelSheet(sheet, orderMapping(), 0, [&] { ++steps; });
    ASSERT_FALSE(run.refusal) << run.refusal->toStdString();
    EXPECT_EQ(run.staged, 3);
    EXPECT_EQ(steps, 3);
    // One buyer in two rows gives two staged orders; a row without a nickname gets a number.
    EXPECT_EQ(staged(), QStringList({"buyerA|G1|围巾|红|条|10.5|2|1|21|急",
                                     "buyerA|G2|茶杯|||3|1|1|3|",
                                     "KH-120319-001|||||1|1|1|1|"}));
    EXPECT_EQ(stagedLines(), 3);
    const QStringList keys = rows::cellTexts(
        Db::select(LocalConnStr, "SELECT TradeID FROM InputTrade_Excel ORDER BY RecID"));
    // The set drops duplicates, so a size of 3 means that each row got a key of its own, even the
    // two rows of the same buyer.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 3);

    const QSqlRecord first = Db::select(LocalConnStr, "SELECT * FROM InputTrade_Excel ORDER BY RecID").first();
    EXPECT_EQ(first.value("CustomerName").toString(), "张三");
    EXPECT_EQ(first.value("phone").toString(), "13900000001");
    EXPECT_EQ(first.value("Adr").toString(), "文一路1号");
    EXPECT_EQ(first.value("ShopName").toString(), "小店");
    EXPECT_EQ(first.value("bInput").toInt(), 0);
    // Fields without a mapped column are stored as NULL, not as empty text.
    EXPECT_TRUE(first.value("QQ").isNull());
    EXPECT_TRUE(first.value("Remark").isNull());
}

INSTANTIATE_TEST_SUITE_P(Workbooks, InputtradeStagingFileTest, ::testing::Values("xls", "xlsx"));

TEST_F(InputtradeStagingTest, GoodsColumnsFillFromTheCatalogueByTheSheetsNumberOnly)
{
    // Two goods share this name, so a search by it is ambiguous and must not pick either number.
    rows::goods("G3").name("同名").add();
    rows::goods("G4").name("同名").add();
    struct Case
    {
        const char *what;
        QStringList cells; // 商品号, 品名, 规格, 单位
        bool specAndUnitMapped;
        const char *expected; // GoodsNO|GoodsName|Spec|Unit
    };
    // A number in the sheet fills what the sheet leaves open, but a mapped column counts as given
    // even when its cell is empty: G1 with 大 and an empty unit keeps the empty unit instead of 条.
    // A name alone yields just the number, and that only if a single goods item bears it.
    const QList<Case> cases = {
        {"number alone", {"G1", "", "", ""}, false, "G1|围巾|红|条"},
        {"unknown number alone", {"G9", "", "", ""}, false, "G9|||"},
        {"number and name", {"G1", "自拟", "", ""}, false, "G1|自拟|红|条"},
        {"number with spec and unit mapped", {"G1", "", "大", ""}, true, "G1|围巾|大|"},
        {"name alone", {"", "茶杯", "", ""}, false, "G2|茶杯||"},
        {"name alone, spec and unit mapped", {"", "茶杯", "大", "个"}, true, "G2|茶杯|大|个"},
        {"name of two goods", {"", "同名", "", ""}, false, "|同名||"},
        {"neither", {"", "", "", ""}, false, "|||"},
    };
    for (const Case &c : cases) {
        // The query below reads all lines, so those of the previous case must go first. The
        // headers may pile up, as they are not read here.
        Db::exec(LocalConnStr, "DELETE FROM InputTradeDetail_Excel");
        ExcelOrderMapping m;
        m.set(ExcelField::CustomerID, "网名");
        m.set(ExcelField::GoodsNO, "商品号");
        m.set(ExcelField::GoodsName, "品名");
        if (c.specAndUnitMapped) {
            m.set(ExcelField::Spec, "规格");
            m.set(ExcelField::Unit, "单位");
        }
        const ExcelStagingRun run = StageExcelSheet(
            table({{"网名", "商品号", "品名", "规格", "单位"}, QStringList{"b"} + c.cells}), m, 0);
        ASSERT_FALSE(run.refusal) << c.what;
        EXPECT_EQ(rows::cellTexts(Db::select(LocalConnStr, "SELECT GoodsNO, GoodsName, Spec, Unit "
                                                           "FROM InputTradeDetail_Excel")),
                  QStringList{c.expected})
            << c.what;
    }
}

TEST_F(InputtradeStagingTest, QuantityAndPriceAreCurrencyValuesAndTheFactorIsOne)
{
    struct Case
    {
        const char *what;
        const char *count;
        const char *price;
        bool countMapped;
        const char *expected; // Price|Count|Dis|Total
    };
    // An unmapped quantity counts as 0, not 1, so its total is 0 as well. The price is rounded to
    // four decimals before it is multiplied: 1.23456 becomes 1.2346 and gives 3 × 1.2346 = 3.7038,
    // whereas the unrounded price would give 3.7037. Blanks around a number are ignored.
    const QList<Case> cases = {
        {"quantity unmapped", "7", "5", false, "5|0|1|0"},
        {"both given", "3", "2.5", true, "2.5|3|1|7.5"},
        {"four decimals", " 3 ", "1.23456", true, "1.2346|3|1|3.7038"},
        {"empty cells", "", "", true, "0|0|1|0"},
    };
    for (const Case &c : cases) {
        Db::exec(LocalConnStr, "DELETE FROM InputTradeDetail_Excel");
        ExcelOrderMapping m;
        m.set(ExcelField::CustomerID, "网名");
        m.set(ExcelField::Price, "单价");
        if (c.countMapped)
            m.set(ExcelField::Count, "数量");
        const ExcelStagingRun run =
            StageExcelSheet(table({{"网名", "数量", "单价"}, {"b", c.count, c.price}}), m, 0);
        ASSERT_FALSE(run.refusal) << c.what;
        EXPECT_EQ(rows::cellTexts(Db::select(LocalConnStr, "SELECT Price, \"Count\", Dis, Total "
                                                           "FROM InputTradeDetail_Excel")),
                  QStringList{c.expected})
            << c.what;
    }
}

// A quantity or price is staged as its cell holds it, a number cell by its number and not by
// the fifteen digits a spreadsheet shows of it, or the run is refused naming record and column.
TEST_F(InputtradeStagingTest, QuantitiesAndPricesAreStagedAsTheSheetHoldsThem)
{
    ExcelOrderMapping m;
    m.set(ExcelField::CustomerID, "网名");
    m.set(ExcelField::Count, "数量");
    m.set(ExcelField::Price, "单价");
    int n = 0;
    for (const hostile::SheetAmount &c : hostile::sheetAmounts()) {
        // Each amount is tried once as the quantity (column 1) and once as the price (column 2).
        for (const int column : {1, 2}) {
            const QString name = column == 1 ? "数量" : "单价";
            SCOPED_TRACE((name + " " + c.describe()).toStdString());
            Db::exec(LocalConnStr, "DELETE FROM InputTradeDetail_Excel");
            const QString path = folder.filePath(QStringLiteral("h%1.xlsx").arg(++n));
            // The other amount stays 1, so the line total must equal the amount under test and
            // shows a loss in the multiplication too.
            QVariantList row = {"b", 1.0, 1.0};
            row[column] = c.cell;
            ASSERT_TRUE(hostile::writeBook(path, "订单", {"网名", "数量", "单价"}, row));
            Sheet::Table sheet;
            ASSERT_TRUE(Sheet::readTable(path, "订单", &sheet));
            const ExcelStagingRun run = StageExcelSheet(sheet, m, 0);
            // An empty `kept` marks an amount that cannot be stored. The refusal must then name
            // record 1 and the column, and end with the reason.
            if (c.kept.isEmpty()) {
                const QString fault = c.faultWords("不是有效的数字");
                ASSERT_TRUE(run.refusal);
                EXPECT_TRUE(run.refusal->startsWith("第1条记录“" + name + "”列的“"))
                    << run.refusal->toStdString();
                EXPECT_TRUE(run.refusal->endsWith("”" + fault + "，没有导入任何记录！"))
                    << run.refusal->toStdString();
                EXPECT_EQ(stagedLines(), 0);
                continue;
            }
            ASSERT_FALSE(run.refusal) << run.refusal->toStdString();
            const QSqlRecord line = Db::select(LocalConnStr, "SELECT Price, \"Count\", Total "
                                                             "FROM InputTradeDetail_Excel")
                                        .value(0);
            // The values are compared exactly, without a tolerance, because the amount has to
            // arrive as the cell holds it.
            EXPECT_EQ(line.value(column == 1 ? "Count" : "Price").toDouble(), c.kept.toDouble());
            EXPECT_EQ(line.value("Total").toDouble(), c.kept.toDouble());
        }
    }

    // Two amounts kept may make a line amount none keeps.
    Db::exec(LocalConnStr, "DELETE FROM InputTradeDetail_Excel");
    // Each amount fits on its own, but 2 × 922337203685477 = 1844674407370954 is beyond the range.
    // The fault lies in the second record, yet the first one is not staged either, so totals are
    // checked before anything is written.
    const ExcelStagingRun run = StageExcelSheet(
        table({{"网名", "数量", "单价"}, {"a", "1", "1"}, {"b", "2", "922337203685477"}}), m, 0);
    ASSERT_TRUE(run.refusal);
    EXPECT_EQ(*run.refusal, "由第2条记录的单价和数量算出的金额（1844674407370954）超出了可记的范围"
                            "（-922337203685477到922337203685477）！没有导入任何记录！");
    EXPECT_EQ(stagedLines(), 0);
}

TEST_F(InputtradeStagingTest, RowsWithoutANicknameGetANewCustomerNumberEach)
{
    const QList<QStringList> sheet = {{"网名", "姓名"}, {"", "甲"}, {"b", "乙"}, {"", "丙"}};
    struct Case
    {
        const char *what;
        bool mapped;
        bool generate;
        QStringList expected;
    };
    // The number series runs on through the cases, as deleting staged orders gives no number back:
    // 001 and 002, then 003 and 004, then 005 to 007. A nickname in the sheet wins over
    // generating, so "b" keeps its own.
    const QList<Case> cases = {
        {"mapped column, empty cells", true, false, {"KH-120319-001", "b", "KH-120319-002"}},
        {"mapped column and generating", true, true, {"KH-120319-003", "b", "KH-120319-004"}},
        {"generating only", false, true, {"KH-120319-005", "KH-120319-006", "KH-120319-007"}},
    };
    for (const Case &c : cases) {
        Db::exec(LocalConnStr, "DELETE FROM InputTrade_Excel");
        ExcelOrderMapping m;
        if (c.mapped)
            m.set(ExcelField::CustomerID, "网名");
        m.set(ExcelField::CustomerName, "姓名");
        m.generateCustomerNo = c.generate;
        ASSERT_FALSE(StageExcelSheet(table(sheet), m, 0).refusal) << c.what;
        EXPECT_EQ(rows::cellTexts(Db::select(LocalConnStr, "SELECT CustomerID FROM "
                                                           "InputTrade_Excel ORDER BY RecID")),
                  c.expected)
            << c.what;
    }
    // Each number is recorded as issued.
    EXPECT_EQ(GetNextDocumentNo("KH", false), "KH-120319-008");
}

TEST_F(InputtradeStagingTest, AFaultyMappingOrCellRefusesTheRunBeforeAnyRowIsStaged)
{
    // The first record is valid and the second is not, so a run that wrote while it checked would
    // leave the first one behind.
    const QList<QStringList> sheet = {{"网名", "数量", "单价", "备注"},
                                      {"a", "1", "2", ""},
                                      {"b", "两个", "12元", ""}};
    struct Case
    {
        const char *what;
        ExcelField field;
        const char *column;
        bool generate;
        const char *message;
    };
    // The wording tells goods fields from customer fields. Cells are checked just for mapped
    // columns: in the quantity case 12元 raises no complaint because the price has no column.
    const QList<Case> cases = {
        {"no nickname source", ExcelField::CustomerID, "", false,
         "“网名/编号”为必填写项目,如果没有,请选择“系统自动生成”！"},
        {"goods box naming no column", ExcelField::Count, "Qty", false,
         "货品“数量”选择的“Qty”不是数据表中的列，请重新选择！"},
        {"customer box naming no column", ExcelField::Remark, "留言", false,
         "客户“备注”选择的“留言”不是数据表中的列，请重新选择！"},
        {"quantity that is no number", ExcelField::Count, "数量", false,
         "第2条记录“数量”列的“两个”不是有效的数字，没有导入任何记录！"},
        {"price that is no number", ExcelField::Price, "单价", true,
         "第2条记录“单价”列的“12元”不是有效的数字，没有导入任何记录！"},
    };
    for (const Case &c : cases) {
        ExcelOrderMapping m;
        m.set(ExcelField::CustomerID, "网名");
        // For the first case this overwrites the nickname column set just above with an empty one,
        // which leaves no source for the nickname.
        m.set(c.field, QString::fromUtf8(c.column));
        m.generateCustomerNo = c.generate;
        const ExcelStagingRun run = StageExcelSheet(table(sheet), m, 0);
        ASSERT_TRUE(run.refusal) << c.what;
        EXPECT_EQ(*run.refusal, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(run.staged, 0) << c.what;
        EXPECT_EQ(stagedOrders(), 0) << c.what;
        EXPECT_EQ(stagedLines(), 0) << c.what;
    }
    // No customer number was used up, not even by the case that generates them, so the checks come
    // before the numbering.
    EXPECT_EQ(GetNextDocumentNo("KH", false), "KH-120319-001");
}

TEST_F(InputtradeStagingTest, ARunStagesTheRowsFromItsStartOnly)
{
    const QList<QStringList> sheet = {{"网名"}, {"a"}, {"b"}, {"c"}};
    ExcelOrderMapping m;
    m.set(ExcelField::CustomerID, "网名");
    // The start counts data rows from 0, so 1 skips "a" and stages "b" and "c". A start equal to
    // the row count, or a sheet without rows, stages nothing and is no error.
    EXPECT_EQ(StageExcelSheet(table(sheet), m, 1).staged, 2);
    EXPECT_EQ(StageExcelSheet(table(sheet), m, 3).staged, 0);
    EXPECT_EQ(StageExcelSheet(table({{"网名"}}), m, 0).staged, 0);
    EXPECT_EQ(rows::cellTexts(Db::select(LocalConnStr, "SELECT CustomerID FROM InputTrade_Excel "
                                                       "ORDER BY RecID")),
              QStringList({"b", "c"}));
}

TEST_F(InputtradeStagingTest, ARowsOrderAndLineAreWrittenTogether)
{
    // The trigger makes the database refuse the line of the second row, after the checks of the
    // sheet have passed.
    Db::exec(LocalConnStr, "CREATE TRIGGER refuse_line BEFORE INSERT ON InputTradeDetail_Excel "
                           "WHEN NEW.GoodsName = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ExcelOrderMapping m;
    m.set(ExcelField::CustomerID, "网名");
    m.set(ExcelField::GoodsName, "品名");
    EXPECT_THROW(StageExcelSheet(table({{"网名", "品名"}, {"a", "好"}, {"b", "boom"}}), m, 0),
                 Db::SqlError);
    // The row before the failure stays, so each row is committed by itself and a failed run is not
    // undone as a whole.
    EXPECT_EQ(staged(), QStringList({"a||好|||0|0|1|0|"}));
    // The joined list would hide a header of "b" left without its line; this count shows that it
    // was withdrawn together with the line.
    EXPECT_EQ(stagedOrders(), 1);
}

TEST_F(InputtradeStagingTest, TheShopColumnIsAddedToAnOlderFile)
{
    // Dropping the column gives the table the shape of an older file, and the assertion makes sure
    // the drop took effect.
    Db::exec(LocalConnStr, "ALTER TABLE InputTrade_Excel DROP COLUMN ShopName");
    ASSERT_FALSE(Db::columnExists(LocalConnStr, "InputTrade_Excel", "ShopName"));
    EnsureExcelStagingShopColumn();
    EXPECT_TRUE(Db::columnExists(LocalConnStr, "InputTrade_Excel", "ShopName"));
    // A second call must find the column and do nothing, since SQLite refuses to add a column that
    // already exists.
    EnsureExcelStagingShopColumn();
    EXPECT_TRUE(Db::columnExists(LocalConnStr, "InputTrade_Excel", "ShopName"));
}

} // namespace inputtradestaging_test
