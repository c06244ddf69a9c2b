/*
 * Holds the rules for searching, locking and deleting stock bills, with what differs between the
 * two kinds kept in two profiles. Searches only build SQL conditions for the list to run. A
 * deletion reads the record, tests the lock and asks the user, then reads again inside a
 * transaction, reverses the stock if the bill was posted and removes the rows. The reversal works
 * from the stored lines, so it has to come before their removal. The advanced search functions sit
 * in one static slot per kind, filled from outside.
 */
#include "stock/StockBills.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TextIndexes.h"
#include "operations/GoodsLookups.h"
#include "operations/StockPostings.h"
#include "platform/db/Database.h"
#include "stock/StockLists.h"
#include "ui/PagedList.h"

namespace stockbills_detail {

const QString QuestionText = QStringLiteral("库存将引起变动，确定删除吗？");
// Middle part of the lock hints: a refusal goes before it, and the kind of bill that can offset
// the locked one goes after it.
const QString Offset = QStringLiteral("\r\n 可以做一张相反数量的");

StockBillProfile inProfile()
{
    // Filled by position, so the order must follow the struct's members. The header table stands
    // in for the goods view and the line key is empty, because in-bill goods searches test the
    // lines with a subquery and keep one row per bill. The mode captions must stay in the order of
    // the BillSearch values, since the browser compares the combo box index with them.
    return {StockBillKind::In,
            QStringLiteral("入库单"),
            QStringLiteral("zt_StockIN"),
            QStringLiteral("zt_StockIN_Detail"),
            QStringLiteral("zt_StockIN"),
            QString(),
            QStringLiteral("curStatus"),
            {QStringLiteral("显示全部"), QStringLiteral("按单据编号查询"),
             QStringLiteral("按入库原因查询"), QStringLiteral("按供应商查询"),
             QStringLiteral("按货品编号查询"), QStringLiteral("按货品名称查询"),
             QStringLiteral("模糊查询")},
            QStringLiteral("删除入库单："),
            QStringLiteral("删除入库单明细："),
            QStringLiteral("入库单被删除！"),
            QStringLiteral("入库明细被删除！"),
            {QStringLiteral("Price"), QStringLiteral("money")}};
}

StockBillProfile outProfile()
{
    // Goods searches read V_stockout here, which has a row per bill line, and LineRecID tells the
    // lines of one bill apart.
    return {StockBillKind::Out,
            QStringLiteral("出库单"),
            QStringLiteral("zt_StockOut"),
            QStringLiteral("zt_StockOut_Detail"),
            QStringLiteral("V_stockout"),
            QStringLiteral("LineRecID"),
            QStringLiteral("Status"),
            {QStringLiteral("显示全部"), QStringLiteral("按单据编号查询"),
             QStringLiteral("按出库原因查询"), QStringLiteral("按备注查询"),
             QStringLiteral("按货品编号查询"), QStringLiteral("按货品名称查询"),
             QStringLiteral("模糊查询")},
            QStringLiteral("删除出库单："),
            QStringLiteral("删除出库单明细："),
            QStringLiteral("出库单被删除！"),
            QStringLiteral("出库明细被删除！"),
            {QStringLiteral("Price"), QStringLiteral("Total")}};
}

// In-bills that have a line whose `column` contains the text.
BoundSql inBillLinesContain(const QString &column, const QString &text)
{
    // The subquery names zt_StockIN.ID, so the condition fits only a query that reads that table
    // under its own name. The text is escaped before the wildcards are added: 10% is sent as
    // %10\%% and its own percent sign matches literally.
    return {QStringLiteral("EXISTS (SELECT 1 FROM zt_StockIN_Detail d WHERE d.ID = zt_StockIN.ID "
                           "AND d.") +
                Db::quoteName(column) + QStringLiteral(" LIKE ? ESCAPE '\\')"),
            {u'%' + Db::escapeLike(text) + u'%'}};
}

// The bills (by their key ID) with a line whose goods number contains the text, through the
// lines' text index: it gives the candidate lines, the LIKE test keeps its rows. None when the
// text is too short for the index or the file lacks it; the lines are then tested one by one.
std::optional<BoundSql> billsWithGoodsNumber(const StockBillProfile &profile, const QString &text)
{
    const TextIndex *index = FindTextIndex(profile.lineTable, {QStringLiteral("GoodsNO")});
    if (!index || !TextIndexFinds(text) || !Db::tableExists(MainConnStr, index->name))
        return std::nullopt;
    const QString name = Db::quoteName(index->name);
    // The index name appears twice, as the table and as the left side of MATCH, which searches the
    // whole index. The unary plus before d.GoodsNO keeps SQLite from using an ordinary index for
    // that term, so the text index supplies the candidates. The values follow the placeholders:
    // match text first, LIKE pattern second.
    return BoundSql{QStringLiteral("ID IN (SELECT d.ID FROM ") + Db::quoteName(profile.lineTable) +
                        QStringLiteral(" d WHERE d.RecID IN (SELECT rowid FROM ") + name +
                        QStringLiteral(" WHERE ") + name +
                        QStringLiteral(" MATCH ?) AND +d.GoodsNO LIKE ? ESCAPE '\\')"),
                    {TextIndexMatch(*index, {QStringLiteral("GoodsNO")}, text),
                     u'%' + Db::escapeLike(text) + u'%'}};
}

// Any status but these two counts as posted, an empty or NULL one included, so the stock of such a
// bill is reversed when it is deleted.
bool isPosted(const QString &status)
{
    return status != QStringLiteral("待审核") && status != QStringLiteral("被取消");
}

QString text(const QSqlRecord &row, const char *field)
{
    return row.value(QLatin1String(field)).toString();
}

std::optional<QSqlRecord> billHeader(const StockBillProfile &profile, const QString &billKey)
{
    return Db::selectFirst(MainConnStr,
                           QStringLiteral("SELECT * FROM ") + Db::quoteName(profile.headerTable) +
                               QStringLiteral(" WHERE ID = ? ORDER BY RecID LIMIT 1"),
                           {billKey});
}

// Puts one line's stock movement back and logs it under `summary`.
void reverseLine(StockBillKind kind, const QSqlRecord &line, const QString &summary)
{
    const QString goodsNo = text(line, "GoodsNO");
    const QString spec = text(line, "Spec");
    const double count = line.value(QStringLiteral("Count")).toDouble();
    // Deleting an out-bill line of 3 takes 3 back into stock at the unit cost found now, not at
    // the line's price; deleting an in-bill line of 3 issues 3. The last argument of the log call
    // follows the direction: 0 for goods coming back, 1 for goods leaving.
    if (kind == StockBillKind::Out) {
        // Goods whose cost is unknown must not pull their average cost down to 0.
        PostStockIn(goodsNo, QString(), spec, count, GetUnitCost(goodsNo), true);
        LogStockChange(goodsNo, spec, count, summary, 0);
    } else {
        PostStockOut(goodsNo, spec, count);
        LogStockChange(goodsNo, spec, count, summary, 1);
    }
}

bool confirmed(const AskUser &ask)
{
    return ask({QuestionText, Question::Buttons::OkCancel});
}

AdvancedBillSearch &advancedSearch(StockBillKind kind)
{
    // Returned by reference, so installing a search writes the same object that later look-ups
    // read.
    static AdvancedBillSearch in;
    static AdvancedBillSearch out;
    return kind == StockBillKind::In ? in : out;
}

} // namespace stockbills_detail

