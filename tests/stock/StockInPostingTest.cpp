/*
 * Runs stock-in bills, built in memory, through the check, the totals and the posting, and reads
 * the outcome back from the database. The helpers build a bill that passes, and a test then spoils
 * or extends it. Posting runs the check first and reports in two ways: a StockBillCheck for a bill
 * it refuses, and a thrown Db::SqlError when the database fails. Goods rows are added before
 * posting, because the new stock and average are worked out from what the goods already carry.
 */
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "stock/StockInPosting.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace stockinpostingtest {

using rows::goodsValue;

// A typed line of goods `goodsNO` (name "<number>名", unit "件") with the amount the grid
// works out.
StockInLine line(int row, const QString &goodsNO, const QString &count, const QString &price)
{
    double quantity = 0;
    double unitPrice = 0;
    // "2" and "5" give "10". If either text is no number the amount stays empty, and the check
    // refuses an empty amount, so a test that leaves the price out has to set the amount itself.
    const QString amount =
        Text::parseNumber(count, &quantity) && Text::parseNumber(price, &unitPrice)
            ? Text::generalNumber(quantity * unitPrice)
            : QString();
    // The row is the number that messages quote, not the position in the bill, so tests may leave
    // gaps between rows.
    return {row,       goodsNO,   goodsNO + QStringLiteral("名"),
            QString(), QString(), QStringLiteral("件"),
            count,     price,     amount};
}

// A header that passes the check as it stands, with the other fees left untouched, so that a test
// changes just the part it is about.
StockInBill bill(const QList<StockInLine> &lines)
{
    StockInBill bill;
    bill.date = QStringLiteral("2012-03-19");
    bill.reason = QStringLiteral("进货");
    bill.provider = QStringLiteral("甲厂");
    bill.lines = lines;
    return bill;
}

qint64 count(const QString &table)
{
    return rows::countRows(table);
}

TEST(StockInPostingTest, ChecksRunInOrderAndNameTheFirstFailure)
{
    TestProgramFolder folder;
    rows::goods("A1").add();
    rows::bundle("K1").part("A1", 2).add();
    rows::bundle("A1").add(); // a number both carry is a goods

    using Field = StockBillCheck::Field;
    // Builds a fresh bill per case, so one case's change can't leak into the next. The rows are 1,
    // 2 and 5 on purpose: a fault in lines[2] has to be reported as row 5, which tells the row
    // number apart from the index.
    const auto with = [](std::function<void(StockInBill &)> change) {
        StockInBill b =
            bill({line(1, "A1", "1", "2"), line(2, "N1", "3", "4"), line(5, "N2", "1", "1")});
        change(b);
        return b;
    };
    // An empty message with Field::None means the bill passes. Row 0 means the fault belongs to no
    // single line, as with the header boxes, an empty bill or the sum.
    const struct
    {
        const char *what;
        StockInBill bill;
        QString message;
        Field field;
        int row;
    } cases[] = {
        {"passes", with([](StockInBill &) {}), "", Field::None, 0},
        {"zero and negative numbers pass", with([](StockInBill &b) {
             // The figures need to be numbers, not positive ones, so a return of goods or a free
             // delivery can be entered.
             b.lines[1].count = "-3";
             b.lines[1].price = "0";
             b.lines[1].amount = "0";
         }),
         "", Field::None, 0},
        {"no reason", with([](StockInBill &b) {
             // Both boxes are empty and the reason is the one reported, which fixes that it is
             // checked before the date.
             b.reason.clear();
             b.date.clear();
         }),
         "入库原因不能为空", Field::Reason, 0},
        {"no date", with([](StockInBill &b) { b.date.clear(); }),
         "日期应该为yyyy-mm-dd格式的日期！", Field::Date, 0},
        {"short date", with([](StockInBill &b) { b.date = "2012-3-19"; }),
         "日期应该为yyyy-mm-dd格式的日期！", Field::Date, 0},
        {"no such day", with([](StockInBill &b) { b.date = "2012-02-30"; }),
         "日期应该为yyyy-mm-dd格式的日期！", Field::Date, 0},
        {"no name", with([](StockInBill &b) {
             // The quantity is bad too, but within a line the name is checked first.
             b.lines[1].name.clear();
             b.lines[1].count = "x";
         }),
         "第2行:商品名称不能为空", Field::Lines, 2},
        {"quantity", with([](StockInBill &b) { b.lines[1].count = "3a"; }),
         "第2行:数量应该为数字！", Field::Lines, 2},
        {"empty quantity", with([](StockInBill &b) { b.lines[1].count.clear(); }),
         "第2行:数量应该为数字！", Field::Lines, 2},
        {"price", with([](StockInBill &b) { b.lines[1].price = "-"; }), "第2行:单价应该为数字！",
         Field::Lines, 2},
        {"amount", with([](StockInBill &b) { b.lines[1].amount.clear(); }),
         "第2行:金额应该为数字！", Field::Lines, 2},
        {"first failing row", with([](StockInBill &b) {
             // Row 5 has a bad quantity and row 2 a bad price. Row 2 is reported, so the check
             // goes line by line and not column by column through the bill.
             b.lines[2].count = "x";
             b.lines[1].price = "x";
         }),
         "第2行:单价应该为数字！", Field::Lines, 2},
        {"bundle number", with([](StockInBill &b) { b.lines[2].goodsNO = "K1"; }),
         "第5行:不能选择组合装采购！", Field::Lines, 5},
        {"no line", with([](StockInBill &b) { b.lines.clear(); }), "没有可入库的货品！",
         Field::Lines, 0},
        {"price beyond what an amount holds",
         with([](StockInBill &b) { b.lines[1].price = "922337203685477.01"; }),
         "第2行:单价应该为数字！", Field::Lines, 2},
        {"amount not finite", with([](StockInBill &b) { b.lines[1].amount = "inf"; }),
         "第2行:金额应该为数字！", Field::Lines, 2},
        {"other fees that are no number count 0", with([](StockInBill &b) { b.otherFees = "abc"; }),
         "", Field::None, 0},
        {"other fees beyond what an amount holds",
         with([](StockInBill &b) { b.otherFees = "1e20"; }),
         "其它费用超出了可记的范围（-922337203685477到922337203685477）！", Field::OtherFees, 0},
        {"other fees not finite", with([](StockInBill &b) { b.otherFees = "NaN"; }),
         "其它费用超出了可记的范围（-922337203685477到922337203685477）！", Field::OtherFees, 0},
        {"the largest amounts adding up beyond it", with([](StockInBill &b) {
             // 1 × 922337203685477 is exactly the limit, so the line passes by itself. The other
             // lines (2 and 1) and the fee of 1 push the sum past it, which is why the message
             // names no row.
             b.lines[1].count = "1";
             b.lines[1].price = "922337203685477";
             b.lines[1].amount = "922337203685477";
             b.otherFees = "1";
         }),
         "金额合计超出了可记的范围（-922337203685477到922337203685477）！", Field::Lines, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const StockBillCheck check = CheckStockInBill(c.bill);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.field, c.field);
        EXPECT_EQ(check.row, c.row);
    }
}

