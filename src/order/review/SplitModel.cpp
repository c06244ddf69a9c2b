/*
 * Turns what is typed in a split dialog into two consistent orders. load() reads the source order
 * and its lines, the setters and the two bulk moves shift quantities, and buildNewOrder() copies
 * the moving lines into a separate list with their amounts fixed at that moment. Both sides'
 * totals are derived texts, refreshed by updateMainTotals() and updateNewTotals() after a change.
 * Cells stay as typed text, even when it is no number, so confirmError() must pass before
 * toSplitOrder() converts them, because the conversion replaces unreadable text with zero instead
 * of reporting it.
 */
#include "order/review/SplitModel.h"

#include "core/AppGlobals.h"
#include "core/DecimalProduct.h"
#include "core/MoneyText.h"
#include "operations/OrderRow.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace splitmodel_detail {

// Numeric columns go through the same general form as computed quantities, so texts from the
// database and texts made by subtraction can be compared, as the tests against "0" do. A null
// column gives an empty text.
QString fieldText(const QSqlRecord &record, const char *field)
{
    const QVariant value = record.value(QLatin1String(field));
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int)
        return Text::generalNumber(value.toDouble());
    return value.toString();
}

// A cell read as a number; 0 when it is none.
double numberOr0(const QString &text)
{
    double value = 0;
    return Text::parseNumber(text, &value) ? value : 0;
}

// A postage box: "0" when empty; false when it holds no number.
bool postageOf(const QString &text, double *value)
{
    return ParseMoneyText(text.isEmpty() ? QStringLiteral("0") : text, value);
}

// The amount of `quantity` of a line at its price and discount, each as written; none when one
// is no number.
std::optional<MoneyFigure> amountOf(const QString &price, const QString &quantity,
                                    const QString &discount)
{
    // Multiplied from the written decimals and not from doubles, so no binary rounding enters the
    // amount. For example price 10, quantity 3 and discount 0.5 give 15.
    return DecimalProduct({price, quantity, discount});
}

// The quantity of a source line that stays.
const QString &remainingOf(const SplitModel::SourceLine &line)
{
    // The answer refers into `line`, so it must not outlive that line.
    return line.remaining.isEmpty() ? line.count : line.remaining;
}

// A box of an amount as written: the amount a currency column keeps of it.
MoneyFigure boxAmount(const QString &text)
{
    double value = 0;
    return ParseMoneyText(text, &value) ? MoneyFigure::of(value) : MoneyFigure();
}

// The refusal of a figure a line's quantity makes that no currency column keeps; none when it
// is kept or no figure.
std::optional<QString> unkeptLineAmount(const QString &line,
                                        const std::optional<MoneyFigure> &amount)
{
    // A product that could not be formed is passed over here; this test is only about figures that
    // exist but do not fit the column.
    if (!amount || amount->kept())
        return std::nullopt;
    return FigureRefusal(line, QStringLiteral("金额"), *amount);
}

// The bulk moves write "0" for a line that stays whole, so that text has to count as nothing to
// move just as an empty cell does. The comparison is on the text, not on the value.
bool hasMoveText(const QString &moved)
{
    return !moved.isEmpty() && moved != QStringLiteral("0");
}

} // namespace splitmodel_detail

