/*
 * Exercises the checking and posting of stock-out bills and of assemblies against the database of
 * a temporary program folder. Table-driven cases feed bills with one or two changed cells to the
 * check functions and compare message, field and row. The posting tests then go through the full
 * write path and read headers, detail lines, stock and document numbers back with SQL. Goods rows
 * have to be added before a bill is checked, and the shared BaseSettings must hold the wanted
 * switches by then. Two tests plant a failing trigger to prove that a posting is one unit.
 */
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "platform/db/Database.h"
#include "stock/AssemblyPosting.h"
#include "stock/StockOutPosting.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace stockoutpostingtest {

using rows::goodsValue;

// A typed line of goods `goodsNO` (name "<number>名", unit "件").
StockEntryLine line(int row, const QString &goodsNO, const QString &count,
                    const QString &price = QStringLiteral("0"))
{
    // Filled by position, so the order has to follow the fields of StockEntryLine. The two empty
    // strings leave cells blank that a test sets itself when it needs them.
    return {row,   goodsNO,  goodsNO + QStringLiteral("名"), QString(), QStringLiteral("件"), count,
            price, QString()};
}

StockOutBill bill(const QList<StockEntryLine> &lines)
{
    // The date lies more than a year before the day the tests expect on posted bills, so a posting
    // that copied it would be noticed.
    return {QStringLiteral("报损"), QStringLiteral("月底"), QStringLiteral("2011-01-01"), lines};
}

qint64 count(const QString &table)
{
    // Without a filter the count covers the whole table, which is why 0 can stand for "nothing was
    // written".
    return rows::countRows(table);
}

// Starts at the colon because the goods number comes in front of it: "A1" + Short is the full
// message for A1. The line break inside is a bare \r and has to match exactly.
const QString Short = QStringLiteral(":该商品库存不足，出库失败，操作被取消。\r"
                                     "您如果不需要库存限制，可以在系统设置中设置“允许负库存。”");
const QString Missing =
    QStringLiteral(":该商品在货品目录中不存在，出库失败，操作被取消。\r"
                   "您如果不需要库存限制，可以在系统初始化中设置“关闭库存管理。”");