TEST(StockInPostingTest, TotalsAddTheLinesAndTheOtherFees)
{
    TestProgramFolder folder;
    StockInBill b = bill({line(1, "A1", "2", "5"), line(2, "A2", "1.5", "")});
    b.lines[1].amount = "20";
    const struct
    {
        const char *fees;
        const char *lastAmount;
        double amount;
    } cases[] = {{"5", "20", 35},   {"", "20", 30},       {"-", "20", 30},
                 {"abc", "20", 30}, {"-2.5", "20", 27.5}, {"5", "x", 15}};
    for (const auto &c : cases) {
        b.otherFees = c.fees;
        b.lines[1].amount = c.lastAmount;
        EXPECT_DOUBLE_EQ(StockInAmountTotal(b), c.amount) << c.fees << " " << c.lastAmount;
    }
    // The unreadable quantity counts as 0, so the 2 of the first line is left.
    b.lines[1].count = "x";
    EXPECT_DOUBLE_EQ(StockInQuantityTotal(b), 2);
}

// The average is weighted by stock. N1 comes in as 4 at 10 and then 6 at 20, so (40 + 120) / 10 =
// 16, while its cost price stays at the 10 of the line that created it. A1 holds 5 at 10 and gets
// 5 at 0, so 50 / 10 = 5. The negative line takes A2 from 4 down to 1.
TEST(StockInPostingTest, NewNumbersBecomeGoodsAndCatalogueGoodsAreReaveraged)
{
    TestProgramFolder folder;
    rows::goods("A1").stock(5).averageCost(10).cost(9).add();
    rows::goods("A2").stock(4).add();
    BaseSettings.bSkipZeroPrice = true;

    StockInBill b = bill({line(1, "N1", "4", "10"), line(2, "A1", "5", "0"),
                          line(4, "N1", "6", "20"), line(5, "A2", "-3", "2")});
    b.lines[0].classPath = "服装>>上衣";
    b.lines[0].spec = "红/L";
    b.lines[0].remark = "首批";
    b.lines[0].place = "A架";
    b.otherFees = "5";
    StockBillCheck check;
    const QString number = PostStockInBill(b, &check);
    ASSERT_TRUE(check.passed()) << qPrintable(check.message);
    EXPECT_EQ(number, "RKD-120319-001");

    // The first line made the goods, the second of its number raised and re-averaged it.
    EXPECT_EQ(count("zt_Goods"), 3);
    EXPECT_DOUBLE_EQ(goodsValue("N1", "Stock").toDouble(), 10);
    EXPECT_DOUBLE_EQ(goodsValue("N1", "Price_aver").toDouble(), 16);
    EXPECT_DOUBLE_EQ(goodsValue("N1", "Price_cost").toDouble(), 10);
    // The supplier stands in the bill's header, yet it is written to the goods that the bill
    // creates.
    EXPECT_EQ(goodsValue("N1", "Provider").toString(), "甲厂");
    EXPECT_EQ(goodsValue("N1", "Class").toString(), "服装>>上衣");
    EXPECT_EQ(goodsValue("N1", "Spec").toString(), "红/L");
    EXPECT_EQ(goodsValue("N1", "Unit").toString(), "件");
    // A zero price counts although the setting says to skip it, and the setting stays.
    EXPECT_DOUBLE_EQ(goodsValue("A1", "Stock").toDouble(), 10);
    EXPECT_DOUBLE_EQ(goodsValue("A1", "Price_aver").toDouble(), 5);
    EXPECT_TRUE(BaseSettings.bSkipZeroPrice);
    EXPECT_DOUBLE_EQ(goodsValue("A2", "Stock").toDouble(), 1);

    const QSqlRecord header = *Db::selectFirst(MainConnStr, "SELECT * FROM zt_StockIN");
    EXPECT_EQ(header.value("BillID").toString(), "RKD-120319-001");
    EXPECT_EQ(header.value("Date").toString(), "2012-03-19");
    EXPECT_EQ(header.value("Reason").toString(), "进货");
    EXPECT_EQ(header.value("Provider").toString(), "甲厂");
    // The line amounts in bill order, 4 × 10, 5 × 0, 6 × 20 and -3 × 2, and then the fees of 5,
    // make 159.
    EXPECT_DOUBLE_EQ(header.value("Value").toDouble(), 40 + 0 + 120 - 6 + 5);
    EXPECT_EQ(header.value("curStatus").toString(), "已审核");
    // RecID order is the order of the bill's lines, so detail[2] is the line typed in row 4; the
    // gap at row 3 leaves no record.
    const Db::Rows detail = Db::select(
        MainConnStr,
        "SELECT GoodsNO, \"Count\", Price, money, Remark, Reserved2 FROM zt_StockIN_Detail "
        "WHERE ID = ? ORDER BY RecID",
        {header.value("ID")});
    ASSERT_EQ(detail.size(), 4);
    EXPECT_EQ(detail[0].value("Remark").toString(), "首批");
    EXPECT_EQ(detail[0].value("Reserved2").toString(), "A架");
    EXPECT_DOUBLE_EQ(detail[2].value("money").toDouble(), 120);
    EXPECT_EQ(detail[3].value("GoodsNO").toString(), "A2");
    EXPECT_EQ(GetNextDocumentNo("RKD", false), "RKD-120319-002");
}

