/*
 * Exercises loading and saving an amended order against database tables: ReadOrderForAmendment
 * fills a record, the tests turn it into an OrderAmendment, edit it, set the changed flags of the
 * customer, order and line blocks, and hand it to SaveOrderAmendment. A result of nullopt means
 * saved, an AmendmentFault means refused, and a failing database write surfaces as Db::SqlError.
 * The fixture seeds order T1 before a test runs, and snapshots taken around a save show which rows
 * it altered. The figures to follow are the OrderCount reservations, which a save of the lines
 * moves from the old lines to the new ones.
 */
#include "OrderTextPrinting.h"
#include "core/AppGlobals.h"
#include "order/registration/OrderAmendmentPosting.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace amendmentpostingtest {

// Every row a save may touch, as text, to show that nothing changed.
QStringList snapshot()
{
    // Sorting by RecID keeps rows at stable positions, so two snapshots can be compared index by
    // index. For goods and bundles the text covers just the number and the counters, not their
    // other columns.
    QStringList rows;
    for (const char *sql :
         {"SELECT * FROM zt_TradeGoods ORDER BY RecID",
          "SELECT GoodsNO, Stock, OrderCount FROM zt_Goods ORDER BY RecID",
          "SELECT GoodsNO, OrderCount FROM zt_GoodsFit ORDER BY RecID",
          "SELECT * FROM zt_Customer ORDER BY RecID", "SELECT * FROM zt_Trade ORDER BY RecID"}) {
        for (const QSqlRecord &row : Db::select(MainConnStr, QString::fromLatin1(sql))) {
            QStringList cells;
            // NULL gets its own marker because toString() would turn it into empty text, and a
            // change between NULL and "" would then not show.
            for (int i = 0; i < row.count(); ++i)
                cells << (row.isNull(i) ? QStringLiteral("<null>") : row.value(i).toString());
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The stored lines of an order: "RecNO GoodsNO Count Total", in RecNO order.
QStringList storedLines(const QString &tradeId)
{
    // Numbers print in arg's short form, 50.0 as 50 and 3.6 as 3.6. A line without a goods number
    // leaves nothing between two spaces, as in "5  1 9.5".
    QStringList lines;
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    "SELECT RecNO, GoodsNO, \"Count\", Total FROM zt_TradeGoods WHERE TradeID = ? "
                    "ORDER BY RecNO",
                    {tradeId}))
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(row.value(0).toInt())
                     .arg(row.value(1).toString())
                     .arg(row.value(2).toDouble())
                     .arg(row.value(3).toDouble());
    return lines;
}

// Builds a row with its values as text, as the grid holds them. The name is derived from the goods
// number and so is never empty; a test that wants an unused row has to clear it afterwards.
OrderDraftLine gridLine(int row, const QString &goodsNO, const QString &count, const QString &price,
                        const QString &dis = "1", const QString &total = QString())
{
    OrderDraftLine line;
    line.row = row;
    line.goodsNO = goodsNO;
    line.name = goodsNO + "名";
    line.count = count;
    line.price = price;
    line.dis = dis;
    line.total = total.isEmpty() ? QString::number(count.toDouble() * price.toDouble()) : total;
    return line;
}

double goodsOrderCount(const QString &goodsNo)
{
    return rows::goodsValue(goodsNo, "OrderCount").toDouble();
}

// Seeds one customer, two goods and order T1, whose single line reserves 5 of G1. Tests that need
// bundles or further orders add them on top.
class OrderAmendmentPostingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // BaseSettings is global and some tests switch bRefuseCreateOrder on, so it is reset here;
        // otherwise the stock check would leak into the tests that follow.
        BaseSettings = TBaseSettings();
        rows::customer("buyer").name("李四").tel("0571-1").set("Class", "老客户").add();
        // All 5 of G1 are reserved by T1 itself, so its free stock is 0 unless the order's own
        // reservation is given back first. G2 starts with 20 free.
        rows::goods("G1").stock(5).orderCount(5).weight(100).place("A1").add();
        rows::goods("G2").stock(20).orderCount(0).weight(30).place("B2").add();
        // The stored goods list and weight do not match the line: 5 of G1 at 100 would weigh 500,
        // not 1. A recalculation therefore shows, and so does its absence. The blanks around the
        // remark serve the same end, since saving the order block trims them.
        rows::order("T1")
            .customer("buyer")
            .receiver("王五")
            .set("PriceDis", 1)
            .total(50)
            .postage(8)
            .tradeValue(58)
            .remark("  老备注  ")
            .set("GoodsList", "旧清单")
            .weight(1)
            .line(rows::line("G1", 5).recNo(1).price(10).total(50))
            .add();
    }

    // The amendment as the dialog holds it right after loading.
    static OrderAmendment loaded(const QString &tradeId)
    {
        // The three changed flags are left at their defaults, so a test has to set the flag of a
        // block before its edits are saved.
        const OrderAmendmentRecord record = ReadOrderForAmendment(tradeId);
        OrderAmendment amendment;
        amendment.tradeId = tradeId;
        amendment.customerId = record.customerId;
        // A missing customer or order leaves that block at its default values; dereferencing the
        // empty optional would be undefined behaviour.
        if (record.customer)
            amendment.customer = *record.customer;
        if (record.order)
            amendment.order = *record.order;
        // Lines beyond the grid's size are cut off here. linesLocked has to go along with the cut,
        // because saving the shortened list as the full one would lose the remaining lines.
        amendment.lines = record.lines.mid(0, AmendmentGridRows);
        amendment.linesLocked = record.tooManyLines();
        return amendment;
    }

    // Built together with the fixture object, so it already exists when SetUp() adds the rows.
    TestProgramFolder folder;
};

