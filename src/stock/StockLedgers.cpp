#include "stock/StockLedgers.h"

#include "core/AppGlobals.h"
#include "core/LedgerPeriod.h"
#include "stock/StockLists.h"

namespace stockledgers_detail {

const QString Approved = QStringLiteral("已审核");

StockLedgerProfile inProfile()
{
    return {StockBillKind::In,
            QStringLiteral("入库明细账"),
            QStringLiteral("入库原因"),
            QStringLiteral("请选择入库原因！"),
            QStringLiteral("入库数据不存在！"),
            QStringLiteral("money"),
            true,
            {QStringLiteral("GoodsNO"), QStringLiteral("Name"), QStringLiteral("Spec"),
             QStringLiteral("Unit"), QStringLiteral("Price"), QStringLiteral("Count"),
             QStringLiteral("money")}};
}

StockLedgerProfile outProfile()
{
    return {StockBillKind::Out,
            QStringLiteral("出库明细账"),
            QStringLiteral("出库原因"),
            QStringLiteral("请选择出库原因！"),
            QStringLiteral("出库数据不存在！"),
            QStringLiteral("Total"),
            false,
            {QStringLiteral("GoodsNO"), QStringLiteral("Name"), QStringLiteral("Spec"),
             QStringLiteral("Unit"), QStringLiteral("Price"), QStringLiteral("Count"),
             QStringLiteral("Total")}};
}

LedgerPeriod periodOf(const StockLedgerFilter &filter)
{
    return {filter.from, filter.to};
}

} // namespace stockledgers_detail

const StockLedgerProfile &StockLedgerProfileOf(StockBillKind kind)
{
    static const StockLedgerProfile in = stockledgers_detail::inProfile();
    static const StockLedgerProfile out = stockledgers_detail::outProfile();
    return kind == StockBillKind::In ? in : out;
}

std::optional<StockLedgerProblem> CheckStockLedgerFilter(StockBillKind kind,
                                                         const StockLedgerFilter &filter)
{
    const StockLedgerProfile &profile = StockLedgerProfileOf(kind);
    if (filter.dateOn && stockledgers_detail::periodOf(filter).isReversed())
        return StockLedgerProblem{QStringLiteral("日期不正确，请重新选择！"),
                                  QStringLiteral("DateTimePicker1")};
    if (filter.reasonOn && filter.reason.isEmpty())
        return StockLedgerProblem{profile.reasonMissing, QStringLiteral("suiComboBox1")};
    if (filter.goodsOn && filter.goodsNo.isEmpty())
        return StockLedgerProblem{QStringLiteral("请选择商品编号！"), QStringLiteral("suiEdit1")};
    if (profile.supplierFilter && filter.supplierOn && filter.supplier.isEmpty())
        return StockLedgerProblem{QStringLiteral("请选择供应商！"), QStringLiteral("suiComboBox4")};
    return std::nullopt;
}

BoundSql StockLedgerStatement(StockBillKind kind, const StockLedgerFilter &filter)
{
    using namespace stockledgers_detail;
    const StockBillProfile &bills = StockBillProfileOf(kind);
    const StockLedgerProfile &profile = StockLedgerProfileOf(kind);
    QStringList fields;
    const auto field = [&fields](const char *table, const QString &name) {
        const QString quoted = Db::quoteName(name);
        fields << QString::fromLatin1(table) + u'.' + quoted + QStringLiteral(" AS ") + quoted;
    };
    for (const char *name : {"BillID", "Date", "Reason"})
        field("h", QString::fromLatin1(name));
    if (profile.supplierFilter)
        field("h", QStringLiteral("Provider"));
    for (const QString &name : profile.lineFields)
        field("l", name);

    BoundSql statement;
    statement.sql = QStringLiteral("SELECT ") + fields.join(u',') + QStringLiteral(" FROM ") +
                    Db::quoteName(bills.headerTable) + QStringLiteral(" h JOIN ") +
                    Db::quoteName(bills.lineTable) +
                    QStringLiteral(" l ON l.ID = h.ID WHERE h.") +
                    Db::quoteName(bills.statusColumn) + QStringLiteral(" = ?");
    statement.values << Approved;
    const auto add = [&statement](const QString &condition, const QVariantList &values) {
        statement.sql += QStringLiteral(" AND ") + condition;
        statement.values += values;
    };
    if (filter.dateOn)
        add(QStringLiteral("h.\"Date\" >= ? AND h.\"Date\" < ?"),
            {periodOf(filter).startText(), periodOf(filter).endText()});
    if (filter.reasonOn)
        add(QStringLiteral("h.Reason = ?"), {filter.reason});
    if (filter.goodsOn)
        add(QStringLiteral("l.GoodsNO = ?"), {filter.goodsNo});
    if (profile.supplierFilter && filter.supplierOn)
        add(QStringLiteral("h.Provider = ?"), {filter.supplier});
    // A goods without a class may hold NULL or the empty text; both are "no class".
    if (filter.classOn)
        add(QStringLiteral("l.GoodsNO IN (SELECT GoodsNO FROM zt_Goods "
                           "WHERE coalesce(Class, '') = ?)"),
            {filter.classPath.isNull() ? QStringLiteral("") : filter.classPath});
    statement.sql += QStringLiteral(" ORDER BY h.RecID, l.RecID");
    return statement;
}

Db::RowSet ReadStockLedger(StockBillKind kind, const StockLedgerFilter &filter)
{
    const BoundSql statement = StockLedgerStatement(kind, filter);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
}

QStringList StockLedgerReasons(StockBillKind kind)
{
    if (kind == StockBillKind::In)
        return StockInReasonList();
    return StockOutReasonList()
           << QStringLiteral("出售") << QStringLiteral("现款销售") << QStringLiteral("换货增货");
}
