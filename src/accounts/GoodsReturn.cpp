/*
 * Takes goods of an order back into stock and corrects the order's money to match. ReadReturnLines
 * supplies the lines to show, the refusal functions check counts while they are typed and again
 * before use, and BookGoodsReturn does the booking. There the figures are first computed from the
 * entered text, then set against rows read again inside a transaction. Everything to be written is
 * worked out as MoneyFigure values and checked before the first write. The refund may also go to
 * the customer's pre-deposit before the same commit.
 */
#include "accounts/GoodsReturn.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyText.h"
#include "operations/CustomerTotals.h"
#include "operations/OrderRow.h"
#include "operations/StockPostings.h"
#include "operations/TradeLog.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

#include <optional>

namespace goodsreturn_detail {

const QString SeriousError = QStringLiteral("出现严重错误，操作被中止！");
const QString AboveReturnable = QStringLiteral("本次退货数量不能大于可退数量！");

// Text that is no number counts as 0, so the empty cell that numberCell makes of a null price or
// cost enters the sums as 0.
double numberOrZero(const QString &text)
{
    double value = 0;
    return Text::parseNumber(text, &value) ? value : 0.0;
}

// A cell of a number column as the dialog shows it; empty for an empty value.
QString numberCell(const QVariant &value)
{
    return value.isNull() ? QString() : Text::generalNumber(value.toDouble());
}

// The count typed on the line; none when the line returns nothing.
std::optional<double> returnedCount(const ReturnLine &line)
{
    double count = 0;
    // Unreadable text is treated like an empty line, and a negative count passes. Callers that
    // book must therefore run FindReturnLineFault first.
    if (!Text::parseNumber(line.ReturnCount, &count) || count == 0)
        return std::nullopt;
    return count;
}

// A line of -1 means that the refusal concerns no particular line.
GoodsReturnOutcome refusal(const QString &message, ReturnFocus focus, int line = -1)
{
    GoodsReturnOutcome outcome;
    outcome.message = message;
    outcome.focus = focus;
    outcome.line = line;
    return outcome;
}

// An order line as stored, read again inside the return's transaction.
struct StoredLine
{
    double count = 0;
    double returned = 0;
};

std::optional<StoredLine> readStoredLine(const QString &recId)
{
    // Null counts are read as 0, so an empty result can only mean that the row is gone.
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("select coalesce(\"Count\",0),coalesce(Count_sellback,0) "
                       "from zt_TradeGoods where RecID=?"),
        {recId});
    if (!row)
        return std::nullopt;
    return StoredLine{row->value(0).toDouble(), row->value(1).toDouble()};
}

// The order's stored figures before the return. recId identifies the row they came from, so that
// the new figures go back to that same row.
struct StoredOrder
{
    QVariant recId;
    double refunded = 0;
    double goodsCost = 0;
    double profit = 0;
};

std::optional<StoredOrder> readStoredOrder(const QString &tradeId)
{
    // Should several rows share the ID, the one with the lowest RecID is used, which keeps the
    // choice the same on each read.
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("select RecID,coalesce(drawbackValue,0),coalesce(goodsCost,0),"
                       "coalesce(Profit,0) from zt_Trade where ID=? order by RecID limit 1"),
        {tradeId});
    if (!row)
        return std::nullopt;
    return StoredOrder{row->value(0), row->value(1).toDouble(), row->value(2).toDouble(),
                       row->value(3).toDouble()};
}

// The figures of one return, as asked and as logged.
struct ReturnFigures
{
    MoneyFigure postage;
    MoneyFigure refund;
    ReturnTotals totals;
    MoneyFigure loss;
    // All that the return costs in money: with postage 10 and a refund of 60 it is 70. This sum,
    // not the refund alone, is added to the order's refunds.
    MoneyFigure paidOut() const { return postage + refund; }
};

QString logText(const QString &billNo, const ReturnFigures &f)
{
    return QStringLiteral("退货入库,单号:") + billNo + QStringLiteral(", 补偿退款增加:") +
           f.paidOut().text() + QStringLiteral(" 其中:(邮资或其他费用:") + f.postage.text() +
           QStringLiteral(",退客户款:") + f.refund.text() + QStringLiteral("),货品成本减少:") +
           f.totals.costValue.text() + QStringLiteral(",毛利减少:") + f.loss.text() +
           QStringLiteral(" 。");
}

// What a returned line writes: its count back in stock at its price, and the line's new
// returned count and profit.
struct LineWrite
{
    int index = 0;
    double count = 0;
    double price = 0;
    MoneyFigure returned;
    MoneyFigure profit;
};

