/*
 * Saves an order registered in the companion by handing the shared RegisterOrder two sets of
 * options, the checks of RegChecks.h and the writing rules of RegWriteOptions. The hook
 * afterOrderRow adds the companion's own rows: first the staged order, then a change-queue event
 * built by QlnNewOrderData. Both take their values from the checked draft and the numbers the
 * order received, so they can be written only once the order row exists.
 */
#include "companion/RegSave.h"

#include "companion/RegChecks.h"
#include "core/AppGlobals.h"
#include "core/CompanionText.h"
#include "core/SettingsRecord.h"
#include "order/registration/OrderTextValues.h"
#include "operations/Staging.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

namespace regsave_detail {

QString queueValue(QString value)
{
    // "%" must go first, since the other two replacements bring in new percent signs. "a&b%"
    // becomes "a&b%25" and then "a%26b%25"; with "%" last, the "%26" would turn into "%2526".
    value.replace(u'%', QStringLiteral("%25"));
    value.replace(u'&', QStringLiteral("%26"));
    value.replace(u'=', QStringLiteral("%3D"));
    return value;
}

// The platform order as staged: posted into the order, under the order's key.
void writeStagedRow(const CheckedOrderDraft &checked, const RegisteredOrder &order)
{
    const OrderDraft &draft = checked.draft;
    StagedOrder staged;
    staged.OrderID = order.tradeId;
    // The platform's number from the draft goes here, while the number given to the order itself
    // goes into TradeURL below. OrderID is what ties the staged row to the order.
    staged.TradeNO = Text::trim(draft.platformNo);
    staged.ShopName = draft.shop;
    staged.TradeGetTime = Clock::dateTimeText(Clock::now());
    staged.TradeTime = Clock::dateTimeText(checked.time);
    // The staged customer ID is the nickname, not the key of a stored customer.
    staged.CustomerID = Text::trim(draft.nickname);
    staged.CustomerName = Text::trim(draft.name);
    staged.PayID = Text::trim(draft.paymentNo);
    staged.SndStatus = 0;
    staged.GetStatus = GetStatusCode::Complete;
    staged.TradeURL = order.tradeNo;
    staged.PostStatus = PostStatusCode::Posted;
    staged.sFlag = FlagCode::Ready;
    WriteStagedOrder(staged);
}

} // namespace regsave_detail

QString QlnNewOrderData(const QString &tradeNo, const QString &nickname, const QString &name,
                        const QString &email)
{
    using regsave_detail::queueValue;
    // The names without a value, sNO2 and Remark, are written all the same, so the text has the
    // same pairs in the same order for each order.
    return QStringLiteral("&mType=mNewOrder&TradeID=") + queueValue(tradeNo) +
           QStringLiteral("&sNO2=&UserID=") + queueValue(nickname) +
           QStringLiteral("&RealName=") + queueValue(name) + QStringLiteral("&email=") +
           queueValue(email) + QStringLiteral("&Remark=");
}

void QueueQlnEvent(const QString &data, const QString &type)
{
    // The settings row is read at each call, so switching the queue on or off counts from the next
    // event.
    if (!QueuesQlnChanges(ReadBaseInfo()))
        return;
    Db::insertRow(MainConnStr, QStringLiteral("zt_QLNInterface"),
                  {{QStringLiteral("Time"), Clock::dateTimeText(Clock::now())},
                   {QStringLiteral("Status"), QStringLiteral("等待")},
                   {QStringLiteral("Type"), type},
                   {QStringLiteral("Data"), data}});
}

void AddFitOrderCount(int releaseFlag, const QString &kitNO, double quantity)
{
    AdjustKitOrderCount(releaseFlag, kitNO, quantity, OrderCountMark::Changed);
}

void WriteTradeLogRow(const QString &tradeId, const QString &event)
{
    AddTradeLog(tradeId, event, QString());
}

OrderWriteOptions RegWriteOptions()
{
    // The two lambdas capture nothing, so the options can be kept and used after this call has
    // returned.
    OrderWriteOptions options;
    options.tradeTimeIsSaveTime = true;
    options.remarkSeparator = QStringLiteral("\r\n");
    options.pinyin = [](const QString &name) { return companion::GetPinyinInitials(name); };
    options.emptyCustomerText = NotFoundText;
    options.reserveBundleItself = true;
    options.reservationMark = OrderCountMark::Changed;
    options.noticeTimes = NoticeTimes::DateAndTimeOfDay;
    options.logUser = QString();
    options.afterOrderRow = [](const CheckedOrderDraft &checked, const RegisteredOrder &order) {
        regsave_detail::writeStagedRow(checked, order);
        const OrderDraft &draft = checked.draft;
        // Nickname, name and e-mail are trimmed here as in the staged row, so that both rows name
        // the buyer alike.
        QueueQlnEvent(QlnNewOrderData(order.tradeNo, Text::trim(draft.nickname),
                                      Text::trim(draft.name), Text::trim(draft.email)),
                      QStringLiteral("登记"));
    };
    return options;
}

OrderRegistrationResult RegisterRegOrder(const OrderDraft &draft, const AskUser &ask)
{
    return RegisterOrder(draft, ask, RegDraftCheckOptions(), RegWriteOptions());
}
