/*
 * Searches, reads and deletes the stock count bills. A mode and a text become a bound condition
 * that ReadCountBills runs, and a bill's key then fetches its lines. The mode numbers are
 * positions in the list of mode names, so that list and CountBillMode must keep the same order.
 */
#include "stock/CountBills.h"

#include "core/AppGlobals.h"

namespace countbills_detail {

QString likeTest(const QString &field)
{
    // The backslash named here has to match the escaping done by Db::escapeLike, so that a typed %
    // or _ is searched for literally.
    return field + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

} // namespace countbills_detail

QStringList CountBillSearchModes()
{
    return {QStringLiteral("显示全部"), QStringLiteral("模糊查询"), QStringLiteral("按单据编号查询"),
            QStringLiteral("按日期查询"), QStringLiteral("按备注查询")};
}

BoundSql CountBillCondition(int mode, const QString &text)
{
    using countbills_detail::likeTest;
    if (mode == BillShowAll)
        return {};
    // The text may stand anywhere in the field: "2024-03" searched by date becomes "%2024-03%" and
    // finds the bills of that month.
    const QString pattern = u'%' + Db::escapeLike(text) + u'%';
    const QString number = likeTest(QStringLiteral("BillID"));
    // Only the first ten characters are searched, so typed digits do not match a time of day.
    const QString date = likeTest(QStringLiteral("substr(\"Date\", 1, 10)"));
    const QString remark = likeTest(QStringLiteral("Remark"));
    const QString prefix = QStringLiteral("BillID <> '' AND ");
    switch (mode) {
    case BillByNumber:
        return {prefix + number, {pattern}};
    case BillByDate:
        return {prefix + date, {pattern}};
    case BillByRemark:
        return {prefix + remark, {pattern}};
    default:
        // AND binds tighter than OR, so without the parentheses the test for a number would cover
        // only the first alternative. Four question marks need the pattern four times.
        return {prefix + u'(' +
                    QStringList{number, date, likeTest(QStringLiteral("Operator")), remark}.join(
                        QStringLiteral(" OR ")) +
                    u')',
                {pattern, pattern, pattern, pattern}};
    }
}

Db::Rows ReadCountBills(const BoundSql &condition)
{
    QString select = QStringLiteral("SELECT * FROM zt_StockCheck");
    if (!condition.isEmpty())
        select += QStringLiteral(" WHERE ") + condition.sql;
    return Db::select(MainConnStr, select + QStringLiteral(" ORDER BY RecID DESC"),
                      condition.values);
}

Db::Rows ReadCountBillLines(const QString &billKey)
{
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT * FROM zt_StockCheck_Detail WHERE BillID = ? "
                                     "ORDER BY RecID"),
                      {billKey});
}

QStringList RecentCountBillValues(int mode)
{
    QString field;
    if (mode == BillByNumber)
        field = QStringLiteral("BillID");
    else if (mode == BillByDate)
        field = QStringLiteral("\"Date\"");
    else if (mode == BillByRemark)
        field = QStringLiteral("Remark");
    else
        return {};
    QStringList values;
    // The field is one of the fixed names above, never typed text. The limit applies before empty
    // values are dropped, so fewer than 50 may come back.
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("SELECT %1 FROM zt_StockCheck ORDER BY RecID DESC LIMIT 50")
                         .arg(field));
    for (const QSqlRecord &row : rows) {
        const QString value = row.value(0).toString();
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

// The lines are found by `billKey` and the bill by `recId`, so both must come from the same bill.
void DeleteCountBill(qint64 recId, const QString &billKey)
{
    Db::Transaction tx(MainConnStr);
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_StockCheck_Detail WHERE BillID = ?"),
             {billKey});
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_StockCheck WHERE RecID = ?"), {recId});
    tx.commit();
}
