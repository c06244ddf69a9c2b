/*
 * Reads a stored order into dialog texts, checks an amended version of it and writes the changed
 * blocks back. Saving opens a transaction, runs the check, and hands the checked lines with their
 * parsed numbers to the write step, so the numbers checked are the numbers stored. Changed lines
 * are not patched: the old reservations are released, the old rows deleted and new rows appended,
 * in that order. The check runs before that release, so it works out the stock as it will be once
 * the order's own reservations are gone. The goods list and weight gained from rewriting the lines
 * then go into the order row together with the edited fields.
 */
#include "order/registration/OrderAmendmentPosting.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/CustomerRow.h"
#include "operations/GoodsLookups.h"
#include "operations/OrderRow.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "order/registration/OrderLineWriting.h"
#include "order/registration/TradeRecord.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QHash>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace orderamendmentposting_detail {

// NULL and a column missing from the row both come back as an empty text, so callers cannot tell
// them from a stored empty string.
QString textOf(const QSqlRecord &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// A number column as the dialog shows it: the stored amount whole, in plain decimals without
// trailing zeros, so that saving the text stores the amount it came from; empty for no value.
QString numberTextOf(const QSqlRecord &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    if (value.isNull() || value.toString().isEmpty())
        return QString();
    return MoneyFigure::of(value.toDouble()).text();
}

// NULL counts as 0 and so gives no mark. ReadOrderForAmendment turns the mark back into a flag by
// testing whether the text is empty.
QString markOf(const QSqlRecord &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toInt() != 0 ? OrderGoodsGridModel::Tick
                                                               : QString();
}

// An amount field of the order row: empty stores no value.
QVariant amountOf(const QString &text)
{
    // The null variant still carries the type Double and is bound as SQL NULL, which keeps "no
    // amount" apart from a stored 0. A text of spaces alone is trimmed to nothing and so also
    // stores NULL.
    const QString trimmed = Text::trim(text);
    if (trimmed.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    return Db::ToCurrency(CheckedCellNumber(trimmed));
}

// The refusal of an amount field as every box of money reads it: empty passes and stores no
// value, a text that is no number gets the field's `message`, a number no amount holds is told
// what is wrong with it, naming the field by `box`.
QString amountFault(const QString &text, const QString &box, const QString &message)
{
    // An empty result means the field passes; CheckOrderAmendment takes a non-empty one as the
    // message to show.
    const TypedMoney typed = ReadTypedMoney(text);
    if (typed.fault == MoneyTextFault::Empty)
        return QString();
    return AmountBoxRefusal(typed, box, message);
}

// What releasing the stored lines of one order frees of each goods, and the available stock
// as it will be afterwards. Mirrors ReleaseTradeReservations: a bundle line frees its parts
// (part count × quantity), any other line its own goods; OrderCount never goes below 0.
class StockBesidesOrder
{
public:
    // Sums the order's stored lines per goods once, so later questions only need the goods row and
    // this table. Two lines of the same goods with 2 and 3 pieces free 5 together. The table stays
    // as built: changes to the stored lines after construction are not seen.
    explicit StockBesidesOrder(const QString &tradeId)
    {
        const Db::Rows lines =
            ReadOrderLines(tradeId, {QStringLiteral("GoodsNO"), QStringLiteral("Count"),
                                     QStringLiteral("bFitGoods")});
        for (const QSqlRecord &line : lines) {
            const QString goodsNO = line.value(0).toString();
            const double count = line.value(1).toDouble();
            // A line without the bundle flag frees its own goods; the hash starts a new key at 0,
            // so the first line needs no special case.
            if (line.value(2).toInt() == 0) {
                m_freed[key(goodsNO)] += count;
                continue;
            }
            // The quantity is rounded to currency precision before multiplying and each product
            // again after it. With 3 bundles holding 2 of a part, 6 of that part are freed.
            const double bundles = Db::ToCurrency(count);
            for (const QSqlRecord &part : partsOf(goodsNO))
                m_freed[key(part.value(0).toString())] +=
                    Db::ToCurrency(part.value(2).toDouble() * bundles);
        }
    }

    // For plain goods this is stock minus the reservations of other orders. For a bundle it is the
    // number of bundles the scarcest part allows: part A with 8 available and 2 per bundle gives
    // 4, part B with 3 available and 1 per bundle gives 3, so the answer is 3. The ratio is not
    // rounded down, so 7 available at 2 per bundle gives 3.5.
    double available(bool bundle, const QString &goodsNO) const
    {
        if (!bundle)
            return goodsAvailable(goodsNO);
        // Infinity is the starting value so that the first part always replaces it; if it is still
        // there after the loop, the bundle has no parts and 0 is returned.
        double smallest = std::numeric_limits<double>::infinity();
        for (const QSqlRecord &part : partsOf(goodsNO)) {
            const double count = part.value(2).toDouble();
            // A part count of 0 would divide by zero; it counts as ratio 0 instead, which limits
            // the whole bundle to 0 at most.
            const double ratio =
                count == 0.0 ? 0.0 : goodsAvailable(part.value(0).toString()) / count;
            smallest = std::min(smallest, ratio);
        }
        return std::isinf(smallest) ? 0.0 : smallest;
    }

private:
    // Freed amounts are stored and looked up under the case-folded number, so "ab1" on a line and
    // "AB1" in a bundle meet in one entry. Both sides must go through this function.
    static QString key(const QString &goodsNO) { return goodsNO.toCaseFolded(); }

    // The parts of the first bundle with that number, as the reservations find them.
    static Db::Rows partsOf(const QString &kitNO)
    {
        // An unknown bundle number gives no parts, so such a line frees nothing and its available
        // stock is 0.
        const QString kitId = GetKitId(kitNO);
        if (kitId.isEmpty())
            return {};
        return Db::select(MainConnStr,
                          QStringLiteral("SELECT GoodsNO, Spec, \"Count\" FROM zt_GoodsFit_Detail "
                                         "WHERE ID = ? ORDER BY RecID"),
                          {kitId});
    }

    double goodsAvailable(const QString &goodsNO) const
    {
        const std::optional<QSqlRecord> goods =
            FirstGoodsRow(QStringLiteral("zt_Goods"), QStringLiteral("Stock, OrderCount"), goodsNO);
        if (!goods)
            return 0.0;
        // The freed amount is capped at what is reserved. With Stock 10, OrderCount 6 and 4 freed,
        // 2 stay reserved and 8 are available; with OrderCount 3 and 5 freed, reserved stops at 0
        // and all 10 are available.
        const double reserved =
            std::max(0.0, goods->value(1).toDouble() - m_freed.value(key(goodsNO)));
        return Db::ToCurrency(goods->value(0).toDouble() - reserved);
    }

    QHash<QString, double> m_freed;
};

// The customer is found by nickname but updated by RecID, so further rows with the same nickname
// stay untouched. Unlike the order texts in writeOrder, these values are not trimmed here.
void writeCustomer(const OrderAmendment &amendment)
{
    // The first row of the key, as the dialog showed it; none: nothing is written.
    const std::optional<QSqlRecord> stored = FindCustomerByNickname(amendment.customerId);
    if (!stored)
        return;
    const AmendmentCustomer &c = amendment.customer;
    CustomerValues values;
    values.Name = c.name;
    values.Class = c.customerClass;
    values.province = c.province;
    values.City = c.city;
    values.Area = c.area;
    values.Adr = c.address;
    values.Zip = c.zip;
    values.QQ = c.qq;
    values.Tel = c.tel;
    values.memberGrade = c.memberGrade;
    values.eMail = c.email;
    UpdateCustomer(stored->value(QStringLiteral("RecID")).toLongLong(), values);
}

// Carries what the order row needs to know about its new lines from rewriteLines to writeOrder.
struct RewrittenLines
{
    QString goodsList;
    double weight = 0;
};

// A bundle row is stored as its parts, each part reserving its own quantity; the bundle's own
// OrderCount is left alone, as no release would find it again.
int appendBundleParts(const QString &tradeId, int recNo, const CheckedDraftLine &line)
{
    // Takes the first free RecNO and returns the next one: starting at 3 with two parts, rows 3
    // and 4 are written and 5 comes back. A bundle without part rows writes nothing and returns
    // the number unchanged.
    for (const QSqlRecord &part : BundlePartRows(line.cells.goodsNO)) {
        const QString goodsNO = part.value(0).toString();
        // Pieces of this part for the whole line: 2 per bundle in a line of 3 bundles make 6. The
        // same figure is reserved and stored.
        const double partCount = CurrencyProduct(part.value(5).toDouble(), line.numbers.count);
        // The reservation comes first because its result is stored in the part line's OrderCount
        // column.
        const double reserved = AdjustGoodsOrderCount(0, goodsNO, part.value(2).toString(),
                                                      part.value(1).toString(), partCount);
        Db::Named columns = BundlePartColumns(part, line.cells, partCount, line.numbers.dis);
        columns.add(QStringLiteral("curStock"), Db::ToCurrency(GetGoodsStock(false, goodsNO, {})));
        columns.add(QStringLiteral("OrderCount"), Db::ToCurrency(reserved));
        AddOrderLine(tradeId, recNo++, columns);
    }
    return recNo;
}

RewrittenLines rewriteLines(const OrderAmendment &amendment, const QList<CheckedDraftLine> &lines)
{
    // Releasing has to come before deleting, as the stored lines say how much to free. Both come
    // before the new rows reserve, otherwise the old and new quantities would be counted together.
    ReleaseTradeReservations(amendment.tradeId);
    DeleteOrderLines(amendment.tradeId);

    RewrittenLines result;
    QList<GoodsListEntry> summary;
    // Runs through plain lines and bundle parts alike, so a bundle of two parts in second place
    // takes 2 and 3 and the next line gets 4.
    int recNo = 1;
    for (const CheckedDraftLine &checked : lines) {
        const OrderDraftLine &line = checked.cells;
        // A bundle mark without a goods number cannot be split into parts, so such a row is stored
        // as an ordinary line.
        const bool bundle = line.bundle && !line.goodsNO.isEmpty();
        const double count = checked.numbers.count;
        // The summary names the bundle as the user entered it, not its parts; weight is likewise
        // taken for the whole bundle, so 0.5 per bundle and a count of 3 add 1.5.
        summary.append(GoodsListEntry(line.name, line.count));
        result.weight += GetGoodsOrKitWeight(line.goodsNO, bundle) * count;
        if (bundle) {
            recNo = appendBundleParts(amendment.tradeId, recNo, checked);
            continue;
        }
        AddOrderLine(amendment.tradeId, recNo++, TypedLineColumns(checked));
        // A free-text line without a goods number has no goods row to reserve on.
        if (!line.goodsNO.isEmpty())
            AdjustGoodsOrderCount(0, line.goodsNO, line.spec, line.name, count);
    }
    result.goodsList = BuildGoodsList(summary);
    return result;
}

// Collects the columns of both sources into one update. The totals come from the dialog's fields
// and are not worked out from the lines here, while GoodsList and weight are written after a
// rewrite even when no order field changed.
void writeOrder(const OrderAmendment &amendment, const std::optional<RewrittenLines> &lines)
{
    Db::Named changed;
    if (amendment.orderChanged) {
        const AmendmentOrderFields &o = amendment.order;
        const QList<QPair<QString, QString>> texts{
            {QStringLiteral("SndTo"), o.receiverName},
            {QStringLiteral("province"), o.province},
            {QStringLiteral("City"), o.city},
            {QStringLiteral("Area"), o.area},
            {QStringLiteral("Adr"), o.address},
            {QStringLiteral("phone"), o.phone},
            {QStringLiteral("Zip"), o.zip},
            {QStringLiteral("TradeStyle"), o.tradeStyle},
            {QStringLiteral("ChargeType"), o.chargeType},
            {QStringLiteral("Shop"), o.shop},
            {QStringLiteral("sndStyle"), o.sndStyle},
            {QStringLiteral("CustomerNeeds"), o.customerNeeds},
            {QStringLiteral("Remark"), o.remark},
            {QStringLiteral("PriceSpec"), o.priceSpec},
            {QStringLiteral("actionURL"), o.actionURL},
        };
        for (const auto &[column, text] : texts)
            changed.add(column, Text::trim(text));
        // No postage is no charge: an empty box stores 0.
        const QString postage = Text::trim(o.postage);
        // An empty discount, goods total or receivable stores NULL; only the postage falls back to
        // 0.
        const QList<QPair<QString, QVariant>> amounts{
            {QStringLiteral("PriceDis"), amountOf(o.discount)},
            {QStringLiteral("Total"), amountOf(o.goodsTotal)},
            {QStringLiteral("PostFee"), postage.isEmpty()
                                            ? QVariant(0.0)
                                            : QVariant(Db::ToCurrency(CheckedCellNumber(postage)))},
            {QStringLiteral("TradeValue"), amountOf(o.receivable)},
        };
        for (const auto &[column, value] : amounts)
            changed.add(column, value);
    }
    if (lines) {
        changed.add(QStringLiteral("GoodsList"), lines->goodsList);
        changed.add(QStringLiteral("weight"), Db::ToCurrency(lines->weight));
    }
    WriteOrderChanges(amendment.tradeId, changed);
}

} // namespace orderamendmentposting_detail

OrderAmendmentRecord ReadOrderForAmendment(const QString &tradeId)
{
    using namespace orderamendmentposting_detail;
    // Opened before the first query so that the order, customer, lines and stock figures belong to
    // the same state of the database.
    Db::ReadTransaction snapshot(MainConnStr);
    OrderAmendmentRecord record;

    static const QStringList orderColumns =
        QStringLiteral("SndTo,Remark,province,City,CustomerID,Area,Adr,phone,Zip,TradeStyle,"
                       "ChargeType,Shop,sndStyle,CustomerNeeds,PriceSpec,PriceDis,Total,PostFee,"
                       "TradeValue,favourableMoney,actionURL")
            .split(u',');
    const std::optional<QSqlRecord> order = ReadOrderColumns(tradeId, orderColumns);
    // Without an order row, the order, customer and amounts keep their empty defaults, but the
    // lines are still read below.
    if (order) {
        const QSqlRecord &row = *order;
        AmendmentOrderFields o;
        o.receiverName = textOf(row, "SndTo");
        o.province = textOf(row, "province");
        o.city = textOf(row, "City");
        o.area = textOf(row, "Area");
        o.address = textOf(row, "Adr");
        o.phone = textOf(row, "phone");
        o.zip = textOf(row, "Zip");
        o.tradeStyle = textOf(row, "TradeStyle");
        o.chargeType = textOf(row, "ChargeType");
        o.shop = textOf(row, "Shop");
        o.sndStyle = textOf(row, "sndStyle");
        o.customerNeeds = textOf(row, "CustomerNeeds");
        o.actionURL = textOf(row, "actionURL");
        o.remark = Text::trim(textOf(row, "Remark"));
        o.priceSpec = textOf(row, "PriceSpec");
        o.discount = numberTextOf(row, "PriceDis");
        o.goodsTotal = numberTextOf(row, "Total");
        o.postage = numberTextOf(row, "PostFee");
        o.receivable = numberTextOf(row, "TradeValue");
        record.order = o;
        // The number beside the text shown in the field: a NULL discount is 0 here and an empty
        // text there.
        record.discount = Db::ToCurrency(row.value(QStringLiteral("PriceDis")).toDouble());
        record.platformDiscount =
            MoneyFigure::of(row.value(QStringLiteral("favourableMoney")).toDouble());
        record.customerId = textOf(row, "CustomerID");

        const Db::Rows customers = Db::select(
            MainConnStr,
            QStringLiteral("SELECT Name, Class, province, City, Area, Adr, Zip, QQ, Tel, "
                           "memberGrade, eMail FROM zt_Customer WHERE customerID = ? "
                           "ORDER BY RecID LIMIT 1"),
            {record.customerId});
        if (!customers.isEmpty()) {
            const QSqlRecord &c = customers.first();
            // Filled by position, so the order of these texts must follow the member order of
            // AmendmentCustomer; swapping two would compile and mix up the fields.
            record.customer = AmendmentCustomer{
                textOf(c, "Name"),        textOf(c, "Class"), textOf(c, "province"),
                textOf(c, "City"),        textOf(c, "Area"),  textOf(c, "Adr"),
                textOf(c, "Zip"),         textOf(c, "QQ"),    textOf(c, "Tel"),
                textOf(c, "memberGrade"), textOf(c, "eMail")};
        }
    }

    static const QStringList lineColumns =
        QStringLiteral("GoodsNO,GoodsName,Spec,Unit,Count,Price,Dis,Total,bGift,bFitGoods,Remark")
            .split(u',');
    const Db::Rows lines = ReadOrderLines(tradeId, lineColumns, LineOrder::Shown);
    int row = 0;
    for (const QSqlRecord &stored : lines) {
        OrderDraftLine line;
        line.row = ++row;
        line.goodsNO = textOf(stored, "GoodsNO");
        line.name = textOf(stored, "GoodsName");
        line.spec = textOf(stored, "Spec");
        line.unit = textOf(stored, "Unit");
        line.count = numberTextOf(stored, "Count");
        line.price = numberTextOf(stored, "Price");
        line.dis = numberTextOf(stored, "Dis");
        line.total = numberTextOf(stored, "Total");
        line.gift = !markOf(stored, "bGift").isEmpty();
        line.bundle = !markOf(stored, "bFitGoods").isEmpty();
        line.remark = textOf(stored, "Remark");
        record.lines.append(line);
        // Stock is looked up only for lines that fit the grid, so availableStock can be shorter
        // than lines: 600 lines give 499 entries. The lines beyond are still appended, because
        // tooManyLines counts them. The lookup is not told the order, so this order's own
        // reservations are not counted as free here.
        if (row <= AmendmentGridRows)
            record.availableStock.append(
                Text::generalNumber(GetAvailableStock(line.bundle, line.goodsNO, line.spec)));
    }
    return record;
}

// Reads all stored lines of the order on each call. For many goods of one order, keep one
// StockBesidesOrder and ask it repeatedly, as CheckOrderAmendment does.
double AvailableStockBesidesOrder(const QString &tradeId, bool bundle, const QString &goodsNO)
{
    return orderamendmentposting_detail::StockBesidesOrder(tradeId).available(bundle, goodsNO);
}

// Stops at the first fault: the line checks, then the bundle parts, then the four amount fields
// from top to bottom. Blocks that will not be written are not checked, so an old bad amount does
// not block a change to the lines alone.
AmendmentCheck CheckOrderAmendment(const OrderAmendment &amendment)
{
    using namespace orderamendmentposting_detail;
    AmendmentCheck check;
    if (amendment.rewritesLines()) {
        const StockBesidesOrder stock(amendment.tradeId);
        // The specification is ignored because stock is kept per goods number here. The lambda
        // refers to the local stock object and must not be kept beyond this function.
        const AvailableStockLookup available = [&stock](bool bundle, const QString &goodsNO,
                                                        const QString &) {
            return stock.available(bundle, goodsNO);
        };
        CheckedDraftLines lines =
            CheckDraftLines(amendment.lines, DraftLineRules::Amendment, available);
        if (lines.fault) {
            check.fault = AmendmentFault{*lines.fault, AmendmentField::None};
            return check;
        }
        if (const std::optional<QString> part = BundleLinesRefusal(lines.lines)) {
            check.fault = AmendmentFault{*part, AmendmentField::None};
            return check;
        }
        check.lines = std::move(lines.lines);
    }
    if (amendment.orderChanged) {
        const AmendmentOrderFields &o = amendment.order;
        const QList<std::tuple<QString, QString, QString, AmendmentField>> amounts{
            {o.discount, QStringLiteral("折扣"), QStringLiteral("折扣无效！"),
             AmendmentField::Discount},
            {o.goodsTotal, QStringLiteral("货款合计"), QStringLiteral("货款合计必须为数字！"),
             AmendmentField::GoodsTotal},
            {o.postage, QStringLiteral("应收邮资"), QStringLiteral("应收邮资应该为数字！"),
             AmendmentField::Postage},
            {o.receivable, QStringLiteral("应收合计"), QStringLiteral("应收合计必须为数字！"),
             AmendmentField::Receivable},
        };
        for (const auto &[text, box, message, field] : amounts) {
            const QString fault = amountFault(text, box, message);
            if (!fault.isEmpty()) {
                check.fault = AmendmentFault{fault, field};
                // The lines had already passed when an amount fails; they are dropped so that a
                // result with a fault never carries lines to write.
                check.lines.clear();
                return check;
            }
        }
    }
    return check;
}

void WriteOrderAmendment(const OrderAmendment &amendment, const QList<CheckedDraftLine> &lines)
{
    using namespace orderamendmentposting_detail;
    // Leaving the function by an exception skips the commit, so a failure in a later block also
    // undoes the customer row and the released reservations.
    Db::Transaction transaction(MainConnStr);
    if (amendment.customerChanged)
        writeCustomer(amendment);
    std::optional<RewrittenLines> rewritten;
    if (amendment.rewritesLines())
        rewritten = rewriteLines(amendment, lines);
    // Runs last because GoodsList and weight are known only after the lines have been rewritten;
    // an empty optional leaves both columns alone.
    writeOrder(amendment, rewritten);
    transaction.commit();
}

std::optional<AmendmentFault> SaveOrderAmendment(const OrderAmendment &amendment)
{
    // Opened before the check, so that the stock the check relied on is still the stock the write
    // reserves from.
    Db::Transaction transaction(MainConnStr);
    const AmendmentCheck check = CheckOrderAmendment(amendment);
    // Returning without a commit ends the transaction with nothing written.
    if (check.fault)
        return check.fault;
    WriteOrderAmendment(amendment, check.lines);
    transaction.commit();
    return std::nullopt;
}
