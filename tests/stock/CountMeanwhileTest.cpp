// The count sheet lists the book stock, the counters count, then the count is confirmed. The
// other program may ship goods of the sheet in between: here it does so at that moment, in a
// process of its own, and every piece that left stock is found in a bill.

#include "core/AppGlobals.h"
#include "order/shipping/ShipOrders.h"
#include "platform/db/Database.h"
#include "stock/CountConfirmation.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace countmeanwhile_detail {

const OtherProgramDeed shipOrder("ship-counted", [](const QStringList &args) {
    ShipmentEntry entry;
    entry.shipDate = QStringLiteral("2012-03-19");
    entry.sndStyle = QStringLiteral("圆通");
    entry.waybillNo = QStringLiteral("YT1");
    if (WriteOrderShipment(args.at(0), entry).result != ShipResult::Shipped)
        throw std::runtime_error("not shipped");
});

double totalOf(const QString &sql, const QString &goodsNo)
{
    return Db::scalar(MainConnStr, sql, {goodsNo}).toDouble();
}

} // namespace countmeanwhile_detail

TEST(CountMeanwhileTest, AShipmentBetweenListingAndConfirmingStaysInTheBills)
{
    using namespace countmeanwhile_detail;
    TestProgramFolder folder;
    rows::goods("G1").stock(1000).orderCount(1).averageCost(2).set("StockCheck", "1000").add();
    rows::goods("G2").stock(1000).orderCount(2).averageCost(3).set("StockCheck", "1000").add();
    rows::order("JY1")
        .stage("收款发货")
        .paid()
        .line(rows::line("G1", 1).recNo(1))
        .line(rows::line("G2", 2).recNo(2))
        .add();
    const QList<CountSheetRow> sheet = ReadCountSheet({});

    ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), "ship-counted", {"JY1"}), "");
    ASSERT_EQ(rows::goodsColumn("Stock"), QStringList({"G1=999", "G2=998"}));

    const CountConfirmOutcome outcome = ConfirmStockCount(sheet, {}, "2012-03-19", "");
    ASSERT_TRUE(outcome.posted);
    EXPECT_EQ(rows::goodsColumn("Stock"), QStringList({"G1=1000", "G2=1000"}));
    // The count bill records what it really adjusted: the pieces found beyond the stock the
    // shipment left.
    EXPECT_EQ(rows::cellTexts(Db::select(MainConnStr,
                                         "select GoodsNO, Stock, StockCheck, \"Count\", Money "
                                         "from zt_StockCheck_Detail order by GoodsNO")),
              QStringList({"G1|999|1000|1|2", "G2|998|1000|2|6"}));
    EXPECT_DOUBLE_EQ(outcome.netCount.value(), 3);
    EXPECT_DOUBLE_EQ(outcome.netMoney.value(), 8);
    // Stock now = the stock at the start - what the bills took out + what the count added.
    for (const QString goods : {QStringLiteral("G1"), QStringLiteral("G2")}) {
        SCOPED_TRACE(goods.toStdString());
        const double out =
            totalOf("select total(\"Count\") from zt_StockOut_Detail where GoodsNO = ?", goods);
        const double counted =
            totalOf("select total(\"Count\") from zt_StockCheck_Detail where GoodsNO = ?", goods);
        EXPECT_GT(out, 0);
        EXPECT_DOUBLE_EQ(rows::goodsValue(goods, "Stock").toDouble(), 1000 - out + counted);
    }
}
