/*
 * Runs the reads behind the search and review windows: find-box lists, mark names, an order's
 * stored state, its panel, its log and its delivery-note lines. Values that vary are passed as
 * bound parameters, and results go back as plain texts, records or rows, with no state kept
 * between calls. A missing order shows as empty texts, an empty record or no shipping text rather
 * than as a separate error result.
 */
#include "order/review/OrderSearchData.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "platform/text/TextUtil.h"

QStringList FindListValues(const BoundSql &query)
{
    QStringList values;
    // Kinds without a list arrive as an empty query, and no statement is run for them.
    if (query.isEmpty())
        return values;
    for (const QSqlRecord &row : Db::select(MainConnStr, query.sql, query.values)) {
        const QString value = row.value(0).toString();
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

QStringList FilterTreeMarkNames()
{
    QStringList names;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("SELECT sFlag FROM zt_TradeFlag ORDER BY rowid"))) {
        const QString name = row.value(0).toString();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

SearchOrderState ReadStoredOrderState(const QString &key)
{
    SearchOrderState state;
    const std::optional<QSqlRecord> found =
        ReadOrderColumns(key, {QStringLiteral("TradeStatus"), QStringLiteral("CashStatus"),
                               QStringLiteral("ChargeType"), QStringLiteral("PostStatus"),
                               QStringLiteral("TradeStyle")});
    if (!found)
        return state;
    // The columns are read by position, so the indexes here must follow the order of the names
    // given to ReadOrderColumns.
    const QSqlRecord &row = *found;
    state.stage = row.value(0).toString();
    state.cashStatus = row.value(1).toString();
    state.chargeType = row.value(2).toString();
    state.postStatus = row.value(3).toString();
    state.tradeStyle = row.value(4).toString();
    return state;
}

QString ReadOrderStage(const QString &key)
{
    return ReadStoredOrderState(key).stage;
}

QSqlRecord ReadOrderPanel(const QString &key)
{
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT RecID, CustomerID, sTradeNO, sndTime, sndStyle, CustomerNeeds, "
                       "flag, Remark, PostID, bReach, bTrouble, bEvaluate_Get, bEvaluate_Post, "
                       "bDrawback FROM V_Trade WHERE ID=? ORDER BY RecID LIMIT 1"),
        {key});
    return rows.isEmpty() ? QSqlRecord() : rows.first();
}

QString ShippingText(const QSqlRecord &panel)
{
    // Only the ends are trimmed: with no shipping style, the time and the waybill number stay two
    // blanks apart.
    return Text::trim(panel.value(QStringLiteral("sndTime")).toString() + u' ' +
                      panel.value(QStringLiteral("sndStyle")).toString() + u' ' +
                      panel.value(QStringLiteral("PostID")).toString());
}

Db::Rows ReadTradeLog(const QString &key)
{
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT * FROM zt_TradeLog WHERE TradeID=? ORDER BY RecID"),
                      {key});
}

Db::Rows DeliveryNoteGoodsLines(const QString &key)
{
    // The sort text goes into the SQL directly, since column names cannot be bound as values; it
    // is one of three literals here, not the setting's own text. RecNO comes last to settle ties.
    QString order = QStringLiteral("RecNO");
    if (BaseSettings.SndBillOrder == QStringLiteral("货品仓位"))
        order = QStringLiteral("Stock_Place, RecNO");
    else if (BaseSettings.SndBillOrder == QStringLiteral("货品编号"))
        order = QStringLiteral("GoodsNO, RecNO");
    return Db::select(
        MainConnStr, QStringLiteral("SELECT * FROM V_TradeGoods WHERE TradeID=? ORDER BY ") + order,
        {key});
}
