/*
 * Decides whether the receipt of one order may go through and prepares its payment notice. Typed
 * amounts stay text until they are checked: checkAmounts passes each one to ReceiptFieldRefusal,
 * and only then are they parsed for comparing or storing. ConfirmTradeReceipt writes nothing to
 * the database; it reads the order's state, puts its questions through the callback and fills the
 * receipt for the later settlement. SendReceiptNotice does write the edited amounts, but leaves
 * the order unsettled.
 */
#include "accounts/ReceiptSettlement.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/CustomerTotals.h"
#include "operations/OrderRow.h"
#include "operations/TradeLog.h"
#include "order/registration/TradeRecord.h"
#include "order/shipping/TradePackage.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "ui/Openers.h"

#include <QSqlRecord>

namespace receiptsettlement_detail {

const QString Gone = QStringLiteral("订单被删除或者无效，操作被取消！");
const QString Settled = QStringLiteral("订单已经结算，操作被取消！");

// The refusal for the order as it stands: gone or settled; empty while it is open.
QString orderRefusal(const QString &tradeId)
{
    // Should several rows share the key, the one with the lowest RecID decides. RecID is value 0
    // and bRcv value 1.
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,bRcv from zt_Trade where ID=? order by RecID limit 1"),
        {tradeId});
    if (found.isEmpty())
        return Gone;
    if (found.first().value(1).toBool())
        return Settled;
    return QString();
}

// An amount as typed: none when it is no amount a currency column holds.
std::optional<double> number(const QString &text)
{
    double value = 0;
    if (!ParseMoneyText(text, &value))
        return std::nullopt;
    return value;
}

// An amount of the entry for its column: null for an empty postage.
QVariant storedAmount(const QString &text)
{
    if (Text::trim(text).isEmpty())
        return QVariant();
    // SendReceiptNotice runs checkAmounts before it stores anything, so the 0 is only a fallback
    // for text that does not parse.
    return Db::ToCurrency(number(text).value_or(0));
}

// The first amount field of the entry whose text is no number, with its message.
ReceiptOutcome checkAmounts(const ReceiptEntry &entry)
{
    // The order here decides which field is reported: with both Total and RcvValue unreadable, the
    // message and the focus are those of Total.
    const std::pair<ReceiptField, const QString *> fields[] = {
        {ReceiptField::Total, &entry.Total},
        {ReceiptField::PostFee, &entry.PostFee},
        {ReceiptField::TradeValue, &entry.TradeValue},
        {ReceiptField::RcvValue, &entry.RcvValue},
    };
    for (const auto &[field, text] : fields) {
        const QString refusal = ReceiptFieldRefusal(field, *text);
        if (!refusal.isEmpty())
            return {false, refusal, field};
    }
    return {true, QString(), ReceiptField::None};
}

} // namespace receiptsettlement_detail

QString ReceiptFieldRefusal(ReceiptField field, const QString &text)
{
    // A number no amount holds is told what is wrong with it, naming the box.
    const auto refusal = [&text](const QString &box, const QString &notANumber) {
        // The lambda holds `text` by reference, which is fine because it is only called before
        // this function returns.
        return AmountBoxRefusal(ReadTypedMoney(text), box, notANumber);
    };
    const QString again = QStringLiteral("必须为数字！请重新输入！");
    switch (field) {
    case ReceiptField::Total:
        return refusal(QStringLiteral("货款合计"), QStringLiteral("货款合计") + again);
    case ReceiptField::PostFee:
        // A blank postage passes here, and ReceivableFor and storedAmount accept it too, as 0 and
        // as null; the three must agree.
        return Text::trim(text).isEmpty()
                   ? QString()
                   : refusal(QStringLiteral("应收邮资"), QStringLiteral("应收邮资应为数字！"));
    case ReceiptField::TradeValue:
        return refusal(QStringLiteral("合计应收"), QStringLiteral("合计应收") + again);
    case ReceiptField::RcvValue:
        return refusal(QStringLiteral("结算金额"), QStringLiteral("结算金额") + again);
    // These two carry no amount, so they end in the empty text, which means no refusal.
    // ConfirmTradeReceipt checks the charge type itself.
    case ReceiptField::ChargeType:
    case ReceiptField::None:
        break;
    }
    return QString();
}

std::optional<QString> ReceivableFor(const QString &total, const QString &postage,
                                     const QString &discount)
{
    using receiptsettlement_detail::number;
    if (total.isEmpty())
        return std::nullopt;
    const std::optional<double> goods = number(total);
    // A total of 100 with a blank postage and a discount of 5 gives 100 + 0 - 5 = 95. Postage that
    // is filled in but unreadable gives no result instead of counting as 0.
    const std::optional<double> post =
        Text::trim(postage).isEmpty() ? std::optional<double>(0) : number(postage);
    if (!goods || !post)
        return std::nullopt;
    // Unlike the goods total and the postage, a discount that is empty or unreadable counts as 0
    // and does not stop the calculation.
    const MoneyFigure due = OrderAmountDue(MoneyFigure::of(*goods), MoneyFigure::of(*post),
                                           MoneyFigure::of(number(discount).value_or(0)));
    if (!due.kept())
        return std::nullopt;
    return due.text();
}