// Every figure a return writes, worked out exactly before anything is written.
struct ReturnWrites
{
    QList<LineWrite> lines;
    qint64 orderRecId = 0;
    MoneyFigure refunded; // the order's
    MoneyFigure goodsCost;
    MoneyFigure profit;
};

// Combines the typed counts with the stored rows. stored must hold one entry for each entry line
// in the same order, because both are indexed by i; lines that return nothing get no LineWrite.
ReturnWrites returnWrites(const GoodsReturnEntry &entry, const ReturnFigures &figures,
                          const QList<StoredLine> &stored, const StoredOrder &order)
{
    ReturnWrites writes;
    for (int i = 0; i < entry.lines.size(); ++i) {
        const ReturnLine &line = entry.lines[i];
        const std::optional<double> count = returnedCount(line);
        if (!count)
            continue;
        LineWrite write;
        write.index = i;
        write.count = *count;
        write.price = numberOrZero(line.DisPrice);
        const MoneyFigure returned = MoneyFigure::of(stored[i].returned);
        const MoneyFigure counted = MoneyFigure::of(*count);
        write.returned = returned + counted;
        // The profit of what the order keeps, at the line's price and the goods' average cost.
        const MoneyFigure kept = MoneyFigure::of(stored[i].count) - returned - counted;
        // With 10 sold, 2 returned before and 3 now, 5 are kept; at price 20 and average cost 12
        // the line's profit becomes 5 × 8 = 40. It replaces the stored profit and is not added to
        // it.
        write.profit = kept.times(MoneyFigure::of(write.price) -
                                  MoneyFigure::of(numberOrZero(line.Price_aver)));
        writes.lines.append(write);
    }
    writes.orderRecId = order.recId.toLongLong();
    // Unlike the line profits, the order's figures are moved by differences. With goods cost 120,
    // profit 80, 70 paid out and 36 of cost returned, the cost becomes 84 and the profit 80 - 34 =
    // 46.
    writes.refunded = MoneyFigure::of(order.refunded) + figures.paidOut();
    writes.goodsCost = MoneyFigure::of(order.goodsCost) - figures.totals.costValue;
    writes.profit = MoneyFigure::of(order.profit) - figures.loss;
    return writes;
}

// The refusal of the first figure of the return that no currency column keeps, naming it and
// what it is worked out from; none when each is kept.
std::optional<GoodsReturnOutcome> unkeptFigure(const ReturnFigures &figures,
                                               const ReturnWrites &writes)
{
    // One figure to test: from names the input the user can change, name the figure derived from
    // it, and focus and line say where to send the user.
    struct Check
    {
        MoneyFigure figure;
        QString from;
        QString name;
        ReturnFocus focus;
        int line = -1;
    };
    const QString counts = QStringLiteral("本次退货数量");
    const QString refund = QStringLiteral("退客户款");
    QList<Check> checks{
        {figures.totals.saleValue, counts, QStringLiteral("原销售货款"), ReturnFocus::Count, 0},
        {figures.totals.costValue, counts, QStringLiteral("货品价值"), ReturnFocus::Count, 0},
        {figures.paidOut(), QStringLiteral("邮资或其他费用和退客户款"), QStringLiteral("补偿退款"),
         ReturnFocus::Refund},
        {figures.loss, refund, QStringLiteral("毛利损失"), ReturnFocus::Refund},
        {writes.refunded, refund, QStringLiteral("订单的退款"), ReturnFocus::Refund},
        {writes.goodsCost, counts, QStringLiteral("订单的货品成本"), ReturnFocus::Count, 0},
        {writes.profit, refund, QStringLiteral("订单的毛利"), ReturnFocus::Refund},
    };
    // The line figures carry the index of their own entry line, so the focus lands on the count
    // that caused the failure.
    for (const LineWrite &line : writes.lines) {
        checks.append(
            {line.returned, counts, QStringLiteral("已退数量"), ReturnFocus::Count, line.index});
        checks.append(
            {line.profit, counts, QStringLiteral("货品的毛利"), ReturnFocus::Count, line.index});
    }
    for (const Check &check : std::as_const(checks)) {
        if (!check.figure.kept())
            return refusal(FigureRefusal(check.from, check.name, check.figure), check.focus,
                           check.line);
    }
    return std::nullopt;
}

