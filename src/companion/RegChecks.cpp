#include "companion/RegChecks.h"

OrderDraftCheckOptions RegDraftCheckOptions()
{
    OrderDraftCheckOptions options;
    options.checkTime = false;
    options.refuseUnknownNickname = true;
    options.blackList = BlackListRule::RefuseBySetting;
    options.lineRules = DraftLineRules::GoodsNumbers;
    return options;
}

OrderDraftCheck CheckRegDraft(const OrderDraft &draft, const AskUser &ask)
{
    return CheckOrderDraft(draft, ask, RegDraftCheckOptions());
}
