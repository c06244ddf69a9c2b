#include "customer/CustomerRecount.h"

#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "operations/CustomerRow.h"
#include "operations/CustomerTotals.h"
#include "platform/db/Database.h"

#include <QStringList>

#include <cmath>

namespace CustomerRecount_detail {

const QString completedStage = QStringLiteral("交易完成");

QString plainNumber(const QVariant &value)
{
    return QString::number(value.toDouble(), 'g', 15);
}

} // namespace CustomerRecount_detail

CustomerScoreSettings ReadCustomerScoreSettings()
{
    const BaseInfoRecord record = ReadBaseInfo();
    CustomerScoreSettings settings;
    settings.ScoreStyle = record.ScoreStyle;
    settings.bScore_Value = record.bScore_Value;
    settings.bIncludePostage = record.bIncludePostage;
    return settings;
}

double ComputeCustomerScore(const CustomerScoreSettings &settings, double amountIncludeShip,
                            double amount, const QString &nickname)
{
    if (settings.ScoreStyle == 1) {
        // Only completed orders, as the booking of an order counts them.
        return Db::scalar(MainConnStr,
                          QStringLiteral("SELECT sum(a.\"Count\" * b.nScore) FROM zt_TradeGoods a "
                                         "JOIN zt_Goods b ON a.GoodsNO = b.GoodsNO WHERE a.TradeID "
                                         "IN (SELECT ID FROM zt_Trade WHERE CustomerID = ? AND "
                                         "TradeStatus = ?)"),
                          {nickname, CustomerRecount_detail::completedStage})
            .toDouble();
    }
    const double base = settings.bIncludePostage ? amountIncludeShip : amount;
    return settings.bScore_Value > 0 ? base / settings.bScore_Value : 0;
}

void RecountCustomerTotals(const CustomerRecountChoice &choice,
                           const std::function<void(int count)> &start,
                           const std::function<void()> &step)
{
    using namespace CustomerRecount_detail;
    const CustomerScoreSettings settings = ReadCustomerScoreSettings();
    const QString columns = QStringLiteral(
        "RecID, customerID, times, amount, amount_include_ship, Profit, score, memberGrade, "
        "LastTradeDate");
    const Db::Rows customers = Db::select(
        MainConnStr, QStringLiteral("SELECT %1 FROM zt_Customer ORDER BY RecID").arg(columns));
    start(int(customers.size()));
    for (const QSqlRecord &listed : customers) {
        const QString nickname = listed.value(QStringLiteral("customerID")).toString();
        Db::Transaction tx(MainConnStr);
        const Db::Rows found = Db::select(
            MainConnStr,
            QStringLiteral("SELECT %1 FROM zt_Customer WHERE customerID = ? ORDER BY RecID LIMIT 1")
                .arg(columns),
            {nickname});
        if (found.isEmpty())
            continue;
        const QSqlRecord &row = found.first();
        CustomerValues values;
        if (choice.times)
            values.times = Db::scalar(MainConnStr,
                                      QStringLiteral("SELECT count(*) FROM zt_Trade WHERE "
                                                     "TradeStatus = ? AND CustomerID = ?"),
                                      {completedStage, nickname})
                               .toInt();
        double amount = row.value(QStringLiteral("amount")).toDouble();
        double amountIncludeShip = row.value(QStringLiteral("amount_include_ship")).toDouble();
        if (choice.amounts) {
            const QSqlRecord sums =
                Db::select(MainConnStr,
                           QStringLiteral("SELECT sum(Total), sum(RcvValue), sum(Profit) FROM "
                                          "zt_Trade WHERE TradeStatus = ? AND CustomerID = ?"),
                           {completedStage, nickname})
                    .first();
            amount = Db::ToCurrency(sums.value(0).toDouble());
            amountIncludeShip = Db::ToCurrency(sums.value(1).toDouble());
            values.amount = CustomerAmount(amount);
            values.amount_include_ship = CustomerAmount(amountIncludeShip);
            values.Profit = CustomerAmount(sums.value(2).toDouble());
        }
        if (choice.score) {
            // From the amounts as this run leaves them.
            const double points =
                ComputeCustomerScore(settings, amountIncludeShip, amount, nickname);
            values.score = CustomerAmount(points);
            values.memberGrade = GetGradeForPoints(
                row.value(QStringLiteral("memberGrade")).toString(), int(std::trunc(points)));
        }
        if (choice.lastTradeDate) {
            const Db::Rows last =
                Db::select(MainConnStr,
                           QStringLiteral("SELECT overTime FROM zt_Trade WHERE TradeStatus = ? AND "
                                          "CustomerID = ? ORDER BY overTime DESC LIMIT 1"),
                           {completedStage, nickname});
            if (!last.isEmpty())
                values.LastTradeDate = last.first().value(0).toString();
        }
        UpdateCustomer(row.value(QStringLiteral("RecID")).toLongLong(), values);
        tx.commit();
        step();
    }
}

QStringList CustomerTradeSummary(const QString &nickname)
{
    using namespace CustomerRecount_detail;
    const QSqlRecord sums = Db::select(MainConnStr,
                                       QStringLiteral("SELECT count(*), sum(TradeValue), "
                                                      "sum(RcvValue), sum(Profit) FROM zt_Trade "
                                                      "WHERE CustomerID = ?"),
                                       {nickname})
                                .first();
    return {QStringLiteral("交易%1笔").arg(sums.value(0).toInt()),
            QStringLiteral("营业额：%1元").arg(plainNumber(sums.value(1))),
            QStringLiteral("实际收款：%1元").arg(plainNumber(sums.value(2))),
            QStringLiteral("毛利：%1元").arg(plainNumber(sums.value(3)))};
}
