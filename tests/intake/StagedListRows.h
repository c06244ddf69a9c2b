#pragma once

#include "support/RowBuilders.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

// Reading and moving the order list of the staging windows in tests, by platform number.
namespace stagedlist {

// The platform numbers of the list, top to bottom.
inline QStringList numbers(const RecordGrid *list)
{
    QStringList result;
    const RecordTableModel *rows = list->records();
    for (int row = 0; row < rows->rowCount(); ++row)
        result << rows->text(row, QStringLiteral("TradeNO"));
    return result;
}

inline int rowOf(const RecordGrid *list, const QString &tradeNo)
{
    return int(numbers(list).indexOf(tradeNo));
}

inline void tick(RecordGrid *list, const QString &tradeNo)
{
    list->records()->setTicked(rowOf(list, tradeNo), true);
}

inline void selectOnly(RecordGrid *list, const QString &tradeNo)
{
    list->selectRow(rowOf(list, tradeNo));
}

// The user's choice of item `index`.
inline void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

inline int columnTitled(const RecordGrid *list, const QString &title)
{
    const QList<RecordColumn> &columns = list->records()->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).title == title)
            return i;
    }
    return -1;
}

inline int getStatusOf(const QString &tradeNo)
{
    return rows::valueOf("qv_TradeLog", "TradeNO", tradeNo, "GetStatus").toInt();
}

} // namespace stagedlist