// Writes the bill, the stock, the lines and the order; the caller holds the transaction and
// has checked every line and figure.
QString writeReturn(const GoodsReturnEntry &entry, const ReturnFigures &figures,
                    const ReturnWrites &writes)
{
    // The number is drawn once and then shared by the bill, the log entry and the outcome, so all
    // three refer to the same return.
    const QString billNo = GetNextDocumentNo(QStringLiteral("TH"), true);
    const QString billKey = AddStockInBill(
        billNo, QString(), entry.TradeNO, QStringLiteral("退货入库"), entry.remark,
        figures.totals.saleValue.checkedValue(), Clock::dateText(Clock::today()), entry.TradeID);
    for (const LineWrite &write : writes.lines) {
        const ReturnLine &line = entry.lines[write.index];
        // The bill line is written even when the goods record no longer exists; only the stock
        // posting below depends on GoodsExists.
        AddStockInLine(billKey, line.GoodsNO, line.GoodsName, line.Spec, line.Unit, write.count,
                       write.price, QStringLiteral("退货"), LookupStockPlace(line.GoodsNO));
        // A price of 0 with the zero price skipped: the stock rises, the average cost stays.
        if (GoodsExists(line.GoodsNO))
            PostStockIn(line.GoodsNO, line.GoodsName, line.Spec, write.count, 0, true);
        // checkedValue() is called here without a further test, relying on unkeptFigure. Another
        // money column written in this function needs its figure added to the checks there.
        StoreLineReturn(line.RecID.toLongLong(), write.returned.checkedValue(),
                        write.profit.checkedValue());
    }
    StoreOrderReturnFigures(writes.orderRecId, writes.refunded.checkedValue(),
                            writes.goodsCost.checkedValue(), writes.profit.checkedValue());
    AddTradeLog(entry.TradeID, logText(billNo, figures));
    return billNo;
}

// The name of the input as the messages give it, shared by the check of the typed amount and the
// check of the resulting balance.
const QString PreDepositBox = QStringLiteral("补偿预存款金额");

// The pre-deposit of the first row of the customer `customerId`; none without such a row.
std::optional<double> preDepositBalance(const QString &customerId)
{
    // A null pre-deposit is read as 0, so a customer without a balance stays distinct from a
    // customer that does not exist.
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("select coalesce(preDeposit,0) from zt_Customer where customerID=? "
                       "order by RecID limit 1"),
        {customerId});
    if (!row)
        return std::nullopt;
    return row->value(0).toDouble();
}

// Why `amount` cannot go to a pre-deposit of `balance`: the new balance, as the booking works it
// out, must be kept by a currency column as it is. Empty when it can.
QString balanceRefusal(double balance, double amount)
{
    // The three texts are filled in by one arg() call, so a percent sign inside one of them is not
    // taken for a place marker.
    const QString said = QStringLiteral("%1%2加上该客户预存款%3后")
                             .arg(PreDepositBox, RefundToPreDepositText(amount),
                                  RefundToPreDepositText(balance));
    // The sum is tested and not the two parts, since a balance and an amount that each fit can
    // together exceed the limit.
    switch ((MoneyFigure::of(balance) + MoneyFigure::of(amount)).fault()) {
    case MoneyTextFault::None:
        return QString();
    case MoneyTextFault::TooManyDigits:
        return said + QStringLiteral("位数太多，无法准确记下，不能转入预存款！");
    default:
        // arg() binds before the plus, so it fills only this literal; both %1 marks receive the
        // same limit, once with a minus sign in front.
        return said + QStringLiteral("超出了可记的范围（-%1到%1），不能转入预存款！")
                          .arg(qint64(Db::LargestCurrencyAmount));
    }
}

} // namespace goodsreturn_detail

QString RefundToPreDepositText(double refund)
{
    return MoneyFigure::of(refund).text();
}

// Returns either an amount with an empty message or 0 with the refusal to show. The tests run from
// the most specific reason to the general one, so a number that cannot be held is not reported as
// text that is no number.
PreDepositAmount ReadRefundToPreDeposit(const QString &text)
{
    const QString again = QStringLiteral("请重新输入！");
    const TypedMoney typed = ReadTypedMoney(text);
    if (typed.unheld())
        return {0, MoneyBoxRefusal(goodsreturn_detail::PreDepositBox, typed.fault) + again};
    if (!typed.ok())
        return {0, QStringLiteral("补偿预存款金额必须为数字！") + again};
    // The zero test must follow the conversion to currency: 0.00001 is not zero as typed but
    // becomes 0 here.
    const double amount = Db::ToCurrency(typed.value);
    // A movement of nothing is no transfer.
    if (amount == 0)
        return {0, QStringLiteral("补偿预存款金额不能为0（不足0.0001的部分不记）！") + again};
    return {amount, QString()};
}