TEST_F(OrderAmendmentPostingTest, ReadsTheOrderAsTheDialogShowsIt)
{
    rows::bundle("K1").part("G2", 2).add();
    // The lines are added with RecNO 2 before RecNO 1, so reading them back as K1, G2 proves the
    // sorting. The amount of the G2 line is 3 x 19.9 x 0.9 = 53.73.
    rows::order("T2")
        .customer("buyer")
        .set("PriceDis", 0.95)
        .postage(12.5)
        .total(100)
        .set("TradeValue", QVariant())
        .remark(" \t两行\r\n备注 \r\n")
        .line(rows::line("G2", 3).recNo(2).price(19.9).discount(0.9).total(53.73).gift())
        .line(rows::line("K1", 2).recNo(1).price(30).bundle().remark("套装"))
        .add();

    const OrderAmendmentRecord record = ReadOrderForAmendment("T2");
    ASSERT_TRUE(record.order.has_value());
    // White space goes from both ends of the remark, while the line break inside it stays.
    EXPECT_EQ(record.order->remark, "两行\r\n备注");
    EXPECT_EQ(record.order->discount, "0.95");
    EXPECT_EQ(record.order->postage, "12.5");
    EXPECT_EQ(record.order->goodsTotal, "100");
    // A NULL amount is shown as empty text, not as 0.
    EXPECT_EQ(record.order->receivable, "");
    EXPECT_DOUBLE_EQ(record.discount, 0.95);
    EXPECT_EQ(record.customerId, "buyer");
    ASSERT_TRUE(record.customer.has_value());
    EXPECT_EQ(record.customer->name, "李四");
    EXPECT_EQ(record.customer->customerClass, "老客户");

    ASSERT_EQ(record.lines.size(), 2);
    EXPECT_EQ(record.lines[0].goodsNO, "K1");
    EXPECT_TRUE(record.lines[0].bundle);
    EXPECT_FALSE(record.lines[0].gift);
    EXPECT_EQ(record.lines[0].remark, "套装");
    EXPECT_EQ(record.lines[1].count, "3");
    EXPECT_EQ(record.lines[1].price, "19.9");
    EXPECT_EQ(record.lines[1].dis, "0.9");
    EXPECT_EQ(record.lines[1].total, "53.73");
    EXPECT_TRUE(record.lines[1].gift);
    EXPECT_EQ(record.lines[1].row, 2);
    // K1 is two of G2 (20 on hand); G2 itself.
    EXPECT_EQ(record.availableStock, (QStringList{"10", "20"}));

    // An unknown order is no error: the optionals stay empty and there are no lines, which is why
    // callers test them before use.
    const OrderAmendmentRecord missing = ReadOrderForAmendment("nothing");
    EXPECT_FALSE(missing.order.has_value());
    EXPECT_FALSE(missing.customer.has_value());
    EXPECT_TRUE(missing.lines.isEmpty());
}