const StockBillProfile &StockBillProfileOf(StockBillKind kind)
{
    // Built on the first call and constant afterwards, so callers may keep references to them.
    static const StockBillProfile in = stockbills_detail::inProfile();
    static const StockBillProfile out = stockbills_detail::outProfile();
    return kind == StockBillKind::In ? in : out;
}

StockBillSearch StockBillSearchCondition(StockBillKind kind, int mode, const QString &text)
{
    using namespace stockbills_detail;
    const bool in = kind == StockBillKind::In;
    switch (mode) {
    case BillSearchAll:
        // With no condition the list is not narrowed, and the text is ignored.
        return {};
    case BillSearchNumber:
        return {ContainsAnyCondition({QStringLiteral("BillID")}, text)};
    case BillSearchReason:
        return {ContainsAnyCondition({QStringLiteral("Reason")}, text)};
    case BillSearchRemarkOrProvider:
        return {ContainsAnyCondition({in ? QStringLiteral("Provider") : QStringLiteral("Remark")},
                                     text)};
    case BillSearchGoodsNumber: {
        const std::optional<BoundSql> bills = billsWithGoodsNumber(StockBillProfileOf(kind), text);
        // An in-bill search needs only the bills, so either form serves: the indexed one when
        // available, otherwise the line-by-line subquery.
        if (in)
            return {bills ? *bills : inBillLinesContain(QStringLiteral("GoodsNO"), text)};
        // The goods view has a row per line: of the bills with a matching line, the matching
        // lines.
        BoundSql condition = ContainsAnyCondition({QStringLiteral("GoodsNO")}, text);
        if (bills) {
            // The bill test finds candidates and the row test drops their other lines: a bill with
            // goods A1 and B2 searched for A1 gives one row. The brackets keep an OR inside either
            // part from reaching the other, and the values are joined in the same order as the
            // parts.
            condition.sql = u'(' + bills->sql + QStringLiteral(") AND (") + condition.sql + u')';
            condition.values = bills->values + condition.values;
        }
        return {condition, true};
    }
    case BillSearchGoodsName:
        // An in-bill with three matching lines is listed once, an out-bill with three matching
        // lines three times.
        if (in)
            return {inBillLinesContain(QStringLiteral("Name"), text)};
        return {ContainsAnyCondition({QStringLiteral("Name")}, text), true};
    // Takes the last mode, the fuzzy search, and any value without a case of its own.
    default: {
        QStringList columns = {QStringLiteral("BillID"), QStringLiteral("Reason")};
        if (in)
            columns.append(QStringLiteral("Provider"));
        return {ContainsAnyCondition(columns, text)};
    }
    }
}

