/*
 * Sets the rules by which the shared draft check judges this window's orders, and supplies the
 * strict time reader those rules use.
 */
#include "companion/RegChecks.h"

#include <QRegularExpression>

OrderDraftCheckOptions RegDraftCheckOptions()
{
    OrderDraftCheckOptions options;
    options.readTime = ReadPageTime;
    options.timeMessage = QStringLiteral("订单时间不是有效的日期！");
    options.refuseUnknownNickname = true;
    options.blackList = BlackListRule::RefuseBySetting;
    options.lineRules = DraftLineRules::GoodsNumbers;
    return options;
}

OrderDraftCheck CheckRegDraft(const OrderDraft &draft, const AskUser &ask)
{
    return CheckOrderDraft(draft, ask, RegDraftCheckOptions());
}

QDateTime ReadPageTime(const QString &text)
{
    // The \2 demands the same separator twice: 2026/12/5 8:05 is read, 2026-12/5 is not. The time
    // may be left out, and so may its seconds.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})([-/])(\d{1,2})\2(\d{1,2})(?: +(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(3), number(4));
    // Groups that did not match convert to 0, so a date alone means midnight.
    const QTime time(number(5), number(6), number(7));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}
