#include "operations/OrderRow.h"

#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "platform/datetime/Clock.h"

#include <QSqlRecord>

namespace orderrow_detail {

const char *flagColumn(OrderFlag flag)
{
    switch (flag) {
    case OrderFlag::Arrived:
        return "bReach";
    case OrderFlag::PraiseReceived:
        return "bEvaluate_Get";
    case OrderFlag::PraiseGiven:
        return "bEvaluate_Post";
    case OrderFlag::Returned:
        return "bDrawback";
    case OrderFlag::Dispute:
        return "bTrouble";
    case OrderFlag::NotConfirmed:
        return "bNOConfirm";
    case OrderFlag::Notified:
        return "bNotify";
    case OrderFlag::SortedByHand:
        return "bEditSort";
    }
    return "bReach";
}

// One text of the order's lines in line order, so that two readings compare as one value.
QString linesText(const QString &key)
{
    const Db::Rows lines = Db::select(
        MainConnStr,
        QStringLiteral("SELECT GoodsNO, Spec, \"Count\", Price, Dis, bGift, bFitGoods "
                       "FROM zt_TradeGoods WHERE TradeID = ? ORDER BY RecNO, RecID"),
        {key});
    QStringList texts;
    for (const QSqlRecord &line : lines) {
        QStringList values;
        for (int i = 0; i < line.count(); ++i)
            values << line.value(i).toString();
        texts << values.join(QChar(0x1f));
    }
    return texts.join(QChar(0x1e));
}

} // namespace orderrow_detail

std::optional<OrderStanding> ReadOrderStanding(const QString &key)
{
    const std::optional<QSqlRecord> order = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT TradeNO, TradeStatus, bRcv, bSnd, EXISTS (SELECT 1 FROM zt_StockOut "
                       "WHERE zt_StockOut.TradeID = zt_Trade.ID AND Reason = '出售') "
                       "FROM zt_Trade WHERE ID = ? ORDER BY RecID LIMIT 1"),
        {key});
    if (!order)
        return std::nullopt;
    OrderStanding standing;
    standing.key = key;
    standing.tradeNo = order->value(0).toString();
    standing.stage = order->value(1).toString();
    standing.paid = order->value(2).toInt() != 0;
    standing.shipped = order->value(3).toInt() != 0 || order->value(4).toInt() != 0;
    standing.lines = orderrow_detail::linesText(key);
    return standing;
}

bool OrderStandsAsChecked(const OrderStanding &checked, bool sameLines)
{
    const std::optional<OrderStanding> now = ReadOrderStanding(checked.key);
    return now && now->stage == checked.stage && now->paid == checked.paid &&
           now->shipped == checked.shipped && (!sameLines || now->lines == checked.lines);
}

QString OrderChangedMessage(const OrderStanding &checked, const QString &tail)
{
    return QStringLiteral("订单") + (checked.tradeNo.isEmpty() ? checked.key : checked.tradeNo) +
           tail;
}

bool ChangeOrderStage(const QString &key, const QString &from, const QString &to,
                      const Db::Named &columns, bool unsettledOnly)
{
    QString assignments = QStringLiteral("TradeStatus = :orderStageTo");
    Db::Named values{{QStringLiteral(":orderStageTo"), to},
                     {QStringLiteral(":orderStageKey"), key},
                     {QStringLiteral(":orderStageFrom"), from}};
    for (const auto &[name, value] : columns.values) {
        assignments += QStringLiteral(", ") + Db::quoteName(name) + QStringLiteral(" = :") + name;
        values.add(QLatin1Char(':') + name, value);
    }
    QString sql = QStringLiteral("UPDATE zt_Trade SET ") + assignments +
                  QStringLiteral(" WHERE ID = :orderStageKey AND +TradeStatus = :orderStageFrom");
    if (unsettledOnly)
        sql += QStringLiteral(" AND bSnd = 0 AND bRcv = 0");
    return Db::exec(MainConnStr, sql, values) > 0;
}

QString OrderRemarkEntry(const QString &typed, const QDateTime &now)
{
    return typed + QStringLiteral("(  ") + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
           u')';
}

QString AppendOrderRemark(const QString &key, const QString &typed)
{
    Db::Transaction transaction(MainConnStr);
    const QString stored =
        Db::scalar(
            MainConnStr,
            QStringLiteral("SELECT Remark FROM zt_Trade WHERE ID = ? ORDER BY RecID LIMIT 1"),
            {key})
            .toString();
    const QString entry = OrderRemarkEntry(typed, Clock::now());
    const QString remark = stored.isEmpty() ? entry : entry + QStringLiteral("\r\n") + stored;
    StoreOrderRemark(key, remark);
    transaction.commit();
    return remark;
}

void StoreOrderRemark(const QString &key, const QString &remark)
{
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Trade SET Remark = ? WHERE ID = ?"),
             {remark, key});
}

void StoreOrderShippingStyle(const QString &key, const QString &style)
{
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Trade SET sndStyle = ? WHERE ID = ?"),
             {style, key});
    AddTradeLog(key, QStringLiteral("修改订单"));
    transaction.commit();
}

void StoreOrderFlag(const QString &key, OrderFlag flag, bool on)
{
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Trade SET ") +
                 QString::fromLatin1(orderrow_detail::flagColumn(flag)) +
                 QStringLiteral(" = ? WHERE ID = ?"),
             {on ? 1 : 0, key});
}

void StoreTradeMark(const QStringList &keys, const QString &mark)
{
    Db::Transaction transaction(MainConnStr);
    for (const QString &key : keys)
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Trade SET flag = ? WHERE ID = ?"),
                 {mark, key});
    transaction.commit();
}

void CountOrderPrint(const QString &key, OrderPrint what)
{
    Db::exec(MainConnStr,
             what == OrderPrint::DeliveryNote
                 ? QStringLiteral("UPDATE zt_Trade SET PrintSndBillCHK = "
                                  "coalesce(PrintSndBillCHK, 0) + 1, bPackage = 1 WHERE ID = ?")
                 : QStringLiteral("UPDATE zt_Trade SET PrintExpressCHK = "
                                  "coalesce(PrintExpressCHK, 0) + 1 WHERE ID = ?"),
             {key});
}

void StoreOrderPrintPlace(const QString &key, int place)
{
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Trade SET PrintOrder = ? WHERE ID = ?"),
             {QString::number(place), key});
}