// Fixes the order of the checks: reason, then the cells of the rows, then the catalogue and the
// stock. When a bill has two mistakes, the message tells which check ran first.
TEST(StockOutPostingTest, ChecksRunInOrderAndAddUpTheRowsOfOneGoods)
{
    TestProgramFolder folder;
    rows::goods("A1").stock(4).add();
    rows::goods("B1").stock(2).add();
    rows::bundle("K1").part("A1", 1).add();

    const auto with = [](std::function<void(StockOutBill &)> change) {
        // The third line carries row 5 although it is at index 2, so a check that returned the
        // list position would fail. It is also spelled "a1" and must count towards A1: 3 + 1 = 4,
        // just the stock. B1 asks 2 of 2, so equality passes as well.
        StockOutBill b = bill({line(1, "A1", "3"), line(2, "B1", "2", "1.5"), line(5, "a1", "1")});
        change(b);
        return b;
    };
    using Field = StockBillCheck::Field;
    // In the case of two rows together, A1 asks 3 + 2 = 5 of 4 and the message points at row 1,
    // the first row of that goods, not at row 5 where the change was made. The bundle case runs
    // with negative stock allowed and still fails: that switch lifts the shortage test, not the
    // need for a catalogue entry.
    const struct
    {
        const char *what;
        StockOutBill bill;
        bool negativeStock;
        QString message;
        Field field;
        int row;
    } cases[] = {
        {"passes: A1 and a1 ask 4 of 4", with([](StockOutBill &) {}), false, "", Field::None, 0},
        {"zero and negative quantities pass", with([](StockOutBill &b) {
             // A1 now asks 0 - 9 = -9 of 4, which is no shortage, and neither value counts as an
             // invalid quantity.
             b.lines[0].count = "0";
             b.lines[2].count = "-9";
         }),
         false, "", Field::None, 0},
        {"no reason comes first", with([](StockOutBill &b) {
             // Two mistakes at once: the blank name in row 1 must stay unreported as long as the
             // reason is missing.
             b.reason.clear();
             b.lines[0].name.clear();
         }),
         false, "出库原因不能为空", Field::Reason, 0},
        {"no name", with([](StockOutBill &b) { b.lines[1].name.clear(); }), false,
         "B1:该商品库存名称不允许为空。”", Field::Lines, 2},
        {"empty quantity", with([](StockOutBill &b) { b.lines[1].count.clear(); }), false,
         "B1:无效的数量值。”", Field::Lines, 2},
        {"price that is no number", with([](StockOutBill &b) { b.lines[1].price = "abc"; }), false,
         "B1:无效的单价值。”", Field::Lines, 2},
        {"empty price", with([](StockOutBill &b) { b.lines[2].price.clear(); }), false,
         "a1:无效的单价值。”", Field::Lines, 5},
        {"every row's cells before any stock", with([](StockOutBill &b) {
             // Row 1 asks 9 of 4 and would be short, but the unreadable quantity in row 5 is
             // reported. Checking stock while still reading rows would give the other message.
             b.lines[0].count = "9";
             b.lines[2].count = "x";
         }),
         false, "a1:无效的数量值。”", Field::Lines, 5},
        {"no line", with([](StockOutBill &b) { b.lines.clear(); }), false, "要入库的商品不能为空！",
         Field::Lines, 0},
        {"two rows together exceed the stock",
         with([](StockOutBill &b) { b.lines[2].count = "2"; }), false, "A1" + Short, Field::Lines,
         1},
        {"one row exceeds", with([](StockOutBill &b) { b.lines[1].count = "2.5"; }), false,
         "B1" + Short, Field::Lines, 2},
        {"negative stock allowed", with([](StockOutBill &b) { b.lines[1].count = "200"; }), true,
         "", Field::None, 0},
        {"bundle number", with([](StockOutBill &b) { b.lines[1].goodsNO = "K1"; }), true,
         "K1" + Missing, Field::Lines, 2},
        {"number not in the catalogue", with([](StockOutBill &b) { b.lines[1].goodsNO = "Z9"; }),
         false, "Z9" + Missing, Field::Lines, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is global and outlives a case, so it is assigned every time instead of only
        // where it is true.
        BaseSettings.negativeStock = c.negativeStock;
        const StockBillCheck check = CheckStockOutBill(c.bill);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.field, c.field);
        EXPECT_EQ(check.row, c.row);
    }
}