ReceiptOutcome ConfirmTradeReceipt(Openers::TradeReceipt &receipt, const ReceiptEntry &entry,
                                   const ReceiptAsk &ask)
{
    using namespace receiptsettlement_detail;
    // The order's state comes first, so the user is not questioned about an order that can no
    // longer be settled.
    const QString refusal = orderRefusal(receipt.TradeID);
    if (!refusal.isEmpty())
        return {false, refusal, ReceiptField::None};
    // The settlement written after the receipt stores these amounts: none may be a text that
    // is no number.
    const ReceiptOutcome amounts = checkAmounts(entry);
    if (!amounts.passed)
        return amounts;

    // Dereferencing is allowed only because checkAmounts has passed. Both amounts go through
    // ToCurrency so that the exact comparisons below see them as currency, not as typed.
    const double received = Db::ToCurrency(*number(entry.RcvValue));
    const double receivable = Db::ToCurrency(*number(entry.TradeValue));
    // The questions follow one another: 0 received against 100 receivable asks both, 0 against 0
    // only this one. A No returns an empty message, so only the focus moves.
    if (received == 0 && !ask(QStringLiteral("实收款为“0”，继续吗？")))
        return {false, QString(), ReceiptField::RcvValue};
    if (received != receivable && !ask(QStringLiteral("应收款和结算金额不符，继续吗？")))
        return {false, QString(), ReceiptField::TradeValue};

    const QString receiptDate = Clock::dateText(entry.ReceiptDate);
    // With nothing received there is no payment to book, so an empty charge type is accepted and
    // the balance is not looked at.
    if (received != 0) {
        if (Text::trim(entry.ChargeType).isEmpty())
            return {false, QStringLiteral("结算方式不能为空！"), ReceiptField::ChargeType};
        // The payment itself is booked with the settlement, in its transaction.
        if (entry.ChargeType == ChargeType::PreDeposit &&
            CheckPreDepositBalance(receipt.CustomerID, received) == 0 &&
            !ask(QStringLiteral("该客户的预存余额不足，是否继续交易？")))
            return {false, QString(), ReceiptField::None};
        // The order may have been settled or removed while the question was open.
        const QString late = orderRefusal(receipt.TradeID);
        if (!late.isEmpty())
            return {false, late, ReceiptField::None};
    }

    // Every refusal has returned by now, so a stopped confirmation leaves the receipt as it was.
    // Keep new checks above this point.
    receipt.Total = entry.Total;
    receipt.PostFee = entry.PostFee;
    receipt.TradeValue = entry.TradeValue;
    receipt.Remark = entry.Remark;
    // The other amounts keep the text as typed; this one is written anew from its parsed number.
    receipt.RcvValue = Text::generalNumber(*number(entry.RcvValue));
    receipt.RcvTime = receiptDate;
    receipt.RcvID = entry.RcvID;
    receipt.ChargeType = entry.ChargeType;
    receipt.Confirmed = 1;
    return {true, QString(), ReceiptField::None};
}

ReceiptOutcome SendReceiptNotice(const Openers::TradeReceipt &receipt, const ReceiptEntry &entry,
                                 bool orderOpen,
                                 const std::function<void(Openers::NoticeMail &)> &openNotice)
{
    using namespace receiptsettlement_detail;
    // When the order is not open, the entry is neither checked nor stored, and only the notice and
    // its log line follow.
    if (orderOpen) {
        const ReceiptOutcome amounts = checkAmounts(entry);
        if (!amounts.passed)
            return amounts;
        OrderGuard unpaid;
        unpaid.unpaid = true;
        // bRcv is not among these columns: storing the received amount and date does not settle
        // the order, and orderRefusal still finds it open afterwards.
        WriteOrderChanges(receipt.TradeID,
                          {{QStringLiteral("Total"), storedAmount(entry.Total)},
                           {QStringLiteral("PostFee"), storedAmount(entry.PostFee)},
                           {QStringLiteral("Remark"), entry.Remark},
                           {QStringLiteral("TradeValue"), storedAmount(entry.TradeValue)},
                           {QStringLiteral("RcvTime"), Clock::dateText(entry.ReceiptDate)},
                           {QStringLiteral("RcvValue"), storedAmount(entry.RcvValue)}},
                          unpaid);
    }
    // The mail lives only until this function returns, so `openNotice` must finish with it during
    // the call and not keep the reference.
    Openers::NoticeMail mail;
    mail.TemplateCode = QStringLiteral("SKTZ");
    mail.MailSubject = QStringLiteral("来自“") + receipt.ShopName + QStringLiteral("”的收到货款通知");
    mail.MailTo = CustomerMailAddress(receipt.CustomerID);
    mail.TradeID = receipt.TradeID;
    openNotice(mail);
    // Logged after the callback returns; as the callback gives no result, the line records that
    // the notice was opened.
    AddTradeLog(receipt.TradeID, QStringLiteral("收款通知"));
    return {true, QString(), ReceiptField::None};
}