bool SplitModel::load(const QString &tradeId)
{
    using namespace splitmodel_detail;
    // Old lines are dropped before the queries, so a load that answers false cannot leave the
    // previous order's lines under the new id.
    m_tradeId = tradeId;
    m_lines.clear();
    m_newLines.clear();
    const Db::Rows header = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,PostFee,favourableMoney,TradeNO,sTradeNO,flag from zt_Trade "
                       "where ID=? order by RecID limit 1"),
        {tradeId});
    // Kept as the reference state: it travels through toSplitOrder() to WriteSplit(), which
    // compares it with the order again before anything is written.
    const std::optional<OrderStanding> standing = ReadOrderStanding(tradeId);
    if (header.isEmpty() || !standing)
        return false;
    m_checked = *standing;
    const QSqlRecord &order = header.first();
    mainPostage = fieldText(order, "PostFee");
    m_discount = MoneyFigure::of(order.value(QStringLiteral("favourableMoney")).toDouble());
    m_sourceTradeNo = fieldText(order, "TradeNO");
    mainNumbers = fieldText(order, "sTradeNO");
    mainMark = fieldText(order, "flag");
    const Db::Rows lines = Db::select(
        MainConnStr,
        QStringLiteral("select * from zt_TradeGoods where TradeID=? order by RecNO,RecID"),
        {tradeId});
    for (const QSqlRecord &record : lines) {
        SourceLine line;
        line.goodsNo = fieldText(record, "GoodsNO");
        line.name = fieldText(record, "GoodsName");
        line.spec = fieldText(record, "Spec");
        line.unit = fieldText(record, "Unit");
        line.count = fieldText(record, "Count");
        line.price = fieldText(record, "Price");
        line.discount = fieldText(record, "Dis");
        line.amount = fieldText(record, "Total");
        line.gift = record.value(QStringLiteral("bGift")).toInt() != 0;
        line.bundle = record.value(QStringLiteral("bFitGoods")).toInt() != 0;
        line.remark = fieldText(record, "Remark");
        // Nothing moves at first, so the whole quantity stays; the totals computed after the loop
        // therefore start from the full order.
        line.remaining = line.count;
        m_lines.append(line);
    }
    updateMainTotals();
    return true;
}

// Writes both quantities of a line as a pair, so they add up to the line's count: count 5 with 2
// moved leaves 3. It does not refresh the totals; the bulk moves do that once after their loop.
void SplitModel::setMovedQuantity(SourceLine &line, double moved)
{
    using splitmodel_detail::numberOr0;
    line.moved = Text::generalNumber(moved);
    line.remaining = Text::generalNumber(numberOr0(line.count) - moved);
}

// Keeps the text exactly as typed, even when it is no number, so that buildNewOrder() and
// confirmError() can name the line. The range is not checked here: typing 7 on a line of 5 shows
// -2 as remaining until confirmError() refuses it.
void SplitModel::setMoved(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    SourceLine &line = m_lines[row];
    line.moved = text;
    double moved = 0;
    if (Text::parseNumber(text, &moved))
        line.remaining = Text::generalNumber(splitmodel_detail::numberOr0(line.count) - moved);
    else
        line.remaining = line.count;
    updateMainTotals();
}

// A row outside the list is ignored. The remark lives only in the new line, so the next
// buildNewOrder() or discardNewOrder() drops it.
void SplitModel::setNewRemark(int row, const QString &text)
{
    if (row >= 0 && row < m_newLines.size())
        m_newLines[row].remark = text;
}

// The postage box is a public field; assigning it directly would leave the amount due stale, which
// this setter prevents.
void SplitModel::setMainPostage(const QString &text)
{
    mainPostage = text;
    updateMainTotals();
}

void SplitModel::setNewPostage(const QString &text)
{
    newPostage = text;
    updateNewTotals();
}

void SplitModel::moveInStock()
{
    using splitmodel_detail::numberOr0;
    for (SourceLine &line : m_lines) {
        // The smaller of count and stock moves. With count 5 and stock 3, 3 move and 2 stay; with
        // stock -2 the floor makes it 0, so a negative quantity never moves.
        const double stock = qMax(0.0, GetGoodsStock(false, line.goodsNo, line.spec));
        const double count = numberOr0(line.count);
        setMovedQuantity(line, count > stock ? stock : count);
    }
    updateMainTotals();
}

void SplitModel::moveConsignment()
{
    using splitmodel_detail::numberOr0;
    for (SourceLine &line : m_lines) {
        const QVariant consigned = Db::scalar(
            MainConnStr,
            QStringLiteral("select bOutSnd from zt_Goods where GoodsNO=? order by RecID limit 1"),
            {line.goodsNo});
        // A null flag reads as 0, so such a line stays with the source order. Any earlier typed
        // quantity is overwritten either way.
        setMovedQuantity(line, consigned.toInt() != 0 ? numberOr0(line.count) : 0);
    }
    updateMainTotals();
}