// Posts the same bill twice, first refused and then accepted, so the second half also shows that
// the refusal left nothing behind: the accepted bill still gets number 001.
TEST(StockOutPostingTest, PostsTheBillItsLinesAndTheStockInOneGo)
{
    TestProgramFolder folder;
    // The place is set on the goods only. The lines built here carry none, so a place found in the
    // detail table was taken from the catalogue.
    rows::goods("A1").stock(4).place("货柜A").add();
    rows::goods("B1").stock(10).add();

    // Two rows of 3 against a stock of 4: refused and nothing written.
    const StockOutBill b =
        bill({line(1, "A1", "3", "2.5"), line(3, "B1", "1"), line(7, "A1", "3")});
    StockBillCheck check;
    // A refusal is no exception: the returned number is empty and the reason is in the check
    // object.
    EXPECT_TRUE(PostStockOutBill(b, &check).isEmpty());
    EXPECT_EQ(check.message, "A1" + Short);
    EXPECT_EQ(count("zt_StockOut"), 0);
    // A row in zt_NO would mean that the refused bill had used up a number.
    EXPECT_EQ(count("zt_NO"), 0);
    EXPECT_DOUBLE_EQ(goodsValue("A1", "Stock").toDouble(), 4);

    // With negative stock allowed both lines post, in row order.
    BaseSettings.negativeStock = true;
    // A1 goes down by 3 + 3 from 4 to -2 and B1 by 1 from 10 to 9. The check object is reused, so
    // a passing run has to replace the earlier message.
    EXPECT_EQ(PostStockOutBill(b, &check), "CKD-120319-001");
    // Stops the test here on failure, since the reads below dereference the first header row and
    // need one to exist.
    ASSERT_TRUE(check.passed()) << qPrintable(check.message);
    EXPECT_DOUBLE_EQ(goodsValue("A1", "Stock").toDouble(), -2);
    EXPECT_DOUBLE_EQ(goodsValue("B1", "Stock").toDouble(), 9);
    EXPECT_EQ(goodsValue("A1", "Chg").toString(), "2012-03-19");

    const QSqlRecord header = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockOut");
    EXPECT_EQ(header.value("BillID").toString(), "CKD-120319-001");
    EXPECT_EQ(header.value("TradeID").toString(), "");
    // Dated the day of posting, whatever the date box held.
    EXPECT_EQ(header.value("Date").toString(), "2012-03-19");
    EXPECT_EQ(header.value("Reason").toString(), "报损");
    EXPECT_EQ(header.value("Remark").toString(), "月底");
    EXPECT_EQ(header.value("Status").toString(), "已审核");
    // RecID order shows the order of insertion. Entry rows 1, 3 and 7 become details 0, 1 and 2,
    // and the two A1 rows stay separate lines instead of being merged.
    const Db::Rows detail =
        Db::select(MainConnStr,
                   "SELECT GoodsNO, \"Count\", Price, Total, Place FROM zt_StockOut_Detail "
                   "WHERE ID = ? ORDER BY RecID",
                   {header.value("ID")});
    ASSERT_EQ(detail.size(), 3);
    EXPECT_EQ(detail[0].value("Place").toString(), "货柜A");
    EXPECT_DOUBLE_EQ(detail[0].value("Price").toDouble(), 2.5);
    // The total is worked out in the posting from count and price: 3 × 2.5 = 7.5.
    EXPECT_DOUBLE_EQ(detail[0].value("Total").toDouble(), 7.5);
    EXPECT_EQ(detail[1].value("GoodsNO").toString(), "B1");
    EXPECT_EQ(detail[2].value("Place").toString(), "货柜A");
    EXPECT_EQ(count("zt_StockChgLog"), 0);
    // With false the number is only looked at and not drawn. It reads 002 because the accepted
    // posting took 001.
    EXPECT_EQ(GetNextDocumentNo("CKD", false), "CKD-120319-002");
}

// The first line is good and the second fails inside the database, so the header, the A1 detail,
// the stock change and the number all have to be undone.
TEST(StockOutPostingTest, AFailingLineLeavesNothingAndUsesNoNumber)
{
    TestProgramFolder folder;
    rows::goods("A1").stock(4).add();
    rows::goods("C3").stock(4).add();
    // In SQLite, RAISE(ABORT) undoes just the statement that fired it and leaves the transaction
    // open. Rows written before it vanish only when the posting itself rolls back.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_c3 BEFORE INSERT ON zt_StockOut_Detail "
                          "WHEN NEW.GoodsNO = 'C3' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    StockBillCheck check;
    // Both goods have enough stock, so the check passes and the error can come only from the
    // insert. It reaches the caller as an exception, not as a check message.
    EXPECT_THROW(PostStockOutBill(bill({line(1, "A1", "2"), line(2, "C3", "1")}), &check),
                 Db::SqlError);
    EXPECT_EQ(count("zt_StockOut"), 0);
    EXPECT_EQ(count("zt_StockOut_Detail"), 0);
    EXPECT_EQ(count("zt_NO"), 0);
    EXPECT_DOUBLE_EQ(goodsValue("A1", "Stock").toDouble(), 4);
}

// ---- assembly

