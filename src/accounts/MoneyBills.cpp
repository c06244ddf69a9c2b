/*
 * Supplies what sets the two kinds of settlement bill apart and the database work their search
 * windows share. Each kind is one record of texts plus a pointer to its settlement, whose table
 * and column names are put into the SQL here; values typed or read are bound. Searching only
 * builds a condition, which the caller runs. Deleting undoes a settlement in one transaction,
 * finding the orders by the bill's key until that key is taken from them.
 */
#include "accounts/MoneyBills.h"

#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "ui/PagedList.h"

#include <QSqlRecord>

namespace moneybills_detail {

// The position of each text is its search mode, so the list must stay in step with
// MoneyBillSearchMode. The kinds differ only at index 4, the account mode.
QStringList modes(const QString &accountMode)
{
    return {QStringLiteral("显示全部"),     QStringLiteral("按单据编号查询"),
            QStringLiteral("按快递公司查询"), QStringLiteral("按备注查询"),
            accountMode,                    QStringLiteral("按货运单号查询"),
            QStringLiteral("模糊查询")};
}

MoneyBillKind codBills()
{
    MoneyBillKind kind;
    kind.settlement = &CodCollection();
    kind.caption = QStringLiteral("快递代收款单查询");
    kind.dueCaption = QStringLiteral("应收金额");
    kind.paidCaption = QStringLiteral("实收金额");
    kind.amountCaption = QStringLiteral("应收金额");
    kind.modes = modes(QStringLiteral("按收款账户查询"));
    kind.billKind = QStringLiteral("快递代收");
    kind.deleteQuestion = QStringLiteral(
        "删除快递代收款单将使“快递代收的订单”变成“未收款”状态，确定删除吗？");
    kind.deleteLog = QStringLiteral("删除快递代收收款单,单号:");
    kind.deletedBefore = QStringLiteral("收快递代收款单：");
    return kind;
}

MoneyBillKind postageBills()
{
    MoneyBillKind kind;
    kind.settlement = &PostagePayment();
    kind.caption = QStringLiteral("邮资月结付款单查询");
    kind.dueCaption = QStringLiteral("应付金额");
    kind.paidCaption = QStringLiteral("实付邮资");
    kind.amountCaption = QStringLiteral("应付邮资");
    kind.modes = modes(QStringLiteral("按付款账户查询"));
    kind.billKind = QStringLiteral("邮资月结");
    kind.dateCaption = QStringLiteral("付款日期：");
    kind.deleteQuestion = QStringLiteral("删除邮资月结付款单将使“邮资月结的订单”的邮资付款状态变成"
                                         "“邮资待付”状态，确定删除吗？");
    kind.deleteLog = QStringLiteral("删除邮资月结付款单,单号:");
    kind.deletedBefore = QStringLiteral("邮资月结付款单：");
    return kind;
}

} // namespace moneybills_detail

// Built at the first call and kept for the whole run, so callers may hold the reference.
const MoneyBillKind &CodBills()
{
    static const MoneyBillKind kind = moneybills_detail::codBills();
    return kind;
}

const MoneyBillKind &PostageBills()
{
    static const MoneyBillKind kind = moneybills_detail::postageBills();
    return kind;
}

BoundSql MoneyBillSearchCondition(const MoneyBillKind &kind, int mode, const QString &text)
{
    const SettlementKind &bills = *kind.settlement;
    switch (mode) {
    case MoneyBillAll:
        return {};
    case MoneyBillNumber:
        return ContainsAnyCondition({bills.billNoColumn}, text);
    case MoneyBillCourier:
        return ContainsAnyCondition({QStringLiteral("FreightCorp")}, text);
    case MoneyBillRemark:
        return ContainsAnyCondition({QStringLiteral("Remark")}, text);
    case MoneyBillAccount:
        return ContainsAnyCondition({QStringLiteral("AccountName")}, text);
    case MoneyBillWaybill: {
        // EXISTS lists a bill once however many of its orders match, where a join would repeat it.
        // The key columns are qualified because order and bill table use the same name, as in
        // zt_Trade.CodID = zt_COD.CodID. A typed "_" is escaped and so matches only itself.
        const QString key = bills.billKeyColumn;
        return {QStringLiteral("EXISTS (SELECT 1 FROM zt_Trade WHERE zt_Trade.") + bills.keyColumn +
                    QStringLiteral(" = ") + bills.billTable + u'.' + key +
                    QStringLiteral(" AND PostID LIKE ? ESCAPE '\\')"),
                {u'%' + Db::escapeLike(text) + u'%'}};
    }
    // Takes the fuzzy mode and also index -1, when no mode is chosen; one matching column out of
    // the four is enough.
    default:
        return ContainsAnyCondition({bills.billNoColumn, QStringLiteral("FreightCorp"),
                                     QStringLiteral("Remark"), QStringLiteral("AccountName")},
                                    text);
    }
}

Db::RowSet MoneyBillOrders(const MoneyBillKind &kind, const QString &billKey)
{
    // Without this test an empty key would match each order whose key column holds an empty text.
    if (billKey.isEmpty())
        return {};
    return Db::selectRows(MainConnStr,
                      QStringLiteral("SELECT * FROM zt_Trade WHERE ") + kind.settlement->keyColumn +
                          QStringLiteral(" = ? ORDER BY RecID"),
                      {billKey});
}

MoneyBillDeleteOutcome DeleteMoneyBill(const MoneyBillKind &kind, qint64 recId,
                                       const QString &billKey, const QString &billNo,
                                       const AskUser &ask,
                                       const std::function<void(int, int)> &logged)
{
    const SettlementKind &bills = *kind.settlement;
    if (billKey.isEmpty())
        return {};
    // Asked before the transaction opens, so no transaction is held while the user decides.
    if (!ask({kind.deleteQuestion, Question::Buttons::OkCancel}))
        return {};
    const QString byKey = QStringLiteral(" WHERE ") + bills.keyColumn + QStringLiteral(" = ?");
    Db::Transaction tx(MainConnStr);
    // Reopening the orders and reading them for the log both go by the key, so DetachBillOrders,
    // which takes the key away, has to come after them.
    ReopenBillOrders(bills.orderColumns(), billKey, bills.waiting);
    const Db::Rows orders =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT ID FROM zt_Trade") + byKey + QStringLiteral(" ORDER BY RecID"),
                   {billKey});
    const QString event = kind.deleteLog + billNo + QStringLiteral(" 。");
    for (int i = 0; i < orders.size(); ++i) {
        AddTradeLog(orders.at(i).value(0).toString(), event);
        // Runs inside the open transaction, before anything is committed. For 3 orders it is told
        // (1, 3), (2, 3), (3, 3); a bill without orders never calls it.
        if (logged)
            logged(i + 1, int(orders.size()));
    }
    DetachBillOrders(bills.orderColumns(), billKey);
    Db::exec(MainConnStr,
             QStringLiteral("DELETE FROM ") + bills.billTable + QStringLiteral(" WHERE RecID = ?"),
             {recId});
    tx.commit();
    // For a collection bill numbered K1 the message reads "收快递代收款单：K1 被删除！".
    return {true, kind.deletedBefore + billNo + QStringLiteral(" 被删除！")};
}
