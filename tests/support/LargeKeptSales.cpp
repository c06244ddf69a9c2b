/*
 * Fills the main file with two completed orders and one approved bill in each direction, all dated
 * the same day, so that both large amounts fall into the same groups and have to be summed. Orders
 * go through the row builders and bills through plain SQL. The shop, goods and supplier are
 * written before the sales that name them.
 */
#include "support/LargeKeptSales.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

namespace largekeptsales {

void AddSales()
{
    rows::shop("甲店").add();
    rows::goods("G1").set("Provider", "供甲").add();
    rows::goods("G2").add();
    Db::exec(MainConnStr, QStringLiteral("INSERT INTO zt_Provider (Name) VALUES ('供甲')"));
    int n = 0;
    for (const double amount : {FirstAmount, SecondAmount}) {
        auto order =
            rows::order(QStringLiteral("T%1").arg(++n))
                .stage("交易完成")
                .shop("甲店")
                .tradeTime("2012-03-05 10:00:00")
                .shipped()
                .set("sndTime", "2012-03-05")
                .paid()
                .set("RcvTime", "2012-03-05")
                .set("overTime", "2012-03-05")
                .received(amount)
                .profit(amount)
                .actualPostage(amount)
                .line(rows::line("G1", 1).price(amount).total(amount).set("Profit", amount));
        // Count times price is far beyond the limit while total and profit are 1, so only the
        // figures worked out from the price are affected.
        if (n == 1)
            order.line(rows::line("G2", 6901234567890.0)
                           .price(Db::LargestCurrencyAmount)
                           .total(1)
                           .set("Profit", 1));
        order.add();
    }
    // Both bills use the ID B1, each in its own pair of tables.
    for (const char *bill : {"zt_StockIN", "zt_StockOut"}) {
        const bool in = QLatin1String(bill) == QLatin1String("zt_StockIN");
        Db::exec(MainConnStr, QStringLiteral("INSERT INTO %1 (ID, \"Date\", Reason, %2) VALUES "
                                             "('B1', '2012-03-05', '采购', '已审核')")
                                  .arg(QLatin1String(bill), in ? QStringLiteral("curStatus")
                                                               : QStringLiteral("Status")));
        // The amounts are bound as doubles rather than written into the SQL text, so no digits are
        // lost in formatting.
        for (const double amount : {FirstAmount, SecondAmount})
            Db::exec(MainConnStr,
                     QStringLiteral("INSERT INTO %1_Detail (ID, GoodsNO, \"Count\", Price, %2) "
                                    "VALUES ('B1', 'G1', 1, ?, ?)")
                         .arg(QLatin1String(bill),
                              in ? QStringLiteral("\"money\"") : QStringLiteral("Total")),
                     {amount, amount});
    }
}

} // namespace largekeptsales