QString SplitModel::buildNewOrder()
{
    using namespace splitmodel_detail;
    // All quantities are checked before the new lines are cleared, so a refusal leaves an earlier
    // build untouched. Only the form is tested here; confirmError() checks the range.
    for (int row = 0; row < m_lines.size(); ++row) {
        const SourceLine &line = m_lines.at(row);
        if (hasMoveText(line.moved) && !Text::parseNumber(line.moved, nullptr))
            return QStringLiteral("第%1行货品“%2”的分拆数量不是正确的数字！")
                .arg(row + 1)
                .arg(line.name);
    }
    // Built afresh each time, so no line of an earlier build stays behind.
    m_newLines.clear();
    for (const SourceLine &line : m_lines) {
        if (!hasMoveText(line.moved))
            continue;
        NewLine created;
        created.goodsNo = line.goodsNo;
        created.name = line.name;
        created.spec = line.spec;
        created.unit = line.unit;
        created.count = line.moved;
        created.price = line.price;
        created.discount = line.discount;
        // Computed from the moved quantity, not taken from the stored amount, which covers the
        // whole line. If price or discount is no number, the default figure is used and the build
        // goes on.
        created.amount =
            amountOf(line.price, line.moved, line.discount).value_or(MoneyFigure()).text();
        created.gift = line.gift;
        created.bundle = line.bundle;
        m_newLines.append(created);
    }
    // Each build resets the mark, so a mark chosen for the new order before a rebuild is replaced.
    newMark = mainMark;
    updateNewTotals();
    return QString();
}

// The new side's postage, numbers and mark are left as they are; only lines and totals are reset,
// so the new amount due then rests on the postage box alone.
void SplitModel::discardNewOrder()
{
    for (SourceLine &line : m_lines) {
        line.remaining = line.count;
        line.moved.clear();
    }
    m_newLines.clear();
    updateNewTotals();
    updateMainTotals();
}

// A postage that is no number blanks the amount due instead of showing a misleading one. Worked
// through: a line of price 10, remaining 3 and discount 1 gives 30; with postage 5 and a platform
// discount of 2, the amount due is 33.
void SplitModel::updateMainTotals()
{
    using namespace splitmodel_detail;
    // Each line's amount as its rewritten line stores it, added exactly.
    MoneyFigure sum;
    for (const SourceLine &line : m_lines)
        sum = sum + amountOf(line.price, remainingOf(line), line.discount).value_or(MoneyFigure());
    mainTotal = sum.text();
    double postage = 0;
    mainDue = postageOf(mainPostage, &postage)
                  ? OrderAmountDue(sum, MoneyFigure::of(postage), m_discount).text()
                  : QString();
}

// Adds the amounts already fixed in the new lines. The platform discount passed is zero, because
// the source side deducts it in full and it would otherwise be granted twice.
void SplitModel::updateNewTotals()
{
    using namespace splitmodel_detail;
    MoneyFigure sum;
    for (const NewLine &line : m_newLines)
        sum = sum + MoneyFigure::fromText(line.amount).value_or(MoneyFigure());
    newTotal = sum.text();
    double postage = 0;
    newDue = postageOf(newPostage, &postage)
                 ? OrderAmountDue(sum, MoneyFigure::of(postage), MoneyFigure()).text()
                 : QString();
}

QString SplitModel::confirmError()
{
    using namespace splitmodel_detail;
    if (m_newLines.isEmpty())
        return QStringLiteral("没有新订单，操作被取消！");
    // The amount due needs no refresh after this, since postageOf() already counted an empty box
    // as 0.
    if (newPostage.isEmpty())
        newPostage = QStringLiteral("0");
    for (int row = 0; row < m_lines.size(); ++row) {
        const SourceLine &line = m_lines.at(row);
        if (line.moved.isEmpty())
            continue;
        double moved = 0;
        double count = 0;
        Text::parseNumber(line.count, &count);
        // Both bounds are allowed: 0 moves nothing and the full count moves the whole line.
        if (!Text::parseNumber(line.moved, &moved) || moved < 0 || moved > count)
            return QStringLiteral("第%1行货品“%2”的分拆数量应在0到%3之间！")
                .arg(row + 1)
                .arg(line.name, line.count);
    }
    // Every line is written with its amount: none may be one no currency column keeps.
    for (int row = 0; row < m_lines.size(); ++row) {
        // The remaining quantity makes a new amount that was never stored, so it is tested for
        // each source line, including lines from which nothing moves.
        const SourceLine &line = m_lines.at(row);
        const QString named = QStringLiteral("第%1行货品“%2”的").arg(row + 1).arg(line.name);
        if (const std::optional<QString> refusal =
                unkeptLineAmount(named + QStringLiteral("剩余数量"),
                                 amountOf(line.price, remainingOf(line), line.discount)))
            return *refusal;
    }
    for (int row = 0; row < m_newLines.size(); ++row) {
        const NewLine &line = m_newLines.at(row);
        if (const std::optional<QString> refusal = unkeptLineAmount(
                QStringLiteral("新订单第%1行货品“%2”的数量").arg(row + 1).arg(line.name),
                amountOf(line.price, line.count, line.discount)))
            return *refusal;
    }
    // The entries hold references to the members, not copies. The test for the empty source
    // postage below compares addresses, and with copied texts it would never match and an empty
    // box would be refused.
    const struct
    {
        const QString &text;
        const char *name;
    } boxes[] = {{mainPostage, "主订单的应收邮资"}, {mainTotal, "主订单的货款合计"},
                 {mainDue, "主订单的应收合计"},     {newPostage, "新订单的应收邮资"},
                 {newTotal, "新订单的货款合计"},    {newDue, "新订单的应收合计"}};
    for (const auto &box : boxes) {
        // An empty source postage counts as no postage, as in the totals.
        const bool emptyPostage = &box.text == &mainPostage && box.text.isEmpty();
        const QString name = QString::fromUtf8(box.name);
        const QString refusal = AmountBoxRefusal(ReadTypedMoney(box.text), name,
                                                 name + QStringLiteral("不是正确的数字！"));
        if (!emptyPostage && !refusal.isEmpty())
            return refusal;
    }
    return QString();
}

