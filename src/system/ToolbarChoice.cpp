/*
 * Keeps each operator's toolbar designer lists in zt_Toolbar and finds slot numbers for new
 * separators. A save rewrites both lists at once, while a read returns the flag 0 rows alone and
 * turns to the local file when the operator has none. The functions share no state apart from
 * these tables.
 */
#include "system/ToolbarChoice.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

namespace {

// An empty operator is the empty text, never NULL.
QString operatorText(const QString &operatorName)
{
    // In SQL a bound NULL matches nothing in "Operator = ?", so rows stored under it could be
    // neither read nor replaced later.
    return operatorName.isNull() ? QStringLiteral("") : operatorName;
}

QList<ToolbarRow> rowsOf(const Db::Rows &records)
{
    QList<ToolbarRow> rows;
    // The values are taken by position, so both SELECTs must keep the order name, value, index.
    for (const QSqlRecord &record : records)
        rows.append({record.value(0).toString(), record.value(1).toInt(), record.value(2).toInt()});
    return rows;
}

constexpr int FirstSeparatorSlot = 222;
constexpr int LastSlot = 998;

} // namespace

QList<ToolbarRow> ReadOfferedToolbarRows(const QString &operatorName)
{
    const QList<ToolbarRow> offered =
        rowsOf(Db::select(MainConnStr,
                          QStringLiteral("SELECT btn_Name, btn_Value, btn_Index FROM zt_Toolbar "
                                         "WHERE flag = 0 AND Operator = ? ORDER BY btn_Index"),
                          {operatorText(operatorName)}));
    if (!offered.isEmpty())
        return offered;
    return rowsOf(Db::select(LocalConnStr,
                             QStringLiteral("SELECT btn_Name, btn_Value, btn_Index FROM Toolbar "
                                            "ORDER BY btn_Index")));
}

void SaveToolbarChoice(const QString &operatorName, const QList<ToolbarRow> &offered,
                       const QList<ToolbarRow> &chosen)
{
    const QString owner = operatorText(operatorName);
    Db::Transaction transaction(MainConnStr);
    // The DELETE does not look at flag, so a button missing from both lists is gone after the
    // save.
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Toolbar WHERE Operator = ?"), {owner});
    const QList<QPair<int, const QList<ToolbarRow> *>> lists = {{0, &offered}, {1, &chosen}};
    for (const auto &[flag, rows] : lists) {
        for (int index = 0; index < rows->size(); ++index) {
            const ToolbarRow &row = rows->at(index);
            // The place comes from the loop and not from row.btn_Index: the third row of either
            // list is stored with 2, whatever it carried before.
            Db::exec(MainConnStr,
                     QStringLiteral("INSERT INTO zt_Toolbar (Operator, btn_Name, btn_Value, "
                                    "btn_Index, flag) VALUES (?, ?, ?, ?, ?)"),
                     {owner, row.btn_Name, row.btn_Value, index, flag});
        }
    }
    transaction.commit();
}

void ResetToolbarChoice()
{
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Toolbar"));
}

int SeparatorSlot(const QString &drawn, const QSet<int> &used)
{
    bool ok = false;
    const int slot = drawn.toInt(&ok);
    // "345" is returned as 345 while it is unused. "100" is out of range and "abc" is no number,
    // so both go on to the search, which gives 224 when 222 and 223 are taken.
    if (ok && slot >= FirstSeparatorSlot && slot <= LastSlot && !used.contains(slot))
        return slot;
    for (int free = FirstSeparatorSlot; free <= LastSlot; ++free) {
        if (!used.contains(free))
            return free;
    }
    return -1;
}
