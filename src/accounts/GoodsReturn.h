#pragma once

#include "core/MoneyText.h"
#include "core/Questions.h"

#include <QList>
#include <QString>

#include <functional>

// Goods of one order taken back into stock (退货入库): the order's lines as the return dialog
// lists them, the totals it shows while counts are typed, the checks of a typed count, and the
// return itself.

// One goods line of the order, its cells as the dialog shows them (amounts in their shortest
// decimal form), with the count returned now as typed.
struct ReturnLine
{
    QString RecID; // of the line in zt_TradeGoods
    QString GoodsNO;
    QString GoodsName;
    QString Spec;
    QString Unit;
    QString Count;          // 数量: sold on the line
    QString Count_sellback; // 已退: returned before
    QString CanReturnCount; // 可退
    QString ReturnCount;    // 本次退: typed, empty at first
    QString DisPrice;       // 单价: the unit price charged
    QString Price_aver;     // 成本价: the goods' average cost, empty for a goods gone
};

// The lines of order `tradeId`, in the order's line order.
QList<ReturnLine> ReadReturnLines(const QString &tradeId);

// What the counts typed so far come to, exactly. A count that is empty or no number adds
// nothing, and so does a price that is no number.
struct ReturnTotals
{
    MoneyFigure quantity;  // 数量合计
    MoneyFigure saleValue; // 原销售货款: count × 单价
    MoneyFigure costValue; // 货品价值: count × 成本价
};
ReturnTotals ComputeReturnTotals(const QList<ReturnLine> &lines);

// 毛利损失: what the seller pays out for the return less the cost value back in stock.
MoneyFigure ReturnProfitLoss(const MoneyFigure &postage, const MoneyFigure &refund,
                             const MoneyFigure &costValue);

// How a typed count is judged: while it is typed (an empty text or a lone "-" may still become
// a number) or when it is used (only an empty text means none).
enum class ReturnCountCheck { Typing, Using };

// Why `count` cannot be returned from a line with `canReturn` still returnable; the empty text
// when it can.
QString ReturnCountRefusal(const QString &count, const QString &canReturn, ReturnCountCheck check);

// The first line whose count cannot be used, by its index, with the reason; index -1 when
// every count can.
struct ReturnLineFault
{
    int index = -1;
    QString message;
};
ReturnLineFault FindReturnLineFault(const QList<ReturnLine> &lines);

// The dialog's entry: the order, its lines with their counts and the two amounts as typed.
struct GoodsReturnEntry
{
    QString TradeID;
    QString TradeNO;
    QList<ReturnLine> lines;
    QString postage; // 邮资或其他费用
    QString refund;  // 退客户款
    QString remark;  // 退货备注
    // The order was paid from the pre-deposit of the customer `customerId`: the refund may go
    // back to it.
    bool paidFromPreDeposit = false;
    QString customerId;
};

// What becomes of the refund of a return of an order paid from the pre-deposit.
struct RefundTransfer
{
    enum class Choice {
        ReturnOnly,   // the return is booked, the pre-deposit stays as it is
        ToPreDeposit, // `amount` goes to the customer's pre-deposit with the return
    };
    Choice choice = Choice::ReturnOnly;
    double amount = 0;
};
// Asked with the refund owed to the customer once the return is confirmed, before anything is
// written.
using AskRefundTransfer = std::function<RefundTransfer(double refund)>;

// The box "该客户预存款增加" (补偿预存款金额): the amount it proposes for `refund`, as kept
// (no trailing zeros, no exponent), and the amount typed into it, or the refusal naming it when
// the text is no amount a currency column keeps as typed or one kept as 0.
QString RefundToPreDepositText(double refund);
struct PreDepositAmount
{
    double amount = 0;
    QString refusal;
};
PreDepositAmount ReadRefundToPreDeposit(const QString &text);

// Where the focus goes after a refused return.
enum class ReturnFocus { None, Count, Postage, Refund };

struct GoodsReturnOutcome
{
    bool done = false;
    QString billNo;    // the return bill written
    double refund = 0; // 退客户款 of the booked return
    QString message;   // the refusal, or the success message; empty when a question was declined
    // Said after the success when the refund was to go to the pre-deposit of a customer who is
    // no longer there: the return alone is booked.
    QString transferNote;
    ReturnFocus focus = ReturnFocus::None;
    int line = -1; // the line whose count takes the focus
};

// The return of `entry`: refuses counts that cannot be used, a return of nothing and amounts
// that are no numbers, and figures worked out from them that no currency column keeps (naming
// the figure); asks to confirm the refund and the profit lost (OK/Cancel); for an order
// paid from the pre-deposit asks `askTransfer` what becomes of the refund; then, in one
// transaction, checks that the order and every listed line are still there and that no count
// exceeds what the line still holds, draws a "TH" number, writes the stock-in bill "退货入库"
// (value 原销售货款, dated today, OperationID the order) with one line "退货" per returned
// line, raises the stock of catalogue goods without touching their average cost, adds the
// counts to the lines' Count_sellback with each line's profit on what the order keeps (at the
// listed unit price and average cost), books the refund, lower goods cost and lower profit on
// the order and logs the return; with it, the amount for the pre-deposit goes to the customer's
// balance with its ledger row ("退", remarked with the order and bill numbers), refused when
// the new balance is no amount a currency column keeps. A refusal met inside the transaction
// leaves nothing written and no number used; a database failure throws and leaves the same.
GoodsReturnOutcome BookGoodsReturn(const GoodsReturnEntry &entry, const AskUser &ask,
                                   const AskRefundTransfer &askTransfer = {});
