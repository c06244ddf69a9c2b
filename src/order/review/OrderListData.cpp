/*
 * Reads order marks, customer details and figure field names for the order lists, running its
 * query again on every call. Nothing is cached here, so a caller gets the tables as they stand at
 * that moment. The functions share no state and can be called in any order.
 */
#include "order/review/OrderListData.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

// Names are added to the end of `offered` without clearing it, so a list passed twice holds them
// twice. With a null `offered` the marks are still returned.
QList<OrderMark> ReadTradeMarks(QStringList *offered)
{
    QList<OrderMark> marks;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("select sFlag, BGColor, FontColor from zt_TradeFlag order by rowid"));
    for (const QSqlRecord &row : rows) {
        const QString name = row.value(0).toString();
        if (offered && !name.isEmpty())
            offered->append(name);
        // Only the colour entries stop at six; later rows still offer their names above.
        if (marks.size() < 6)
            marks.append({name, row.value(1).toLongLong(), row.value(2).toLongLong()});
    }
    if (offered)
        offered->append(QStringLiteral("无"));
    return marks;
}

QString CustomerOfOrder(const QString &key)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("select CustomerID from zt_Trade where ID=? order by RecID "
                                     "limit 1"),
                      {key})
        .toString();
}

bool OrderHasPlatformNumber(const QString &key)
{
    return !Text::trim(Db::scalar(MainConnStr,
                                  QStringLiteral("select sTradeNO from zt_Trade where ID=? order "
                                                 "by RecID limit 1"),
                                  {key})
                           .toString())
                .isEmpty();
}

int CustomerHistoryCount(const QString &key)
{
    const QVariant times = Db::scalar(
        MainConnStr,
        QStringLiteral("select times from zt_Customer where CustomerID in "
                       "(select CustomerID from zt_Trade where ID=?) order by RecID limit 1"),
        {key});
    return times.toInt();
}

QStringList OrderFigureFields(const QString &table)
{
    return FirstColumnTexts(Db::select(
        MainConnStr,
        QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE upper(type) IN ('REAL', "
                       "'INTEGER', '') AND name <> 'RecID' COLLATE NOCASE"),
        {table}));
}