StockBillLock StockBillDeleteLock(StockBillKind kind, const QSqlRecord &bill)
{
    using namespace stockbills_detail;
    StockBillLock lock;
    if (kind == StockBillKind::In) {
        // Needs both the reason 退货入库 and at least one of the two operation fields; a return with
        // both fields empty can be deleted.
        lock.locked = text(bill, "Reason") == QStringLiteral("退货入库") &&
                      !(text(bill, "OperationNO").isEmpty() && text(bill, "OperationID").isEmpty());
        if (lock.locked) {
            lock.billHint = QStringLiteral("不允许删除交易生成的退货入库单！") + Offset +
                            QStringLiteral("退货入库单冲抵");
            lock.lineHint = QStringLiteral("不允许删除交易生成的退货入库单明细！") + Offset +
                            QStringLiteral("退货入库单冲抵");
        }
        return lock;
    }
    // For out-bills a filled TradeID is enough, whatever the reason. A record without that field
    // reads as empty and so as unlocked, so callers must pass the full row.
    lock.locked = !text(bill, "TradeID").isEmpty();
    if (lock.locked) {
        lock.billHint =
            QStringLiteral("不允许删除交易生成的出库单！") + Offset + QStringLiteral("入库单冲抵");
        lock.lineHint = QStringLiteral("不允许删除交易生成的出库单明细！") + Offset +
                        QStringLiteral("入库单冲抵");
    }
    return lock;
}

StockBillDeleteOutcome DeleteStockBill(StockBillKind kind, const QString &billKey,
                                       const AskUser &ask)
{
    using namespace stockbills_detail;
    const StockBillProfile &profile = StockBillProfileOf(kind);
    // An empty key would match every row whose ID is empty, in the deletes as well.
    if (billKey.isEmpty())
        return {};
    const std::optional<QSqlRecord> shown = billHeader(profile, billKey);
    if (!shown)
        return {};
    // Tested on the stored row rather than the listed one, and before the question, so the user is
    // not asked about a deletion that will be refused.
    if (const StockBillLock lock = StockBillDeleteLock(kind, *shown); lock.locked)
        return {false, lock.billHint};
    // Asked before the transaction opens, so the database is not held while the dialog waits.
    if (!confirmed(ask))
        return {};

    Db::Transaction transaction(MainConnStr);
    // Read again under the write lock: the other program may have changed it meanwhile.
    const std::optional<QSqlRecord> bill = billHeader(profile, billKey);
    if (!bill) {
        // Nothing has been written at this point; a bill that vanished meanwhile ends without a
        // message.
        transaction.commit();
        return {};
    }
    // Bills awaiting approval or cancelled lose their rows only, with no stock posting and no log
    // entry.
    if (isPosted(bill->value(profile.statusColumn).toString())) {
        const QString summary = profile.billSummary + text(*bill, "BillID");
        const Db::Rows lines = Db::select(MainConnStr,
                                          QStringLiteral("SELECT GoodsNO, Spec, \"Count\" FROM ") +
                                              Db::quoteName(profile.lineTable) +
                                              QStringLiteral(" WHERE ID = ? ORDER BY RecID"),
                                          {billKey});
        for (const QSqlRecord &line : lines)
            reverseLine(kind, line, summary);
    }
    // The removal shares the transaction with the reversal, so the stock and the bill change
    // together or not at all.
    Db::exec(MainConnStr,
             QStringLiteral("DELETE FROM ") + Db::quoteName(profile.lineTable) +
                 QStringLiteral(" WHERE ID = ?"),
             {billKey});
    Db::exec(MainConnStr,
             QStringLiteral("DELETE FROM ") + Db::quoteName(profile.headerTable) +
                 QStringLiteral(" WHERE ID = ?"),
             {billKey});
    transaction.commit();
    return {true, profile.billDeleted};
}