// The three blocks are saved independently, and a block without its flag is ignored even if its
// fields differ. Customer texts are stored untrimmed, unlike the receiver and remark of the order
// block.
TEST_F(OrderAmendmentPostingTest, OnlyTheChangedCustomerIsWrittenAsTyped)
{
    OrderAmendment amendment = loaded("T1");
    amendment.customerChanged = true;
    amendment.customer.name = " 李四新 ";
    amendment.customer.province = "浙江";
    amendment.customer.tel = "13900000001";
    // Fields of the other blocks changed without their flags are not written.
    amendment.order.receiverName = "别人";
    amendment.lines[0].count = "3";
    const QStringList before = snapshot();

    EXPECT_EQ(SaveOrderAmendment(amendment), std::nullopt);

    const QSqlRecord customer = rows::record("zt_Customer", "customerID", "buyer");
    EXPECT_EQ(customer.value("Name").toString(), " 李四新 ");
    EXPECT_EQ(customer.value("province").toString(), "浙江");
    EXPECT_EQ(customer.value("Tel").toString(), "13900000001");
    EXPECT_EQ(customer.value("Class").toString(), "老客户");
    EXPECT_EQ(rows::orderValue("T1", "SndTo").toString(), "王五");
    EXPECT_EQ(storedLines("T1"), QStringList{"1 G1 5 50"});
    EXPECT_EQ(goodsOrderCount("G1"), 5);
    // Only the customer row differs.
    const QStringList after = snapshot();
    int differing = 0;
    // Customer rows come after the line and goods rows in the snapshot, so the comparison goes by
    // position; value() yields empty text where a row has vanished and counts it as a difference.
    for (int i = 0; i < before.size(); ++i)
        differing += before[i] != after.value(i);
    EXPECT_EQ(differing, 1);
}

TEST_F(OrderAmendmentPostingTest, NothingChangedWritesNothing)
{
    const QStringList before = snapshot();
    EXPECT_EQ(SaveOrderAmendment(loaded("T1")), std::nullopt);
    EXPECT_EQ(snapshot(), before);
}

