// The merge and the split read the orders, show a dialog, then write. The other program
// (Quilldesk, or a second Kelvo) may settle or ship those orders in between: here it does so at
// that moment, through its own connection, and the write must see it.

#include "core/AppGlobals.h"
#include "operations/StockReservations.h"
#include "order/review/OrderMerge.h"
#include "order/review/Settlement.h"
#include "order/review/SplitModel.h"
#include "order/review/SplitWriting.h"
#include "order/shipping/ShipOrders.h"
#include "platform/db/Database.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

namespace othermeanwhile_detail {

const OtherProgramDeed settle("settle", [](const QStringList &args) {
    if (!SettleOrderBatch(args.at(0), QStringLiteral("确认订单")).settled)
        throw std::runtime_error("not settled");
});

const OtherProgramDeed ship("ship", [](const QStringList &args) {
    ShipmentEntry entry;
    entry.shipDate = QStringLiteral("2012-03-19");
    entry.sndStyle = QStringLiteral("圆通");
    entry.waybillNo = QStringLiteral("YT1");
    if (WriteOrderShipment(args.at(0), entry).result != ShipResult::Shipped)
        throw std::runtime_error("not shipped");
});

// An amendment of the order's goods: one more line, reserved.
const OtherProgramDeed addLine("add-line", [](const QStringList &args) {
    Db::Transaction tx(MainConnStr);
    rows::line(QStringLiteral("G2"), 1).price(4).total(4).recNo(9).addTo(args.at(0));
    AdjustGoodsOrderCount(0, QStringLiteral("G2"), QString(), QString(), 1);
    tx.commit();
});

double number(const QString &sql, const QVariantList &values = {})
{
    return Db::scalar(MainConnStr, sql, values).toDouble();
}

// What must hold whatever the two programs did: each order left stock once and only as an
// order that still exists; the stock of each goods is what came in less what went out; what is
// reserved is what the orders not yet shipped hold.
void expectStockHolds(const std::string &what)
{
    EXPECT_EQ(number("SELECT count(*) FROM (SELECT TradeID FROM zt_StockOut WHERE Reason = '出售' "
                     "GROUP BY TradeID HAVING count(*) > 1)"),
              0)
        << what;
    EXPECT_EQ(number("SELECT count(*) FROM zt_StockOut WHERE TradeID NOT IN "
                     "(SELECT ID FROM zt_Trade)"),
              0)
        << what;
    for (const char *goods : {"G1", "G2"}) {
        const QString no = QString::fromLatin1(goods);
        const double out =
            number("SELECT total(\"Count\") FROM zt_StockOut_Detail WHERE GoodsNO = ?", {no});
        const double in =
            number("SELECT total(\"Count\") FROM zt_StockIN_Detail WHERE GoodsNO = ?", {no});
        EXPECT_DOUBLE_EQ(number("SELECT Stock FROM zt_Goods WHERE GoodsNO = ?", {no}),
                         20 + in - out)
            << what << ' ' << goods;
        const double open = number(
            "SELECT total(l.\"Count\") FROM zt_TradeGoods l JOIN zt_Trade t ON t.ID = l.TradeID "
            "WHERE l.GoodsNO = ? AND t.bSnd = 0 AND NOT EXISTS (SELECT 1 FROM zt_StockOut s "
            "WHERE s.TradeID = t.ID AND s.Reason = '出售')",
            {no});
        EXPECT_DOUBLE_EQ(number("SELECT OrderCount FROM zt_Goods WHERE GoodsNO = ?", {no}), open)
            << what << ' ' << goods;
    }
}

// Goods G1 and G2 with 20 in stock, reserved for the orders below: A (2 x G1) and B (1 x G1,
// 1 x G2) of one buyer in `stage`, paid when that is the shipping stage, and C of another buyer.
void ordersOfOneBuyer(const QString &stage)
{
    rows::goods("G1").averageCost(3).stock(20).orderCount(3 + 1).add();
    rows::goods("G2").averageCost(2).stock(20).orderCount(1).add();
    const bool paid = stage == QStringLiteral("收款发货");
    rows::order("A")
        .customer("buyer")
        .stage(stage)
        .paid(paid)
        .total(20)
        .tradeValue(20)
        .line(rows::line("G1", 2).recNo(1).price(10).total(20))
        .add();
    rows::order("B")
        .customer("buyer")
        .stage(stage)
        .paid(paid)
        .total(14)
        .tradeValue(14)
        .line(rows::line("G1", 1).recNo(1).price(10).total(10))
        .line(rows::line("G2", 1).recNo(2).price(4).total(4))
        .add();
    rows::order("C")
        .customer("other")
        .stage("收款发货")
        .paid()
        .line(rows::line("G1", 1).price(10).total(10))
        .add();
}

} // namespace othermeanwhile_detail

