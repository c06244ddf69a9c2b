/*
 * Runs seven kinds of write that carry an amount, each with values outside the currency range, and
 * expects std::domain_error from every pair. The seeded customer, goods and order give the writes
 * something to act on. The closing part writes amounts at the edge of the range, to show that the
 * limit itself is not refused.
 */
#include "core/AppGlobals.h"
#include "operations/CustomerRow.h"
#include "operations/CustomerTotals.h"
#include "operations/OrderRow.h"
#include "operations/StockPostings.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <functional>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace hostileamountwritestest {

// Everything a write below could touch.
QString stored()
{
    return Db::scalar(
               MainConnStr,
               "SELECT (SELECT group_concat(ID || ':' || ifnull(Total, '') || '/' ||"
               " ifnull(PostFee, '') || '/' || ifnull(TradeValue, '') || '/' || ifnull(RcvValue, "
               "''),"
               " ',') FROM zt_Trade) || '|' || (SELECT group_concat(ifnull(Price, '') || '/' ||"
               " ifnull(Total, ''), ',') FROM zt_TradeGoods) || '|' || (SELECT group_concat("
               "customerID || ':' || ifnull(amount, '') || '/' || ifnull(amount_include_ship, '')"
               " || '/' || ifnull(preDeposit, ''), ',') FROM zt_Customer) || '|' || (SELECT"
               " count(*) FROM zt_preDeposit) || '|' || (SELECT count(*) FROM zt_StockIN_Detail)")
        .toString();
}

// The row writers refuse an amount no currency column holds, whoever computed it and however
// the caller checked it: a posting run without a window writes nothing then, not 0, not Inf.
TEST(HostileAmountWritesTest, EveryWriterOfAnAmountRefusesWhatNoCurrencyHolds)
{
    TestProgramFolder folder;
    rows::customer("buyer").name("张三").preDeposit(10).add();
    rows::goods("G1").stock(10).add();
    rows::order("T1").customer("buyer").total(10).postage(0).tradeValue(10).add();
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bScore = 0");
    // An amount counted in ten-thousandths in a signed 64-bit number ends at 922337203685477.5807,
    // so 922337203685478 is the first whole number beyond it. NaN needs its own case: it compares
    // false with everything, so a plain test against a maximum would let it pass.
    const double hostile[] = {1e308,
                              -1e308,
                              1e20,
                              922337203685478.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    // UpdateCustomer is given the RecID, not the customerID that the settling and the pre-deposit
    // use, so it is looked up once and captured below.
    const qint64 customer =
        rows::valueOf("zt_Customer", "customerID", "buyer", "RecID").toLongLong();
    const struct
    {
        const char *write;
        std::function<void(double)> run;
    } writes[] = {
        {"a new order row",
         [](double v) {
             AddOrderRow({{"ID", "T2"}, {"TradeNO", "JY-2"}, {"PostFee", v}});
         }},
        {"a change of an order row",
         [](double v) {
             WriteOrderChanges("T1", {{"RcvValue", v}});
         }},
        {"a goods line",
         [](double v) {
             AddOrderLine("T1", 1, {{"GoodsNO", "G1"}, {"Price", v}});
         }},
        {"a customer's totals",
         [customer](double v) {
             CustomerValues totals;
             // The conversion runs inside the lambda, so a refusal here and one in UpdateCustomer
             // both count as the expected throw.
             totals.amount = CustomerAmount(v);
             UpdateCustomer(customer, totals);
         }},
        {"a settled order on its customer",
         [](double v) { SettleTrade("T1", "张三", "buyer", v, v, QString()); }},
        {"a pre-deposit",
         [](double v) {
             BookPreDepositMovement("buyer", "存", v, v, "2012-03-19", QString(), "X1");
         }},
        {"a stock bill line",
         [](double v) {
             AddStockInLine("B1", "G1", "茶杯", "", "件", 1, v, QString(), QString());
         }},
    };
    for (const auto &write : writes) {
        for (const double value : hostile) {
            // The loops make 49 pairs in one test, so a failure has to name its writer and its
            // value.
            SCOPED_TRACE(std::string(write.write) + " " + std::to_string(value));
            const QString before = stored();
            EXPECT_THROW(write.run(value), std::domain_error);
            EXPECT_EQ(stored(), before);
        }
    }

    // The largest amount is written as it stands.
    WriteOrderChanges("T1", {{"RcvValue", -922337203685477.0}});
    // Whole numbers of this size are still exact in a double, so plain equality holds.
    EXPECT_EQ(rows::orderValue("T1", "RcvValue").toDouble(), -922337203685477.0);
    BookPreDepositMovement("buyer", "存", 922337203685467.0, 922337203685467.0, "2012-03-19",
                           QString(), "X1");
    // The 10 seeded above plus 922337203685467 makes 922337203685477. The sum comes out only if
    // none of the refused deposits changed the balance.
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "preDeposit").toDouble(),
              922337203685477.0);
}

} // namespace hostileamountwritestest