// T1 holds all 5 of G1, so plain stock minus reservations is 0. Counting its own 5 as free makes 5
// the limit: 5 and 4 are saved, 6 is refused. Without that, even an unchanged quantity would fail.
TEST_F(OrderAmendmentPostingTest, TheOrdersOwnReservationCountsAsFreeInTheStockCheck)
{
    // Without this setting a shortage is not what the test can rely on to refuse a save.
    BaseSettings.bRefuseCreateOrder = true;
    const struct
    {
        const char *count;
        bool saves;
    } cases[] = {{"5", true}, {"4", true}, {"6", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        OrderAmendment amendment = loaded("T1");
        amendment.linesChanged = true;
        amendment.lines[0].count = c.count;
        amendment.lines[0].remark = "加急";
        const QStringList before = snapshot();

        const std::optional<AmendmentFault> fault = SaveOrderAmendment(amendment);

        if (c.saves) {
            EXPECT_EQ(fault, std::nullopt);
            EXPECT_EQ(goodsOrderCount("G1"), QString(c.count).toDouble());
            // Back to the stored state for the next case.
            OrderAmendment back = loaded("T1");
            back.linesChanged = true;
            back.lines[0].count = "5";
            // A failed restore has to end the test, since the next quantity is judged against a
            // reservation of 5.
            ASSERT_EQ(SaveOrderAmendment(back), std::nullopt);
        } else {
            ASSERT_TRUE(fault.has_value());
            EXPECT_EQ(fault->message, "第【1】行货品的可用库存不足，操作被取消！");
            EXPECT_EQ(snapshot(), before);
        }
    }
}

// The order's reservations are taken off the counters before the free stock is worked out, with
// bundle lines split into their parts. For G2 that is 2 x 2 from the bundle plus 3 from the plain
// line, 7 of the 9 reserved; 2 stay, and 20 - 2 = 18 are available.
TEST_F(OrderAmendmentPostingTest, AvailableStockBesidesTheOrderMirrorsTheRelease)
{
    rows::goods("G3").stock(10).orderCount(1).add();
    rows::bundle("K1").part("G2", 2).part("G3", 1).add();
    // The bundle line reserved 2 of K1: 4 of G2 and 2 of G3; the plain line 3 of G2. G3's
    // counter holds less than the order reserved (never below 0 after the release).
    Db::exec(MainConnStr, "UPDATE zt_Goods SET OrderCount = 9 WHERE GoodsNO = 'G2'");
    // The second line says "g2" in lower case and still has to count for G2: goods numbers are
    // matched without regard to case.
    rows::order("T2")
        .line(rows::line("K1", 2).recNo(1).bundle())
        .line(rows::line("g2", 3).recNo(2))
        .add();
    const struct
    {
        bool bundle;
        const char *goodsNo;
        double available;
    } cases[] = {
        {false, "G2", 20 - (9 - 7)}, // 7 of the 9 reserved are this order's
        {false, "G3", 10},           // 1 reserved, 2 freed: nothing stays reserved
        {false, "G1", 0},            // another order's reservation stays
        {true, "K1", 9},             // min(18 / 2, 10 / 1)
        {false, "nothing", 0},
        {true, "nothing", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.goodsNo);
        EXPECT_DOUBLE_EQ(AvailableStockBesidesOrder("T2", c.bundle, c.goodsNo), c.available);
    }
}

// Grid rows 1, 3 and 6 become RecNO 1 to 5, because the bundle in the middle turns into three part
// lines. Two parts are the same goods G2 and still stay separate lines.
TEST_F(OrderAmendmentPostingTest, RewrittenLinesRunWithoutGapsAndBundlesBecomeTheirParts)
{
    rows::goods("G3").stock(7).orderCount(1).place("C3").add();
    rows::bundle("K1")
        .orderCount(4)
        .part(rows::part("G2", 3).price(10).spec("红"))
        .part(rows::part("G3", 1).price(5))
        .part(rows::part("G2", 1).price(2))
        .add();
    OrderAmendment amendment = loaded("T1");
    amendment.linesChanged = true;
    // The bundle's own amount of 72 is not spread over the parts. A part takes quantity x part
    // price x the bundle line's discount: 6 x 10 x 0.9 = 54, 2 x 5 x 0.9 = 9 and 2 x 2 x 0.9 =
    // 3.6.
    OrderDraftLine bundle = gridLine(3, "K1", "2", "40", "0.9", "72");
    bundle.bundle = true;
    bundle.gift = true;
    bundle.remark = "礼盒";
    // A row with a name but no goods number is still a used row. It is stored and listed, but
    // there are no goods to reserve.
    OrderDraftLine byName = gridLine(6, QString(), "1", "9.5");
    byName.name = "手写品";
    amendment.lines = {gridLine(1, "G1", "2", "10"), bundle, byName};

    ASSERT_EQ(SaveOrderAmendment(amendment), std::nullopt);

    EXPECT_EQ(storedLines("T1"),
              (QStringList{"1 G1 2 20", "2 G2 6 54", "3 G3 2 9", "4 G2 2 3.6", "5  1 9.5"}));
    const Db::Rows parts = Db::select(
        MainConnStr,
        "SELECT Spec, Price, Dis, curStock, OrderCount, bGift, bFitGoods, Remark, Stock_Place "
        "FROM zt_TradeGoods WHERE TradeID = 'T1' AND RecNO IN (2, 3) ORDER BY RecNO");
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].value("Spec").toString(), "红");
    EXPECT_DOUBLE_EQ(parts[0].value("Price").toDouble(), 10);
    EXPECT_DOUBLE_EQ(parts[0].value("Dis").toDouble(), 0.9);
    EXPECT_DOUBLE_EQ(parts[0].value("curStock").toDouble(), 20);
    // What G2 had reserved once its first part line was booked.
    EXPECT_DOUBLE_EQ(parts[0].value("OrderCount").toDouble(), 6);
    // Gift flag and remark come from the bundle line, whereas bFitGoods is 0 because the stored
    // line is now ordinary goods.
    EXPECT_EQ(parts[0].value("bGift").toInt(), 1);
    EXPECT_EQ(parts[0].value("bFitGoods").toInt(), 0);
    EXPECT_EQ(parts[0].value("Remark").toString(), "礼盒");
    EXPECT_EQ(parts[0].value("Stock_Place").toString(), "B2");
    EXPECT_DOUBLE_EQ(parts[1].value("curStock").toDouble(), 7);
    // G3 had 1 reserved before the save and gains 2 from the bundle.
    EXPECT_DOUBLE_EQ(parts[1].value("OrderCount").toDouble(), 3);

    // Each part reserves once; the bundle's own counter and the nameless line reserve nothing.
    EXPECT_EQ(goodsOrderCount("G1"), 2);
    EXPECT_EQ(goodsOrderCount("G2"), 8);
    EXPECT_EQ(goodsOrderCount("G3"), 3);
    EXPECT_EQ(rows::bundleValue("K1", "OrderCount").toDouble(), 4);
    // The goods list still names the bundle; the weight counts its parts.
    EXPECT_EQ(rows::orderValue("T1", "GoodsList").toString(), "G1名(2) K1名(2) 手写品(1)");
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "weight").toDouble(), 2 * 100 + 2 * (4 * 30));
}

