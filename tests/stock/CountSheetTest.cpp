/*
 * Checks the functions behind the stock counting sheet without opening a window: reading and
 * searching the listing, writing one row back, resetting and zeroing counts, matching a scanned
 * barcode, and writing the workbook. Tests that need goods construct a TestProgramFolder first,
 * add rows through rows::goods, call the function and then read the table again to see what was
 * really stored. A CountSheetSql carries a condition and an order, and the same value can drive a
 * listing or a reset. Counts are compared as text, because "12." and an empty count have to
 * survive exactly as typed.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "stock/CountSheet.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A missing count and an empty one both come back as "", while "0" stays distinct from them.
QString countOf(const QString &goodsNo)
{
    return rows::goodsValue(goodsNo, "StockCheck").toString();
}

// Keeps the order ReadCountSheet returns, so one comparison checks both which goods were found and
// how they are sorted.
QStringList listed(const CountSheetSql &sql)
{
    QStringList numbers;
    for (const CountSheetRow &row : ReadCountSheet(sql))
        numbers.append(row.GoodsNO);
    return numbers;
}

// WriteCountRow finds its goods by RecID, so the tests read the number from the table after adding
// the row.
qint64 recIdOf(const QString &goodsNo)
{
    return rows::goodsValue(goodsNo, "RecID").toLongLong();
}

} // namespace

// A listed goods shows every value as text, numbers in their general form, nothing for a
// missing value; goods are listed by number, or by place when asked.
TEST(CountSheetTest, ListsTheSheetColumnsInTheChosenOrder)
{
    TestProgramFolder folder;
    // Added as B2, A1, C3, an order that matches neither sorting, so insertion order cannot pass
    // for a correct result.
    rows::goods("B2").name("衬衫").spec("L").stock(12).averageCost(35.5).place("A-2")
        .barcode("690").set("StockCheck", "11").add();
    rows::goods("A1").name("裤子").stock(0.25).place("C-1").add();
    rows::goods("C3").place("B-9").add();
    // A real NULL, which has to be listed as empty text and not as "0".
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Price_aver = NULL WHERE GoodsNO = 'A1'");

    const QList<CountSheetRow> sheet = ReadCountSheet({});
    ASSERT_EQ(sheet.size(), 3);
    EXPECT_EQ(sheet[0].GoodsNO, "A1");
    EXPECT_EQ(sheet[0].Stock, "0.25");
    EXPECT_EQ(sheet[0].Price_aver, "");
    const CountSheetRow &shirt = sheet[1];
    EXPECT_EQ(shirt.GoodsNO, "B2");
    EXPECT_EQ(shirt.Name, "衬衫");
    EXPECT_EQ(shirt.Spec, "L");
    EXPECT_EQ(shirt.Stock, "12");
    EXPECT_EQ(shirt.StockCheck, "11");
    EXPECT_EQ(shirt.Stock_Place, "A-2");
    EXPECT_EQ(shirt.Price_aver, "35.5");
    EXPECT_EQ(shirt.RecID, QString::number(recIdOf("B2")));
    EXPECT_EQ(shirt.barCode, "690");

    // The places run A-2, B-9, C-1, which puts B2 first and A1 last.
    EXPECT_EQ(listed({{}, CountSheetOrder::StockPlace}), QStringList({"B2", "C3", "A1"}));
}

// Each search mode looks into its own field; the fuzzy search into all of them. Texts are
// bound, so SQL words and LIKE wildcards are searched for as they stand.
TEST(CountSheetTest, SearchModesFindTheirGoods)
{
    TestProgramFolder folder;
    rows::goods("G-ORDER").name("border衬衫").className("上衣").spec("XL").unit("件").add();
    rows::goods("G2").name("where 100%").className("裤子").spec("M").unit("条")
        .place("货架order").add();
    rows::goods("G3").name("帽子").className("配饰").spec("均码").unit("顶")
        .set("pyCode", "MZ").remark("含100_1").add();

    // Each line holds mode, text and the goods expected, by number. As a wildcard "%" would match
    // all three goods, and "100_" would also match the "100%" of G2; taken literally each finds
    // one. "order" finds "G-ORDER" and "mz" finds "MZ", so the case of these letters does not
    // matter. The fuzzy "order" reaches G2 through its place. Mode -1, a combo box index with
    // nothing chosen, still searches the name, and CountShowAll ignores the text.
    const struct
    {
        int mode;
        QString text;
        QStringList found;
    } cases[] = {
        {CountByGoodsNO, "order", {"G-ORDER"}},
        {CountByName, "border", {"G-ORDER"}},
        {CountByName, "100%", {"G2"}},
        {CountByName, "%", {"G2"}},
        {CountByClass, "裤", {"G2"}},
        {CountBySpec, "码", {"G3"}},
        {CountByUnit, "顶", {"G3"}},
        {CountFuzzy, "order", {"G-ORDER", "G2"}},
        {CountFuzzy, "mz", {"G3"}},
        {CountFuzzy, "100_", {"G3"}},
        {CountFuzzy, "'", {}},
        {-1, "where", {"G2"}},
        {CountShowAll, "anything", {"G-ORDER", "G2", "G3"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(listed({CountSearchCondition(c.mode, c.text)}), c.found)
            << c.mode << " " << c.text.toStdString();
    }
}

TEST(CountSheetTest, TodaysListingTakesTheGoodsIssuedToday)
{
    TestProgramFolder folder; // today is 2012-03-19
    // G2 is one day too old and G3 gets no Chg here, so the condition has to leave out an earlier
    // date as well as an unset one.
    rows::goods("G1").set("Chg", "2012-03-19").add();
    rows::goods("G2").set("Chg", "2012-03-18").add();
    rows::goods("G3").add();
    EXPECT_EQ(listed({IssuedTodayCondition()}), QStringList({"G1"}));
}

// The write-back writes only the cells typed into; what it refuses leaves the goods as it was.
TEST(CountSheetTest, WriteBackStoresTheTypedCellsOrRefuses)
{
    // The three optionals are the cells of the row: std::nullopt stands for a cell not typed into,
    // whose column keeps its value, and an empty string for a cell typed empty. The stored fields
    // are the table's state afterwards, starting from count "3", place "A-1" and cost 8.
    struct Case
    {
        const char *name;
        std::optional<QString> count;
        std::optional<QString> place;
        std::optional<QString> cost;
        CountRowWrite result;
        QString storedCount;
        QString storedPlace;
        double storedCost;
    };
    // A refused row is not written in part: "count hyphen" brings a valid place and cost, "cost
    // letters" a valid count and place, and still 3, A-1 and 8 remain. A hyphen means "keep" for
    // the cost only. An empty cost becomes 0, an empty count stays empty. "12." is stored with its
    // point, whereas ten digits are refused although they form a number.
    const QList<Case> cases = {
        {"count only", "12", {}, {}, CountRowWrite::Written, "12", "A-1", 8},
        {"all three", "7", "B-2", "9.5", CountRowWrite::Written, "7", "B-2", 9.5},
        {"cost hyphen keeps the cost", "5", "", "-", CountRowWrite::Written, "5", "", 8},
        {"empty cost is 0", {}, {}, "", CountRowWrite::Written, "3", "A-1", 0},
        {"empty count", "", {}, {}, CountRowWrite::Written, "", "A-1", 8},
        {"count ending in a point", "12.", {}, {}, CountRowWrite::Written, "12.", "A-1", 8},
        {"negative count", "-2", {}, {}, CountRowWrite::Written, "-2", "A-1", 8},
        {"nothing typed", {}, {}, {}, CountRowWrite::Written, "3", "A-1", 8},
        {"count hyphen", "-", "B-2", "9", CountRowWrite::CountNotNumeric, "3", "A-1", 8},
        {"count letters", "abc", {}, {}, CountRowWrite::CountNotNumeric, "3", "A-1", 8},
        {"count of ten digits", "1234567890", {}, {}, CountRowWrite::CountNotNumeric, "3",
         "A-1", 8},
        {"count of two points", "1.2.3", {}, {}, CountRowWrite::CountNotNumeric, "3", "A-1", 8},
        {"cost letters", "9", "B-2", "abc", CountRowWrite::CostNotNumeric, "3", "A-1", 8},
        {"cost beginning with a point", {}, {}, ".5", CountRowWrite::CostNotNumeric, "3",
         "A-1", 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no case starts from what the one before it wrote.
        TestProgramFolder folder;
        rows::goods("G1").averageCost(8).place("A-1").set("StockCheck", "3").add();
        const CountRowWrite result = WriteCountRow(
            {QString::number(recIdOf("G1")), c.count, c.place, c.cost});
        EXPECT_EQ(result, c.result);
        // All three columns are read in each case, so a write to a cell nobody typed into fails
        // just like a missing write.
        EXPECT_EQ(countOf("G1"), c.storedCount);
        EXPECT_EQ(rows::goodsValue("G1", "Stock_Place").toString(), c.storedPlace);
        EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Price_aver").toDouble(), c.storedCost);
    }
}

TEST(CountSheetTest, WriteBackMessagesAndTheEmptyRow)
{
    TestProgramFolder folder;
    // The count "5" is valid, so only the empty RecID can be the cause of the refusal.
    EXPECT_EQ(WriteCountRow({QString(), QStringLiteral("5"), {}, {}}), CountRowWrite::NoRecID);
    EXPECT_EQ(CountRowWriteMessage(CountRowWrite::CountNotNumeric), "库存量必须为数字！");
    EXPECT_EQ(CountRowWriteMessage(CountRowWrite::CostNotNumeric), "价格必须为数字！");
    EXPECT_EQ(CountRowWriteMessage(CountRowWrite::Written), "");
}

// Initialising empties the counts of exactly the listed goods, whatever the search text held;
// zeroing sets every goods to "0".
TEST(CountSheetTest, ResetTakesTheListingAndZeroTakesAll)
{
    TestProgramFolder folder;
    rows::goods("G1").name("border衬衫").set("StockCheck", "4").add();
    rows::goods("G2").name("order where").set("StockCheck", "5").add();
    rows::goods("G3").name("帽子").set("StockCheck", "6").add();

    ResetCountColumn({CountSearchCondition(CountByName, "border")});
    // Each entry is number=count, so the goods that must stay untouched are checked in the same
    // comparison. "order where" lacks the "b" of "border" and keeps its 5.
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=", "G2=5", "G3=6"}));
    ResetCountColumn({CountSearchCondition(CountFuzzy, "order where")});
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=", "G2=", "G3=6"}));

    ZeroCountColumn();
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=0", "G2=0", "G3=0"}));
    // A default CountSheetSql has no condition, so this reset covers the whole table.
    ResetCountColumn({});
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=", "G2=", "G3="}));
}

TEST(CountSheetTest, ScanFindsTheFirstRowAndCountsWholeNumbers)
{
    // The result is an index from 0. "690 " at index 1 wins over the exact "690" at index 3:
    // trailing blanks are ignored and the first match counts. Case does matter, so "abc" misses
    // "ABC".
    const QStringList barcodes = {"", "690 ", "691", "690", "ABC"};
    EXPECT_EQ(FindScannedRow(barcodes, "690"), 1);
    EXPECT_EQ(FindScannedRow(barcodes, "691"), 2);
    EXPECT_EQ(FindScannedRow(barcodes, "abc"), -1);
    EXPECT_EQ(FindScannedRow(barcodes, "692"), -1);

    // An empty count is taken as 0 and becomes "1"; "-1" becomes "0". std::nullopt says the count
    // cannot be raised, which includes "12.", a text the write-back does accept.
    const struct
    {
        QString count;
        std::optional<QString> next;
    } cases[] = {
        {"", "1"}, {"3", "4"}, {"0", "1"}, {"-1", "0"}, {"2.5", std::nullopt},
        {"12.", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountAfterScan(c.count), c.next) << c.count.toStdString();
    EXPECT_TRUE(CountNotWholeMessage("G1", "2.5").contains("G1"));
    EXPECT_TRUE(CountNotWholeMessage("G1", "2.5").contains("2.5"));
}

// The sheet's workbook: the titles centred on grey, goods numbers as text with their blank,
// numbers as numbers, everything in 9-point 宋体 with lines.
TEST(CountSheetTest, WorkbookHoldsTheSheetAsShown)
{
    TestProgramFolder folder;
    const QString path = folder.filePath("sheet.xlsx");
    const QStringList titles = {" 编号", " 名称", " 规格", " 账面库存", " 实际库存", " 仓位",
                                " 成本价"};
    // The leading blanks and the zeros of "007" have to survive writing and reading. The second
    // row has gaps, so empty cells are covered too.
    const QList<QStringList> rowsShown = {{" 007", "衬衫", "L", "12", "", "A-1", "35.5"},
                                          {" G2", "帽子", "", "0", "3", "", ""}};
    int steps = 0;
    QString error;
    ASSERT_TRUE(WriteCountSheetBook(path, titles, rowsShown, [&] { ++steps; }, &error))
        << error.toStdString();
    // One step for each goods row and none for the titles.
    EXPECT_EQ(steps, 2);

    EXPECT_EQ(Sheet::sheetNames(path), QStringList({"导出资料"}));
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(path, "导出资料", &table));
    EXPECT_EQ(table.columns, titles);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.rows[0], QStringList({" 007", "衬衫", "L", "12", "", "A-1", "35.5"}));
    EXPECT_EQ(table.rows[1], QStringList({" G2", "帽子", "", "0", "3", "", ""}));

    const sheetlook::CellLook title = sheetlook::lookOf(path, "C1");
    EXPECT_EQ(title.align, "center");
    EXPECT_EQ(title.fill, "FF808080");
    // 49 is the built-in text format of xlsx workbooks; with it a goods number keeps its leading
    // zeros.
    EXPECT_EQ(sheetlook::lookOf(path, "A2").numberFormat, 49);
    EXPECT_NE(sheetlook::lookOf(path, "D2").numberFormat, 49);
    // Counts and costs are numbers, the rest text.
    const QString cells = QString::fromUtf8(sheetlook::zipPart(path, "xl/worksheets/sheet1.xml"));
    // Looks only at the opening tag of the cell, with r as its first attribute. Text cells carry a
    // t attribute there; a cell without one is read as a number.
    const auto isText = [&cells](const char *reference) {
        const QRegularExpression cell(QStringLiteral("<c r=\"%1\"[^>]*>").arg(reference));
        return cell.match(cells).captured(0).contains(QStringLiteral("t=\""));
    };
    EXPECT_FALSE(isText("D2"));
    EXPECT_FALSE(isText("G2"));
    // E3 and not E2, because the first goods has no count and only the second row holds a number
    // in this column.
    EXPECT_FALSE(isText("E3"));
    EXPECT_TRUE(isText("A2"));
    EXPECT_TRUE(isText("F2"));
    // G3 has no value and must carry the font and the lines all the same.
    for (const char *reference : {"A1", "G1", "B2", "G3"}) {
        const sheetlook::CellLook look = sheetlook::lookOf(path, reference);
        EXPECT_EQ(look.font, "宋体") << reference;
        EXPECT_EQ(look.fontSize, 9) << reference;
        EXPECT_TRUE(look.bordered) << reference;
    }
}
