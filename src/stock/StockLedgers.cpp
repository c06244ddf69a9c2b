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

PartedQuery StockLedgerQuery(StockBillKind kind, const StockLedgerFilter &filter)
{
    using namespace stockledgers_detail;
    const StockBillProfile &bills = StockBillProfileOf(kind);
    const StockLedgerProfile &profile = StockLedgerProfileOf(kind);
    const QString header = Db::quoteName(bills.headerTable);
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
    fields << QStringLiteral("h.RecID AS BillRecID") << QStringLiteral("l.RecID AS LineRecID");

    PartedQuery query;
    query.keys = QStringList{QStringLiteral("BillRecID"), QStringLiteral("LineRecID")};
    BoundSql &statement = query.statement;
    statement.sql = QStringLiteral("SELECT ") + fields.join(u',') + QStringLiteral(" FROM ") +
                    header + QStringLiteral(" h JOIN ") + Db::quoteName(bills.lineTable) +
                    QStringLiteral(" l ON l.ID = h.ID WHERE h.") +
                    Db::quoteName(bills.statusColumn) + QStringLiteral(" = ?");
    statement.values << Approved;
    const auto add = [&statement](const QString &condition, const QVariantList &values) {
        statement.sql += QStringLiteral(" AND ") + condition;
        statement.values += values;
    };
    // One goods is found through the lines' goods number index, and its few lines sorted.
    // Otherwise the bills are read in key order, each with its lines (which the line index
    // by bill keeps in their order), so the first rows come without reading the rest: a
    // period bounds the keys read by those of its bills (the date index), and a later part
    // starts at its first bill.
    const bool oneGoods = filter.goodsOn;
    query.boundFirstKey = !oneGoods;
    if (filter.dateOn) {
        const QVariantList period = {periodOf(filter).startText(), periodOf(filter).endText()};
        add(QStringLiteral("h.\"Date\" >= ? AND h.\"Date\" < ?"), period);
        if (!oneGoods) {
            const QString keys = QStringLiteral(" FROM ") + header +
                                 QStringLiteral(" WHERE \"Date\" >= ? AND \"Date\" < ?)");
            add(QStringLiteral("h.RecID BETWEEN (SELECT min(RecID)") + keys +
                    QStringLiteral(" AND (SELECT max(RecID)") + keys,
                period + period);
        }
    }
    if (filter.reasonOn)
        add(QStringLiteral("h.Reason = ?"), {filter.reason});
    if (oneGoods)
        add(QStringLiteral("l.GoodsNO = ?"), {filter.goodsNo});
    if (profile.supplierFilter && filter.supplierOn)
        add(QStringLiteral("h.Provider = ?"), {filter.supplier});
    // The goods of the class come from the class index; each line is tested against them
    // (the + keeps them from driving the read, which would sort all their lines first). A
    // goods without a class may hold NULL or the empty text; both are "no class". The path is
    // matched exactly, letter case included.
    if (filter.classOn) {
        if (filter.classPath.isEmpty())
            add(QStringLiteral("+l.GoodsNO IN (SELECT GoodsNO FROM zt_Goods "
                               "WHERE Class = '' OR Class IS NULL)"),
                {});
        else
            add(QStringLiteral("+l.GoodsNO IN (SELECT GoodsNO FROM zt_Goods "
                               "WHERE Class = ? AND Class = ? COLLATE BINARY)"),
                {filter.classPath, filter.classPath});
    }
    return query;
}

Db::RowSet ReadStockLedger(StockBillKind kind, const StockLedgerFilter &filter)
{
    const BoundSql whole = OrderedPartedQuery(StockLedgerQuery(kind, filter));
    return Db::selectRows(MainConnStr, whole.sql, whole.values);
}

QStringList StockLedgerReasons(StockBillKind kind)
{
    if (kind == StockBillKind::In)
        return StockInReasonList();
    return StockOutReasonList()
           << QStringLiteral("出售") << QStringLiteral("现款销售") << QStringLiteral("换货增货");
}