using namespace othermeanwhile_detail;

TEST(OtherProgramMeanwhileTest, MergeGoesOnOnlyWhileEveryOrderStandsAsChecked)
{
    const struct
    {
        const char *stage;
        const char *deed;
        const char *order; // what the other program works on between check and write
        const char *refusal;
    } cases[] = {
        {"确认订单", "settle", "B", "订单B已被修改，合并被取消！"},
        {"收款发货", "ship", "B", "订单B已被修改，合并被取消！"},
        {"收款发货", "ship", "A", "订单A已被修改，合并被取消！"},
        {"确认订单", "add-line", "A", ""}, // new goods of an order are merged with it
        {"收款发货", "ship", "C", ""},     // another buyer's order
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.deed) + ' ' + c.order + ' ' + c.stage;
        TestProgramFolder folder;
        ordersOfOneBuyer(QString::fromUtf8(c.stage));
        const MergeCheck check = CheckOrdersForMerge({"A", "B"});
        ASSERT_TRUE(check.error.isEmpty()) << what;

        ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), c.deed, {c.order}), "") << what;
        MergeChoice choice;
        choice.postage = 5;
        const MergeOutcome outcome = WriteOrderMerge(check, choice);

        EXPECT_EQ(outcome.message, QString::fromUtf8(c.refusal)) << what;
        EXPECT_EQ(outcome.merged, outcome.message.isEmpty()) << what;
        if (outcome.merged) {
            EXPECT_FALSE(Db::exists(MainConnStr, "SELECT 1 FROM zt_Trade WHERE ID = 'B'")) << what;
            EXPECT_EQ(rows::orderValue("A", "Total").toDouble(), 34) << what;
        } else {
            // Nothing of the merge was written.
            EXPECT_EQ(rows::lineNumbers("A", rows::LineSort::AsWritten), "G1:1") << what;
            EXPECT_EQ(rows::lineNumbers("B", rows::LineSort::AsWritten), "G1:1 G2:2") << what;
            EXPECT_EQ(rows::orderValue("A", "Total").toDouble(), 20) << what;
        }
        expectStockHolds(what);
    }
}

TEST(OtherProgramMeanwhileTest, SplitGoesOnOnlyWhileTheSourceStandsAsChecked)
{
    const struct
    {
        const char *stage;
        const char *deed;
        const char *order;
        const char *refusal;
    } cases[] = {
        {"确认订单", "settle", "B", "订单B已被修改，拆分被取消！"},
        {"收款发货", "ship", "B", "订单B已被修改，拆分被取消！"},
        {"确认订单", "add-line", "B", "订单B已被修改，拆分被取消！"},
        {"收款发货", "ship", "C", ""},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.deed) + ' ' + c.order + ' ' + c.stage;
        TestProgramFolder folder;
        ordersOfOneBuyer(QString::fromUtf8(c.stage));
        // The dialog reads B and moves its G2 line to a new order.
        SplitModel model;
        ASSERT_TRUE(model.load(QStringLiteral("B"))) << what;
        model.setMoved(1, QStringLiteral("1"));
        ASSERT_TRUE(model.buildNewOrder().isEmpty()) << what;
        ASSERT_TRUE(model.confirmError().isEmpty()) << what;

        ASSERT_EQ(RunOtherProgram(folder.filePath("db23.db"), c.deed, {c.order}), "") << what;
        const SplitOutcome outcome = WriteSplit(model.toSplitOrder());

        EXPECT_EQ(outcome.message, QString::fromUtf8(c.refusal)) << what;
        EXPECT_EQ(outcome.written(), outcome.message.isEmpty()) << what;
        if (outcome.written()) {
            const QString newId = Db::scalar(MainConnStr,
                                             "SELECT ID FROM zt_Trade WHERE TradeNO = ?",
                                             {outcome.newTradeNo})
                                      .toString();
            // The new order is in the stage the split started from.
            EXPECT_EQ(rows::orderValue(newId, "TradeStatus").toString(),
                      QString::fromUtf8(c.stage))
                << what;
            EXPECT_EQ(rows::lineNumbers(newId, rows::LineSort::AsWritten), "G2:1") << what;
            EXPECT_EQ(rows::lineNumbers("B", rows::LineSort::AsWritten), "G1:1") << what;
        } else {
            EXPECT_EQ(rows::countRows("zt_Trade"), 3) << what;
        }
        expectStockHolds(what);
    }
}