// An order may still hold an unsplit bundle line. Its release takes 2 x 3 = 6 off G2 and 2 off the
// bundle's own counter; the rewritten part line then reserves 6 of G2 again. G2 thus ends where it
// began, while K1 drops to 0 for good.
TEST_F(OrderAmendmentPostingTest, AStoredBundleLineIsReleasedThroughItsKit)
{
    rows::bundle("K1").orderCount(2).part(rows::part("G2", 3).price(10)).add();
    Db::exec(MainConnStr, "UPDATE zt_Goods SET OrderCount = 6 WHERE GoodsNO = 'G2'");
    rows::order("T2").line(rows::line("K1", 2).recNo(1).bundle().price(30).total(60)).add();
    OrderAmendment amendment = loaded("T2");
    amendment.linesChanged = true;
    ASSERT_EQ(amendment.lines.size(), 1);
    EXPECT_TRUE(amendment.lines[0].bundle);

    ASSERT_EQ(SaveOrderAmendment(amendment), std::nullopt);

    EXPECT_EQ(storedLines("T2"), QStringList{"1 G2 6 60"});
    EXPECT_EQ(goodsOrderCount("G2"), 6);
    EXPECT_EQ(rows::bundleValue("K1", "OrderCount").toDouble(), 0);
}

// Goods list and weight follow the lines without the order flag being set. The stored total stays
// at 50 although the lines now add up to 50 + 12 = 62, as amounts belong to the order block.
TEST_F(OrderAmendmentPostingTest, RewrittenLinesUpdateGoodsListAndWeightAlone)
{
    OrderAmendment amendment = loaded("T1");
    amendment.linesChanged = true;
    amendment.lines[0].remark = "新备注";
    amendment.lines.append(gridLine(2, "G2", "3", "4"));

    ASSERT_EQ(SaveOrderAmendment(amendment), std::nullopt);

    EXPECT_EQ(rows::orderValue("T1", "GoodsList").toString(), "G1品名(5) G2名(3)");
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "weight").toDouble(), 5 * 100 + 3 * 30);
    // The rest of the order row is as stored.
    EXPECT_DOUBLE_EQ(rows::orderValue("T1", "Total").toDouble(), 50);
    EXPECT_EQ(rows::orderValue("T1", "Remark").toString(), "  老备注  ");
    EXPECT_EQ(goodsOrderCount("G2"), 3);
}

