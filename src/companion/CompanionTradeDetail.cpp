/*
 * Opens the order detail window either for editing or view only, depending on an answer that is
 * kept in `editable` and shared by the windows of a run until it is reset.
 */
#include "companion/CompanionTradeDetail.h"

#include "companion/CompanionProfiles.h"
#include "core/AppGlobals.h"
#include "order/registration/Tradedetail.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/LoginPassword.h"
#include "ui/Openers.h"

#include <optional>

namespace companiontradedetail_detail {

// Whether this run may change orders; unset until the first window has asked.
std::optional<bool> editable;

bool mayEdit()
{
    if (!editable) {
        if (!LoginPasswordIsSet()) {
            editable = true;
        } else {
            const std::optional<QString> typed = dialogs().input(
                QStringLiteral("请输入"), QStringLiteral("请输入登录密码："), QString(), true);
            // A cancelled prompt gives no value and counts as a refusal. The refusal is kept as
            // false, which differs from unset, so the question is not repeated.
            editable = typed && CheckLoginPassword(*typed) == PasswordCheck::Accepted;
        }
    }
    return *editable;
}

} // namespace companiontradedetail_detail

void OpenCompanionTradeDetail(QWidget *owner, const QString &tradeId)
{
    using namespace companiontradedetail_detail;
    Openers::TradeDetailRequest request;
    request.tradeId = tradeId;
    // Replaces the whole request, which is why the trade id is passed again.
    if (!mayEdit())
        request = Openers::viewOnlyTrade(tradeId, Openers::DetailButton::State::Disabled);
    OpenTradeDetailAs(owner, request, CompanionTradeDetailProfile());
}

void ResetCompanionTradeDetailLogin()
{
    // Back to unset rather than false, so that mayEdit asks again.
    companiontradedetail_detail::editable.reset();
}