// A posting is all or nothing. The trigger fails on C3, the third of four lines, so there is work
// both before and after the failure: the stock and average of A1, the new goods N1, the header,
// the details and the used number must all be as they were.
TEST(StockInPostingTest, AFailingLineLeavesNothingAndUsesNoNumber)
{
    TestProgramFolder folder;
    rows::goods("A1").stock(5).averageCost(10).add();
    rows::goods("A2").stock(1).averageCost(3).add();
    Db::exec(MainConnStr, "CREATE TRIGGER fail_c3 BEFORE INSERT ON zt_StockIN_Detail "
                          "WHEN NEW.GoodsNO = 'C3' BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    StockBillCheck check;
    const StockInBill b = bill({line(1, "A1", "2", "20"), line(2, "N1", "1", "1"),
                                line(3, "C3", "1", "1"), line(4, "A2", "1", "1")});
    EXPECT_THROW(PostStockInBill(b, &check), Db::SqlError);
    // The bill itself was valid, so the check still reads as passed; the failure shows in the
    // exception alone.
    EXPECT_TRUE(check.passed());
    EXPECT_EQ(count("zt_StockIN"), 0);
    EXPECT_EQ(count("zt_StockIN_Detail"), 0);
    EXPECT_EQ(count("zt_NO"), 0);
    EXPECT_EQ(count("zt_Goods"), 2);
    EXPECT_DOUBLE_EQ(goodsValue("A1", "Stock").toDouble(), 5);
    EXPECT_DOUBLE_EQ(goodsValue("A1", "Price_aver").toDouble(), 10);
    EXPECT_EQ(GetNextDocumentNo("RKD", false), "RKD-120319-001");

    // A bill that fails its check writes nothing either.
    StockInBill unchecked = b;
    // A refused bill doesn't throw. It returns an empty number and leaves the reason in the check.
    unchecked.lines[1].count = "x";
    EXPECT_TRUE(PostStockInBill(unchecked, &check).isEmpty());
    EXPECT_EQ(check.message, "第2行:数量应该为数字！");
    EXPECT_EQ(count("zt_StockIN"), 0);
}

} // namespace stockinpostingtest