// All three flags are set and the names altered, so a check that ran after the first write would
// leave a trace in the snapshot. Line faults name the row in the message and carry Field::None;
// faults of the order block carry the field concerned.
TEST_F(OrderAmendmentPostingTest, EveryCheckRunsBeforeAnythingIsWritten)
{
    using Field = AmendmentField;
    const struct
    {
        const char *what;
        std::function<void(OrderAmendment &)> change;
        QString message;
        Field field;
    } cases[] = {
        {"ten-character quantity", [](OrderAmendment &a) { a.lines[0].count = "1234567890"; },
         "第【1】行货品的数量不能超过9个字符！", Field::None},
        {"price", [](OrderAmendment &a) { a.lines[0].price = "abc"; },
         "第【1】行货品的单价必须为数字！", Field::None},
        {"lone minus as quantity", [](OrderAmendment &a) { a.lines[0].count = "-"; },
         "第【1】行货品的数量必须为数字！", Field::None},
        {"discount of a line", [](OrderAmendment &a) { a.lines[0].dis = "九折"; },
         "第【1】行货品的折扣必须为数字！", Field::None},
        {"empty amount", [](OrderAmendment &a) { a.lines[0].total.clear(); },
         "第【1】行货品的金额必须为数字！", Field::None},
        {"row checks come before the conversions",
         [](OrderAmendment &a) {
             // A lone minus passes the row check and fails later, at the conversion to a number.
             // Since row 4 is reported and not row 1, the row check goes through the whole list
             // before the first conversion. The message uses the line's grid row, 4, not its
             // position in the list.
             a.lines[0].count = "-";
             a.lines.append(gridLine(4, "G2", "1", "1x"));
         },
         "第【4】行货品的单价必须为数字！", Field::None},
        {"stock", [](OrderAmendment &a) { a.lines.append(gridLine(2, "g1", "1", "1")); },
         "第【2】行货品的可用库存不足，操作被取消！", Field::None},
        {"order discount", [](OrderAmendment &a) { a.order.discount = "abc"; }, "折扣无效！",
         Field::Discount},
        {"postage", [](OrderAmendment &a) { a.order.postage = "八元"; }, "应收邮资应该为数字！",
         Field::Postage},
        {"goods total", [](OrderAmendment &a) { a.order.goodsTotal = "x"; }, "货款合计必须为数字！",
         Field::GoodsTotal},
        {"receivable", [](OrderAmendment &a) { a.order.receivable = "x"; }, "应收合计必须为数字！",
         Field::Receivable},
    };
    // Needed for the "stock" case, where row 1 already takes the 5 available of G1 and "g1" in row
    // 2 asks for one more. The unedited line still passes in the other cases.
    BaseSettings.bRefuseCreateOrder = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OrderAmendment amendment = loaded("T1");
        amendment.customerChanged = amendment.orderChanged = amendment.linesChanged = true;
        amendment.customer.name = "改过的名字";
        amendment.order.receiverName = "改过的收货人";
        c.change(amendment);
        const QStringList before = snapshot();

        const std::optional<AmendmentFault> fault = SaveOrderAmendment(amendment);

        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->message, c.message);
        EXPECT_EQ(fault->field, c.field);
        EXPECT_EQ(snapshot(), before);
    }
}

// A row with neither goods number nor name is unused. Its other cells hold text that would fail
// the number checks, so the successful save shows that they are not looked at.
TEST_F(OrderAmendmentPostingTest, UnusedRowsAreNeitherCheckedNorSaved)
{
    OrderAmendment amendment = loaded("T1");
    amendment.linesChanged = true;
    OrderDraftLine unused = gridLine(2, QString(), "abc", "-", "x", "y");
    unused.name.clear();
    amendment.lines.append(unused);
    ASSERT_EQ(SaveOrderAmendment(amendment), std::nullopt);
    EXPECT_EQ(storedLines("T1"), QStringList{"1 G1 5 50"});
}