Assembly assembly(const QList<StockEntryLine> &materials, const QList<StockEntryLine> &products)
{
    Assembly a{materials, products};
    // Loops over pointers to the two lists so that the prices are cleared in the returned object;
    // looping over the lists by value would change copies.
    for (QList<StockEntryLine> *group : {&a.materials, &a.products})
        for (StockEntryLine &l : *group)
            l.price.clear(); // the assembly grids have no price
    return a;
}

// Shows where the order differs from a stock-out bill: a material row is checked completely, stock
// included, before the next row is looked at, and products follow after the last material.
TEST(AssemblyPostingTest, ChecksMaterialsRowByRowThenProducts)
{
    TestProgramFolder folder;
    rows::goods("M1").stock(3).add();
    rows::goods("M2").stock(1).add();
    const auto with = [](std::function<void(Assembly &)> change) {
        // M1 asks 2 + 1 = 3 of 3 and M2 1 of 1, so the base case sits exactly on the limit. P1 is
        // not in the catalogue and passes all the same, because products may be new goods.
        Assembly a = assembly({line(1, "M1", "2"), line(2, "M2", "1"), line(4, "M1", "1")},
                              {line(1, "P1", "1")});
        change(a);
        return a;
    };
    using Field = StockBillCheck::Field;
    // When M1 is raised to 2 + 1.5 = 3.5 of 3, row 1 is reported although its own 2 would fit, so
    // the sum over the rows is known at the first one. An unknown material gives the shortage
    // message even with negative stock allowed.
    const struct
    {
        const char *what;
        Assembly assembly;
        bool negativeStock;
        QString message;
        int row;
    } cases[] = {
        {"passes: the quantity equals the stock", with([](Assembly &) {}), false, "", 0},
        {"a row's stock before the next row's name", with([](Assembly &a) {
             // M2 asks 2 of 1 in row 2 while row 4 has no name. The shortage wins, whereas a
             // stock-out bill would report the name first.
             a.materials[1].count = "2";
             a.materials[2].name.clear();
         }),
         false, "M2" + Short, 2},
        {"rows of one goods add up", with([](Assembly &a) { a.materials[2].count = "1.5"; }), false,
         "M1" + Short, 1},
        {"negative stock allowed", with([](Assembly &a) { a.materials[2].count = "9"; }), true, "",
         0},
        {"a material not in the catalogue is short",
         with([](Assembly &a) { a.materials[1].goodsNO = "Z9"; }), true, "Z9" + Short, 2},
        {"material quantity", with([](Assembly &a) { a.materials[0].count = "两"; }), false,
         "M1:无效的数量值。”", 1},
        {"product name", with([](Assembly &a) { a.products[0].name.clear(); }), false,
         "P1:该商品库存名称不允许为空。”", 1},
        {"product quantity", with([](Assembly &a) { a.products[0].count.clear(); }), false,
         "P1:无效的数量值。”", 1},
        {"materials before products", with([](Assembly &a) {
             // Both sides are wrong, and only the material may be reported.
             a.products[0].count.clear();
             a.materials[0].name.clear();
         }),
         false, "M1:该商品库存名称不允许为空。”", 1},
        {"only products", with([](Assembly &a) { a.materials.clear(); }), false, "", 0},
        {"only materials", with([](Assembly &a) { a.products.clear(); }), false, "", 0},
        {"both empty", assembly({}, {}), false, "没有可组装拆卸的货品！", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BaseSettings.negativeStock = c.negativeStock;
        const StockBillCheck check = CheckAssembly(c.assembly);
        EXPECT_EQ(check.message, c.message);
        // An assembly has no reason to enter, so a failure of any kind points at the lines.
        EXPECT_EQ(check.field, c.message.isEmpty() ? Field::None : Field::Lines);
        EXPECT_EQ(check.row, c.row);
    }
}

// Covers the prices of both sides: materials leave at 0 whatever they cost, and a product comes in
// at its own average, or at its purchase price where the average is 0.
TEST(AssemblyPostingTest, IssuesMaterialsAtZeroAndReceivesProductsAtTheirOwnCost)
{
    TestProgramFolder folder;
    // The average cost of 8 is there to be ignored: the issue line further down must show price 0.
    rows::goods("M1").stock(5).averageCost(8).place("料架").add();
    rows::goods("P1").stock(5).averageCost(10).place("成品架").add();
    rows::goods("P2").stock(0).averageCost(0).cost(6.5).add();
    rows::goods("P3").stock(1).averageCost(0).cost(0).add();
    // Given a known value beforehand, so that the comparison after the posting can show a change.
    BaseSettings.bSkipZeroPrice = false;

    Assembly a = assembly({line(1, "M1", "5")}, {line(1, "P1", "3"), line(2, "NEW", "4"),
                                                 line(3, "P2", "2"), line(6, "P3", "1")});
    a.materials[0].remark = "拆下";
    a.products[1].name = "新套装";
    a.products[1].spec = "蓝";
    a.products[1].remark = "组装所得";
    StockBillCheck check;
    const AssemblyBills bills = PostAssembly(a, &check);
    ASSERT_TRUE(check.passed()) << qPrintable(check.message);
    EXPECT_EQ(bills.outBill, "CKD-120319-001");
    EXPECT_EQ(bills.inBill, "RKD-120319-001");

    EXPECT_DOUBLE_EQ(goodsValue("M1", "Stock").toDouble(), 0);
    // Stock is the old stock plus the quantity, for example P1 5 + 3 = 8 and P3 1 + 1 = 2. The
    // line price equals the average after the posting in these four cases.
    const struct
    {
        const char *goodsNO;
        double stock;
        double average;
        double cost;
        double linePrice;
    } products[] = {
        {"P1", 8, 10, 0, 10},     // an average above 0 keeps its value
        {"NEW", 4, 0, 0, 0},      // created with the quantity as stock, costs 0
        {"P2", 2, 6.5, 6.5, 6.5}, // an average of 0 takes the purchase price
        {"P3", 2, 0, 0, 0},       // a cost of 0 leaves the average alone
    };
    for (const auto &p : products) {
        SCOPED_TRACE(p.goodsNO);
        EXPECT_DOUBLE_EQ(goodsValue(p.goodsNO, "Stock").toDouble(), p.stock);
        EXPECT_DOUBLE_EQ(goodsValue(p.goodsNO, "Price_aver").toDouble(), p.average);
        EXPECT_DOUBLE_EQ(goodsValue(p.goodsNO, "Price_cost").toDouble(), p.cost);
        // Looks the line up by goods number alone, which works because each product appears once
        // in this assembly.
        EXPECT_DOUBLE_EQ(Db::scalar(MainConnStr,
                                    "SELECT Price FROM zt_StockIN_Detail WHERE GoodsNO = ?",
                                    {p.goodsNO})
                             .toDouble(),
                         p.linePrice);
    }
    // NEW did not exist before, so name and spec can only come from the entered line; provider and
    // class stay empty.
    EXPECT_EQ(goodsValue("NEW", "Name").toString(), "新套装");
    EXPECT_EQ(goodsValue("NEW", "Spec").toString(), "蓝");
    EXPECT_EQ(goodsValue("NEW", "Provider").toString(), "");
    EXPECT_EQ(goodsValue("NEW", "Class").toString(), "");
    // The skip-zero setting is the posting's own argument; the loaded value stays.
    EXPECT_FALSE(BaseSettings.bSkipZeroPrice);

    const QSqlRecord out = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockOut");
    EXPECT_EQ(out.value("Reason").toString(), "组装拆卸");
    EXPECT_EQ(out.value("TradeID").toString(), "");
    const QSqlRecord outLine = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockOut_Detail");
    EXPECT_DOUBLE_EQ(outLine.value("Price").toDouble(), 0);
    EXPECT_DOUBLE_EQ(outLine.value("Total").toDouble(), 0);
    EXPECT_EQ(outLine.value("Place").toString(), "料架");
    EXPECT_EQ(outLine.value("Remark").toString(), "拆下");

    const QSqlRecord in = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockIN");
    EXPECT_EQ(in.value("Reason").toString(), "组装拆卸");
    EXPECT_EQ(in.value("Provider").toString(), "");
    // The header value stays 0 although the priced lines would add up to 3 × 10 + 2 × 6.5 = 43.
    EXPECT_DOUBLE_EQ(in.value("Value").toDouble(), 0);
    EXPECT_EQ(in.value("Date").toString(), "2012-03-19");
    const QSqlRecord newLine =
        *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockIN_Detail WHERE GoodsNO = 'NEW'");
    EXPECT_EQ(newLine.value("Remark").toString(), "组装所得");
    // On the receiving side the place of the goods is kept in Reserved2, while issue lines have a
    // Place column.
    EXPECT_EQ(
        Db::scalar(MainConnStr, "SELECT Reserved2 FROM zt_StockIN_Detail WHERE GoodsNO = 'P1'")
            .toString(),
        "成品架");
    EXPECT_EQ(count("zt_StockChgLog"), 0);
}

// An assembly always gives a pair of bills: with one side empty, that side still gets its header
// and its number, only no detail lines.
TEST(AssemblyPostingTest, OneSidedAssembliesWriteTheOtherBillWithoutLines)
{
    const struct
    {
        const char *what;
        bool materials;
        bool products;
    } cases[] = {{"only products", false, true}, {"only materials", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop so that each case starts with empty tables; otherwise the second
        // case would count the bills of the first.
        TestProgramFolder folder;
        rows::goods("M1").stock(2).add();
        StockBillCheck check;
        PostAssembly(assembly(c.materials ? QList{line(1, "M1", "2")} : QList<StockEntryLine>{},
                              c.products ? QList{line(1, "P1", "1")} : QList<StockEntryLine>{}),
                     &check);
        ASSERT_TRUE(check.passed()) << qPrintable(check.message);
        EXPECT_EQ(count("zt_StockOut"), 1);
        EXPECT_EQ(count("zt_StockIN"), 1);
        EXPECT_EQ(count("zt_StockOut_Detail"), c.materials ? 1 : 0);
        EXPECT_EQ(count("zt_StockIN_Detail"), c.products ? 1 : 0);
        EXPECT_EQ(count("zt_NO"), 2);
    }
}

TEST(AssemblyPostingTest, AFailureOrAnEmptyAssemblyLeavesEverythingAsItWas)
{
    TestProgramFolder folder;
    rows::goods("M1").stock(5).add();
    // The trigger sits on the receiving side while the material is on the issuing side, so M1
    // keeps its 5 only if one transaction spans both bills.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_p1 BEFORE INSERT ON zt_StockIN_Detail "
                          "WHEN NEW.GoodsNO = 'P1' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    StockBillCheck check;
    EXPECT_THROW(PostAssembly(assembly({line(1, "M1", "2")}, {line(1, "P1", "1")}), &check),
                 Db::SqlError);
    EXPECT_DOUBLE_EQ(goodsValue("M1", "Stock").toDouble(), 5);
    for (const char *table : {"zt_StockOut", "zt_StockOut_Detail", "zt_StockIN", "zt_NO"})
        EXPECT_EQ(count(table), 0) << table;
    // Both number series must still start at 001. Asking with false writes nothing, which the
    // zt_NO count at the end of the test relies on.
    EXPECT_EQ(GetNextDocumentNo("CKD", false), "CKD-120319-001");
    EXPECT_EQ(GetNextDocumentNo("RKD", false), "RKD-120319-001");

    // Unlike the database error above, an empty assembly is refused quietly: a message in the
    // check object and empty bill numbers.
    const AssemblyBills none = PostAssembly(assembly({}, {}), &check);
    EXPECT_EQ(check.message, "没有可组装拆卸的货品！");
    EXPECT_TRUE(none.outBill.isEmpty());
    EXPECT_EQ(count("zt_StockOut"), 0);
    EXPECT_EQ(count("zt_NO"), 0);
}

} // namespace stockoutpostingtest
