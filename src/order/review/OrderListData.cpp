#include "order/review/OrderListData.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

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
        if (marks.size() < 6)
            marks.append({name, row.value(1).toLongLong(), row.value(2).toLongLong()});
    }
    if (offered)
        offered->append(QStringLiteral("无"));
    return marks;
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

QString OrderBuyerNick(const QString &key)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("select CustomerID from zt_Trade where ID=? order by RecID "
                                     "limit 1"),
                      {key})
        .toString();
}

QHash<QString, int> LoadGoodsWidths(const QString &grid)
{
    QHash<QString, int> widths;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("select Field_Name, nLength from zt_GridDetail where Grid=? order by rowid"),
        {grid});
    // A later row of the same caption wins, as applying the rows one by one does.
    for (const QSqlRecord &row : rows)
        widths.insert(row.value(0).toString(), row.value(1).toInt());
    return widths;
}

void SaveGoodsWidths(const QString &grid, const QList<QPair<QString, int>> &columns)
{
    Db::Transaction tx(MainConnStr);
    for (const auto &[shown, width] : columns) {
        // A caption-less column is stored under the empty text, never NULL, so it is found
        // again.
        const QString caption = shown.isNull() ? QString::fromUtf8("") : shown;
        const int stored = width == 0 ? 6 : width;
        const QVariant row = Db::scalar(
            MainConnStr,
            QStringLiteral("select rowid from zt_GridDetail where Grid=? and Field_Name=? "
                           "order by rowid limit 1"),
            {grid, caption});
        if (row.isValid())
            Db::exec(MainConnStr,
                     QStringLiteral("update zt_GridDetail set Field_Name=?, nLength=?, Grid=? "
                                    "where rowid=?"),
                     {caption, stored, grid, row});
        else
            Db::insertRow(MainConnStr, QStringLiteral("zt_GridDetail"),
                          {{QStringLiteral("Field_Name"), caption},
                           {QStringLiteral("nLength"), stored},
                           {QStringLiteral("Grid"), grid}});
    }
    tx.commit();
}