// Reads the order's lines for display, with numbers as text. ReturnCount is not filled, as it is
// the user's input.
QList<ReturnLine> ReadReturnLines(const QString &tradeId)
{
    using goodsreturn_detail::numberCell;
    QList<ReturnLine> lines;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,GoodsNO,GoodsName,Spec,Unit,\"Count\",Count_sellback,"
                       "CanReturnCount,DisPrice,Price_aver from V_TradeGoodsReturn "
                       "where TradeID=? order by RecNO,RecID"),
        {tradeId});
    // The value positions follow the column order of the select above, so a column added or moved
    // there must be matched here.
    for (const QSqlRecord &row : rows) {
        ReturnLine line;
        line.RecID = row.value(0).toString();
        line.GoodsNO = row.value(1).toString();
        line.GoodsName = row.value(2).toString();
        line.Spec = row.value(3).toString();
        line.Unit = row.value(4).toString();
        line.Count = numberCell(row.value(5));
        line.Count_sellback = numberCell(row.value(6));
        line.CanReturnCount = numberCell(row.value(7));
        line.DisPrice = numberCell(row.value(8));
        line.Price_aver = numberCell(row.value(9));
        lines.append(line);
    }
    return lines;
}

// Adds up only the lines with a count. Returning 3 at price 20 and average cost 12 gives quantity
// 3, sale value 60 and cost value 36; a missing price or cost contributes 0.
ReturnTotals ComputeReturnTotals(const QList<ReturnLine> &lines)
{
    using goodsreturn_detail::numberOrZero;
    ReturnTotals totals;
    for (const ReturnLine &line : lines) {
        const std::optional<double> count = goodsreturn_detail::returnedCount(line);
        if (!count)
            continue;
        const MoneyFigure counted = MoneyFigure::of(*count);
        totals.quantity = totals.quantity + counted;
        totals.saleValue =
            totals.saleValue + counted.times(MoneyFigure::of(numberOrZero(line.DisPrice)));
        totals.costValue =
            totals.costValue + counted.times(MoneyFigure::of(numberOrZero(line.Price_aver)));
    }
    return totals;
}

// What the order's profit drops by: postage 10 plus refund 60 minus returned cost 36 is 34. The
// result is negative when the goods are worth more than is paid out, and the profit then rises: 10
// + 0 - 36 = -26.
MoneyFigure ReturnProfitLoss(const MoneyFigure &postage, const MoneyFigure &refund,
                             const MoneyFigure &costValue)
{
    return postage + refund - costValue;
}

// Returns an empty string when the count is acceptable. An empty count passes in both modes,
// because a line may return nothing; a lone minus sign passes only while typing, as the start of
// an unfinished number.
QString ReturnCountRefusal(const QString &count, const QString &canReturn, ReturnCountCheck check)
{
    const QString text = Text::trim(count);
    if (text.isEmpty() || (check == ReturnCountCheck::Typing && text == QLatin1String("-")))
        return QString();
    double value = 0;
    if (!Text::parseNumber(text, &value))
        return check == ReturnCountCheck::Typing ? QStringLiteral("本次退货数量应该为数字！")
                                           : QStringLiteral("本次退货数量必须为数字！请重新输入！");
    if (value < 0)
        return QStringLiteral("本次退货数量不能小于零！");
    // Both sides are converted to currency first, so floating-point noise does not refuse a full
    // return: 0.30000000000000004 against 0.3 passes. An empty returnable count is 0, which
    // refuses any amount of at least one currency step.
    if (Db::ToCurrency(value) > Db::ToCurrency(goodsreturn_detail::numberOrZero(canReturn)))
        return goodsreturn_detail::AboveReturnable;
    return QString();
}

// Reports the first faulty line only. Callers recognise a fault by an index of 0 or more.
ReturnLineFault FindReturnLineFault(const QList<ReturnLine> &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString message =
            ReturnCountRefusal(lines[i].ReturnCount, lines[i].CanReturnCount, ReturnCountCheck::Using);
        if (!message.isEmpty())
            return {i, message};
    }
    return {};
}