// Converts texts to the values that are written. Unreadable text silently becomes zero here, which
// is why confirmError() has to come first.
SplitOrder SplitModel::toSplitOrder() const
{
    using namespace splitmodel_detail;
    SplitOrder split;
    split.sourceId = m_tradeId;
    split.sourceTradeNo = m_sourceTradeNo;
    split.checked = m_checked;
    split.source.platformNumbers = mainNumbers;
    split.source.total = boxAmount(mainTotal);
    split.source.postage = boxAmount(mainPostage);
    split.source.due = boxAmount(mainDue);
    split.source.mark = mainMark;
    for (const SourceLine &line : m_lines) {
        const QString &remaining = remainingOf(line);
        // RewriteSplitSource() deletes the source's lines and writes back just those listed here,
        // so leaving out a line that moved whole is what removes it from the source order.
        if (remaining == QStringLiteral("0"))
            continue;
        SplitLine kept;
        kept.goodsNo = line.goodsNo;
        kept.name = line.name;
        kept.spec = line.spec;
        kept.unit = line.unit;
        // The quantity is carried twice: the text for the goods list, the number for the stored
        // column.
        kept.countText = remaining;
        kept.count = numberOr0(remaining);
        kept.price = numberOr0(line.price);
        kept.discount = numberOr0(line.discount);
        kept.amount = amountOf(line.price, remaining, line.discount).value_or(MoneyFigure());
        kept.gift = line.gift;
        kept.bundle = line.bundle;
        kept.remark = line.remark;
        split.source.lines.append(kept);
    }
    split.created.platformNumbers = newNumbers;
    split.created.total = boxAmount(newTotal);
    split.created.postage = boxAmount(newPostage);
    split.created.due = boxAmount(newDue);
    split.created.mark = newMark;
    for (const NewLine &line : m_newLines) {
        SplitLine created;
        created.goodsNo = line.goodsNo;
        created.name = line.name;
        created.spec = line.spec;
        created.unit = line.unit;
        created.countText = line.count;
        created.count = numberOr0(line.count);
        created.price = numberOr0(line.price);
        created.discount = numberOr0(line.discount);
        // Read back from the line's text and not multiplied again, so the stored line amounts are
        // the figures updateNewTotals() added up.
        created.amount = MoneyFigure::fromText(line.amount).value_or(MoneyFigure());
        created.gift = line.gift;
        created.bundle = line.bundle;
        created.remark = line.remark;
        split.created.lines.append(created);
    }
    return split;
}

// Marks without a name are left out, and the table's row order decides the order in the boxes.
QStringList SplitModel::markNames()
{
    QStringList names;
    const Db::Rows marks =
        Db::select(MainConnStr, QStringLiteral("select sFlag from zt_TradeFlag order by rowid"));
    for (const QSqlRecord &mark : marks) {
        const QString name = mark.value(0).toString();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}
