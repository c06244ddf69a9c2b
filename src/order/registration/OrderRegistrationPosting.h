#pragma once

#include "core/Questions.h"
#include "core/TextHelpers.h"
#include "operations/Notices.h"
#include "operations/StockReservations.h"
#include "order/registration/OrderCustomerRow.h"
#include "order/registration/OrderDraft.h"
#include "platform/datetime/Clock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Registering an order entered by hand: the window packs its fields into an OrderDraft and
// RegisterOrder checks it, asks its questions through the window's AskUser and writes the
// order. The manual order window (TForm_Quilldesk) uses it, and so can any window that collects
// an order the same way:
//
//     const OrderRegistrationResult result = RegisterOrder(draft(), AskThroughDialogs());
//     ShowMessages(result.messages);
//     if (!result.registered()) { focus(result.focus); return; }
//
// Checks and questions come first and write nothing; then the number, the customer row, the
// lines with their reservations, the order row, its log entry, its notices and the postage
// suggestion are written in one transaction. A stop or a failure leaves nothing behind, not even
// a used order number. Nothing here shows a message.

// "该订单已经被登记，操作被阻止！" when an order's sTradeNO contains `platformNo`; nullopt
// otherwise. A number shorter than 6 GBK bytes is never looked for.
std::optional<QString> CheckDuplicateOrder(const QString &platformNo);

// Which checks a registering window asks for; the defaults are the manual order window's.
struct OrderDraftCheckOptions
{
    // 时间 must read as a date and time by `readTime`, else the stop says `timeMessage`; no
    // reader: 时间 is not read.
    std::function<QDateTime(const QString &)> readTime = [](const QString &text) {
        return Clock::parseDateTime(text);
    };
    QString timeMessage = QStringLiteral("时间应该为日期时间（yyyy-mm-dd hh:mm:ss）！");
    // A nickname "未知" (what a page without one gives) is refused like an empty one.
    bool refuseUnknownNickname = false;
    BlackListRule blackList = BlackListRule::Ask;
    DraftLineRules lineRules = DraftLineRules::Registration;
};

// The checks of the amounts, the time, the customer (its questions titled "请确认") and the
// lines, in this order; writes nothing. A box holding a number no amount holds is told what is
// wrong with it ("应收邮资超出了可记的范围（-922337203685477到922337203685477）！"); a text that is
// no number keeps the box's own message. Last, the figures the order stores from its lines and
// postage (货款合计, 合计应收, a bundle part's count and amount) must be ones a currency column
// keeps with their cents. Passed, the draft comes back with its numbers read and what the save
// is to do with its customer.
struct OrderDraftCheck
{
    std::optional<CheckedOrderDraft> checked; // empty after a stop
    QString message;                          // the stop's message; empty after a declined question
    OrderDraftField focus = OrderDraftField::None;
};
OrderDraftCheck CheckOrderDraft(const OrderDraft &draft, const AskUser &ask,
                                const OrderDraftCheckOptions &options = {});

struct RegisteredOrder
{
    QString tradeNo;
    QString tradeId;
    QStringList notices; // what the queued notices could not fill, for the window to show
};

struct OrderRegistrationResult
{
    std::optional<RegisteredOrder> order; // empty after a stop
    OrderDraftField focus = OrderDraftField::None;
    // To show, in order: the stop's message, or the notices of the registered order. The
    // success message is the caller's.
    QStringList messages;

    bool registered() const { return order.has_value(); }
};

// Where a registering program writes an order otherwise than the manual order window; the
// defaults are that window's.
struct OrderWriteOptions
{
    // TradeTime: the checked 时间, or the moment of the save.
    bool tradeTimeIsSaveTime = false;
    // What joins 备注 and the long remark in Remark.
    QString remarkSeparator = QStringLiteral(" ");
    // The new or updated customer's search code.
    std::function<QString(const QString &)> pinyin = [](const QString &name) {
        return GetPinyinInitials(name);
    };
    // A customer field holding this text (when not empty) is taken as empty: a new customer
    // stores it empty, a stored one keeps its value.
    QString emptyCustomerText;
    // A bundle line reserves the bundle itself as well as its parts (AdjustKitOrderCount);
    // otherwise only the parts are reserved.
    bool reserveBundleItself = false;
    OrderCountMark reservationMark = OrderCountMark::None;
    NoticeTimes noticeTimes = NoticeTimes::Date;
    // The user the log entry "录入订单" is signed by; none: CurrentOperator.
    std::optional<QString> logUser;
    // Runs inside the transaction after the order row, before its log entry.
    std::function<void(const CheckedOrderDraft &, const RegisteredOrder &)> afterOrderRow;
};

// Writes the checked draft: the number ("JY"), the customer (new, or the existing one brought up
// to date without erasing a stored value by an empty field), the lines and reservations, the
// order in stage "确认订单", the log entry "录入订单", the notices of event 1 and the postage
// suggestion, in one transaction. The duplicate test of the platform number runs again inside
// that transaction, so a number the other program registered since the first test is refused
// with the same message and nothing is written. Throws on a database error, leaving nothing
// written.
OrderRegistrationResult WriteOrderDraft(const CheckedOrderDraft &checked,
                                        const OrderWriteOptions &options = {});

// CheckDuplicateOrder, CheckOrderDraft, then WriteOrderDraft.
OrderRegistrationResult RegisterOrder(const OrderDraft &draft, const AskUser &ask,
                                      const OrderDraftCheckOptions &checks = {},
                                      const OrderWriteOptions &writes = {});
