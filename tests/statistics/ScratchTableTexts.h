#pragma once

#include "platform/db/Database.h"
#include "statistics/ScratchLedger.h"

#include <QStringList>

namespace scratchtest {

// The scratch table of `ledger` as one text per row, in the ledger's shown order:
// "key|name|measures…|derived…", with the key and the name the ledger has, each measure as a
// plain number and each derived column as stored.
inline QStringList tableTexts(const ScratchLedger &ledger)
{
    const Db::RowSet rows = ReadScratchTable(ledger);
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList cells;
        for (const QString &column : {ledger.keyColumn, ledger.nameColumn}) {
            if (!column.isEmpty())
                cells << rows.value(row, column).toString();
        }
        for (const QString &measure : ledger.measures)
            cells << QString::number(rows.value(row, measure).toDouble());
        for (const QString &column : ledger.derived)
            cells << rows.value(row, column).toString();
        texts << cells.join(u'|');
    }
    return texts;
}

} // namespace scratchtest