StockBillDeleteOutcome DeleteStockBillLine(StockBillKind kind, qint64 lineRecId, const AskUser &ask)
{
    using namespace stockbills_detail;
    const StockBillProfile &profile = StockBillProfileOf(kind);
    const QString lineSql = QStringLiteral("SELECT ID, GoodsNO, Spec, \"Count\" FROM ") +
                            Db::quoteName(profile.lineTable) + QStringLiteral(" WHERE RecID = ?");
    const std::optional<QSqlRecord> shown = Db::selectFirst(MainConnStr, lineSql, {lineRecId});
    // A line without a bill ID cannot be traced to a header, so it is left alone.
    if (!shown || text(*shown, "ID").isEmpty())
        return {};
    const QString billKey = text(*shown, "ID");
    const std::optional<QSqlRecord> bill = billHeader(profile, billKey);
    // A line whose header is missing has nothing to lock it and can still be deleted.
    if (bill) {
        if (const StockBillLock lock = StockBillDeleteLock(kind, *bill); lock.locked)
            return {false, lock.lineHint};
    }
    if (!confirmed(ask))
        return {};

    Db::Transaction transaction(MainConnStr);
    // The quantity reversed is the one stored now: if the line went from 5 to 8 while the question
    // was open, 8 is reversed.
    const std::optional<QSqlRecord> line = Db::selectFirst(MainConnStr, lineSql, {lineRecId});
    if (!line) {
        transaction.commit();
        return {};
    }
    const std::optional<QSqlRecord> header = billHeader(profile, billKey);
    // A missing header becomes an empty record. Its status then reads as empty, which counts as
    // posted, so the stock is still reversed, with no bill number in the log text.
    const QSqlRecord headerRow = header.value_or(QSqlRecord());
    if (isPosted(headerRow.value(profile.statusColumn).toString()))
        reverseLine(kind, *line, profile.lineSummary + text(headerRow, "BillID"));
    // Only the line goes; the header row stays, even when this was its last line.
    Db::exec(MainConnStr,
             QStringLiteral("DELETE FROM ") + Db::quoteName(profile.lineTable) +
                 QStringLiteral(" WHERE RecID = ?"),
             {lineRecId});
    transaction.commit();
    return {true, profile.lineDeleted};
}

void SetStockInBillRemark(qint64 billRecId, const QString &remark)
{
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_StockIN SET Remark = ? WHERE RecID = ?"),
             {remark, billRecId});
}

QStringList StockInSearchReasons()
{
    QStringList reasons = StockInReasonList();
    // A blank reason would be an empty search text, so it is not offered.
    reasons.removeAll(QString());
    return reasons;
}

QString StockInBillKeyOf(const QString &billID)
{
    // BillID is the number shown to the user, ID the key the lines refer to. The result is an
    // empty string when no bill has that number.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT ID FROM zt_StockIN WHERE BillID = ? "
                                     "ORDER BY RecID LIMIT 1"),
                      {billID})
        .toString();
}

Db::Rows StockBillLinesShown(StockBillKind kind, Db::Rows lines)
{
    const QStringList &amounts = StockBillProfileOf(kind).lineAmounts;
    for (QSqlRecord &line : lines) {
        for (const QString &field : amounts) {
            const QVariant value = line.value(field);
            // NULL amounts stay NULL instead of turning into 0, and a field the line lacks is
            // passed over the same way. The change is made on the copy of the rows that is
            // returned.
            if (!value.isNull())
                line.setValue(field, QVariant::fromValue(MoneyFigure::of(value.toDouble())));
        }
    }
    return lines;
}

StockInBillView ReadStockInBill(const QString &billKey)
{
    // For an unknown key the header stays an empty record, which is how a caller can tell. The
    // lines come back as stored, without the money format StockBillLinesShown gives.
    StockInBillView view;
    if (const std::optional<QSqlRecord> header =
            stockbills_detail::billHeader(StockBillProfileOf(StockBillKind::In), billKey))
        view.header = *header;
    view.lines = Db::select(
        MainConnStr, QStringLiteral("SELECT * FROM zt_StockIN_Detail WHERE ID = ? ORDER BY RecID"),
        {billKey});
    return view;
}

void InstallAdvancedBillSearch(StockBillKind kind, AdvancedBillSearch search)
{
    // Replaces any search installed before. The browser enables its button only while it is being
    // built, so the search must be installed before the window is created.
    stockbills_detail::advancedSearch(kind) = std::move(search);
}

const AdvancedBillSearch &AdvancedBillSearchOf(StockBillKind kind)
{
    return stockbills_detail::advancedSearch(kind);
}
