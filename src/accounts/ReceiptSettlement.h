#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace Openers {
struct NoticeMail;
struct TradeReceipt;
} // namespace Openers

// The receipt settlement of one order under review (收款结算): the checks of its fields, what
// its OK decides, and the payment notice (到款通知) that first saves the edited amounts. The
// settlement itself, with the payment from the pre-deposit, is written by the review window
// once the receipt confirms (WriteReceiptSettlement), in one transaction that reads the order
// again.

// The fields of the receipt dialog as the user left them.
struct ReceiptEntry
{
    QString Total;      // 货款合计
    QString PostFee;    // 应收邮资
    QString TradeValue; // 合计应收
    QString RcvValue;   // 结算金额
    QDate ReceiptDate;  // 收款日期
    QString ChargeType; // 结算方式
    QString RcvID;      // 支付交易号
    QString Remark;     // 备注
};

// A field of the receipt dialog the focus goes back to.
enum class ReceiptField { None, Total, PostFee, TradeValue, RcvValue, ChargeType };

// How a command of the receipt ended: passed, or stopped with a message to show (empty when a
// question was answered No) and the field to put the focus on.
struct ReceiptOutcome
{
    bool passed = false;
    QString message;
    ReceiptField focus = ReceiptField::None;
};

// A Yes/No question titled "请确认"; true for Yes.
using ReceiptAsk = std::function<bool(const QString &question)>;

// What leaving an amount field with `text` in it says: its message when the text is no
// number (an empty postage is fine: it counts as 0), else the empty text.
QString ReceiptFieldRefusal(ReceiptField field, const QString &text);

// 合计应收 after the postage changed: the goods total plus the postage (an empty postage
// counts as 0) less the order's platform `discount` (OrderAmountDue), in plain decimals. None
// while the goods total is empty, either is no number or the figure is one no amount keeps.
std::optional<QString> ReceivableFor(const QString &total, const QString &postage,
                                     const QString &discount);

// The OK of the receipt for `receipt.TradeID`. Refuses an order that is gone or settled and
// amounts that are no numbers; asks about a received amount of 0 and about one that differs
// from the receivable (compared as currency); wants a settlement method for a non-zero amount;
// for "客户预存款" asks when the balance does not cover the amount (the payment is booked with
// the settlement). When it passes, Confirmed is 1 and the results are in `receipt`; otherwise
// `receipt` is unchanged.
ReceiptOutcome ConfirmTradeReceipt(Openers::TradeReceipt &receipt, const ReceiptEntry &entry,
                                   const ReceiptAsk &ask);

// 到款通知: while `orderOpen` (the receipt's OK is offered) stores the edited amounts, remark and
// receipt date into the order, if it is still unsettled (amounts that are no numbers are
// refused first, and nothing else happens); then runs `openNotice` on the payment-notice mail
// to the customer and logs "收款通知".
ReceiptOutcome SendReceiptNotice(const Openers::TradeReceipt &receipt, const ReceiptEntry &entry,
                                 bool orderOpen,
                                 const std::function<void(Openers::NoticeMail &)> &openNotice);