// Runs the return from check to commit: validate the input, ask the user, read the stored rows
// again, work out and test all figures, then write. Each refusal returns before commit() with the
// message and the input to focus.
GoodsReturnOutcome BookGoodsReturn(const GoodsReturnEntry &entry, const AskUser &ask,
                                   const AskRefundTransfer &askTransfer)
{
    using namespace goodsreturn_detail;
    // This also shuts out negative counts, so the zero test on the total below cannot be met by
    // lines that cancel each other out.
    if (const ReturnLineFault fault = FindReturnLineFault(entry.lines); fault.index >= 0)
        return refusal(fault.message, ReturnFocus::Count, fault.index);
    ReturnFigures figures;
    figures.totals = ComputeReturnTotals(entry.lines);
    if (figures.totals.quantity == MoneyFigure())
        return refusal(QStringLiteral("退货总数量为零,退货无效,请输入本次退货的数量！"),
                       ReturnFocus::Count, 0);
    double postage = 0;
    double refund = 0;
    if (!ParseMoneyText(entry.postage, &postage))
        return refusal(QStringLiteral("邮资或其他费用必须为数字！请重新输入！"),
                       ReturnFocus::Postage);
    if (!ParseMoneyText(entry.refund, &refund))
        return refusal(QStringLiteral("客户退款金额必须为数字！请重新输入！"), ReturnFocus::Refund);
    figures.postage = MoneyFigure::of(postage);
    figures.refund = MoneyFigure::of(refund);
    figures.loss = ReturnProfitLoss(figures.postage, figures.refund, figures.totals.costValue);

    Question question;
    question.text = QStringLiteral("确定退给客户款: ") + figures.refund.text() +
                    QStringLiteral("元？ \r\n并且原订单毛利将减少: ") + figures.loss.text() +
                    QStringLiteral("元？");
    question.buttons = Question::Buttons::OkCancel;
    // A cancelled question returns a default outcome without a message, unlike a refusal, which
    // has something to tell the user.
    if (!ask(question))
        return {};
    // Decided before anything is written, so that the return is never booked with the
    // transfer left undone.
    RefundTransfer transfer;
    // askTransfer may be empty; the transfer then keeps its default choice, as it does for an
    // order not paid from the pre-deposit.
    if (entry.paidFromPreDeposit && askTransfer)
        transfer = askTransfer(figures.refund.value());
    const bool toPreDeposit = transfer.choice == RefundTransfer::Choice::ToPreDeposit;

    // Opened only after both questions are answered, so no transaction is held while the user
    // thinks.
    Db::Transaction transaction(MainConnStr);
    // Everything is checked before the number is drawn, so a refusal leaves no trace.
    const std::optional<StoredOrder> order = readStoredOrder(entry.TradeID);
    if (!order)
        return refusal(SeriousError, ReturnFocus::None);
    QList<StoredLine> stored;
    // Lines that return nothing are read too, because returnWrites needs stored to match
    // entry.lines index by index. One vanished line therefore stops the whole return.
    for (int i = 0; i < entry.lines.size(); ++i) {
        const std::optional<StoredLine> line = readStoredLine(entry.lines[i].RecID);
        if (!line)
            return refusal(SeriousError, ReturnFocus::None);
        // Another return may have taken from the line since the dialog read it.
        const std::optional<double> count = returnedCount(entry.lines[i]);
        // If the dialog showed 10 returnable and another return has since taken 8, only 2 remain,
        // and a count of 3 is refused here although it passed the first check.
        if (count && MoneyFigure::of(line->count) - MoneyFigure::of(line->returned) <
                         MoneyFigure::of(*count))
            return refusal(AboveReturnable, ReturnFocus::Count, i);
        stored.append(*line);
    }
    const ReturnWrites writes = returnWrites(entry, figures, stored, *order);
    if (const std::optional<GoodsReturnOutcome> refused = unkeptFigure(figures, writes))
        return *refused;
    // Holds a value only if the transfer was chosen and the customer exists. Without a value,
    // toPreDeposit tells a missing customer from a transfer nobody asked for.
    const std::optional<double> balance =
        toPreDeposit ? preDepositBalance(entry.customerId) : std::nullopt;
    if (balance) {
        if (const QString refused = balanceRefusal(*balance, transfer.amount); !refused.isEmpty())
            return refusal(refused, ReturnFocus::None);
    }
    GoodsReturnOutcome outcome;
    outcome.billNo = writeReturn(entry, figures, writes);
    // Follows writeReturn because the movement's remark quotes the new bill number. A missing
    // customer does not stop the return: it is still booked, and the note says that no transfer
    // took place.
    if (balance)
        BookPreDepositMovement(entry.customerId, QStringLiteral("退"), transfer.amount,
                               transfer.amount, Clock::dateText(Clock::today()),
                               QStringLiteral("对订单号:") + entry.TradeNO +
                                   QStringLiteral("退货入库单号:") + outcome.billNo +
                                   QStringLiteral(" 的退货结算"),
                               entry.TradeID);
    else if (toPreDeposit)
        outcome.transferNote = QStringLiteral("该客户不存在，退货款未转入预存款！");
    // Comes after the pre-deposit movement, so if that booking throws, the commit is not reached.
    transaction.commit();
    outcome.done = true;
    outcome.refund = figures.refund.value();
    outcome.message = QStringLiteral("退货入库操作成功！");
    return outcome;
}