TEST_F(OrderAmendmentPostingTest, AFailingLineWriteLeavesTheOrderAsItWas)
{
    rows::bundle("K1").orderCount(1).part("G2", 1, 3).add();
    Db::exec(MainConnStr, "UPDATE zt_Goods SET OrderCount = 2 WHERE GoodsNO = 'G2'");
    // This line has to be stored before the trigger exists, since the trigger refuses any insert
    // with RecNO 2.
    rows::line("K1", 1).recNo(2).bundle().addTo("T1");
    Db::exec(MainConnStr,
             "CREATE TRIGGER refuse_second BEFORE INSERT ON zt_TradeGoods WHEN NEW.RecNO = 2 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    OrderAmendment amendment = loaded("T1");
    amendment.customerChanged = amendment.orderChanged = amendment.linesChanged = true;
    amendment.customer.name = "改过的名字";
    amendment.order.postage = "9";
    amendment.lines[0].count = "4";
    const QStringList before = snapshot();

    EXPECT_THROW(SaveOrderAmendment(amendment), Db::SqlError);

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(storedLines("T1").size(), 2);
}

// Empty postage becomes 0, but an empty discount becomes NULL. Amounts are rounded to four
// decimals, 12.34567 to 12.3457.
TEST_F(OrderAmendmentPostingTest, OrderFieldsAreTrimmedAndAmountsStoredAsNumbers)
{
    const struct
    {
        const char *postage;
        QVariant storedPostage;
        const char *discount;
        QVariant storedDiscount;
    } cases[] = {
        {"", 0.0, " 0.8 ", 0.8},
        {" 12.34567 ", 12.3457, "", QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.postage);
        OrderAmendment amendment = loaded("T1");
        amendment.orderChanged = true;
        amendment.order.receiverName = " 赵六\t";
        amendment.order.remark = "\r\n新的备注 ";
        amendment.order.postage = c.postage;
        amendment.order.discount = c.discount;
        ASSERT_EQ(SaveOrderAmendment(amendment), std::nullopt);
        EXPECT_EQ(rows::orderValue("T1", "SndTo").toString(), "赵六");
        EXPECT_EQ(rows::orderValue("T1", "Remark").toString(), "新的备注");
        EXPECT_EQ(rows::orderValue("T1", "PostFee"), c.storedPostage);
        EXPECT_EQ(rows::orderValue("T1", "PriceDis").isNull(), c.storedDiscount.isNull());
        if (!c.storedDiscount.isNull())
            EXPECT_DOUBLE_EQ(rows::orderValue("T1", "PriceDis").toDouble(),
                             c.storedDiscount.toDouble());
        // The lines were not changed: goods list and weight stay.
        EXPECT_EQ(rows::orderValue("T1", "GoodsList").toString(), "旧清单");
    }
}

TEST_F(OrderAmendmentPostingTest, LinesOfAnOrderLongerThanTheGridAreNeverRewritten)
{
    // With the line from SetUp() this makes one line more than the grid can show.
    for (int n = 2; n <= AmendmentGridRows + 1; ++n)
        rows::line("G2", 1).recNo(n).addTo("T1");
    OrderAmendment amendment = loaded("T1");
    ASSERT_TRUE(amendment.linesLocked);
    ASSERT_EQ(amendment.lines.size(), AmendmentGridRows);
    // linesChanged is set in spite of the lock, which has to win: rewriting from the shortened
    // list would delete the last line. The order block is still saved.
    amendment.linesChanged = amendment.orderChanged = true;
    amendment.lines[0].count = "1";
    amendment.order.receiverName = "新收货人";

    ASSERT_EQ(SaveOrderAmendment(amendment), std::nullopt);

    EXPECT_EQ(rows::countRows("zt_TradeGoods"), AmendmentGridRows + 1);
    EXPECT_EQ(storedLines("T1").first(), "1 G1 5 50");
    EXPECT_EQ(goodsOrderCount("G1"), 5);
    EXPECT_EQ(rows::orderValue("T1", "SndTo").toString(), "新收货人");
    EXPECT_EQ(rows::orderValue("T1", "GoodsList").toString(), "旧清单");
}

} // namespace amendmentpostingtest
