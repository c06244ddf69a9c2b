#include "order/review/OrderEdits.h"

#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "operations/TradeLog.h"
#include "platform/db/Database.h"

void WriteOrderShippingStyle(const QString &key, const QString &style)
{
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set sndStyle=? where ID=?"),
             {style, key});
    AddTradeLog(key, QStringLiteral("修改订单"));
    transaction.commit();
}

double RecomputeOrderWeight(const QString &key)
{
    Db::Transaction transaction(MainConnStr);
    const QString package =
        Db::scalar(MainConnStr,
                   QStringLiteral("select packaging from zt_Trade where ID=? order by RecID "
                                  "limit 1"),
                   {key})
            .toString();
    const double weight = GetPackageWeight(package) + GetTradeWeight(key);
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set weight=? where ID=?"),
             {weight, key});
    transaction.commit();
    return weight;
}

QString OrderWeightText(double grams)
{
    return QString::number(grams, 'g', 15);
}

void MoveOrderLine(const QString &key, qint64 lineId, int from, int to)
{
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr,
             QStringLiteral("update zt_TradeGoods set RecNO=? where RecNO=? and RecID<>? and "
                            "TradeID=?"),
             {from, to, lineId, key});
    Db::exec(MainConnStr, QStringLiteral("update zt_TradeGoods set RecNO=? where RecID=?"),
             {to, lineId});
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set bEditSort=1 where ID=?"), {key});
    transaction.commit();
}

QString OrderRemarkEntry(const QString &typed, const QDateTime &now)
{
    return typed + QStringLiteral("(  ") + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
           u')';
}

QString AppendOrderRemark(const QString &key, const QString &typed, const QDateTime &now)
{
    Db::Transaction transaction(MainConnStr);
    const QString stored =
        Db::scalar(MainConnStr,
                   QStringLiteral("select Remark from zt_Trade where ID=? order by RecID limit 1"),
                   {key})
            .toString();
    const QString entry = OrderRemarkEntry(typed, now);
    const QString remark = stored.isEmpty() ? entry : entry + QStringLiteral("\r\n") + stored;
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set Remark=? where ID=?"),
             {remark, key});
    transaction.commit();
    return remark;
}
