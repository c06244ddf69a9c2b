/*
 * Ties an order's nickname to its customer row, once to question the user and once to save. Both
 * functions look the nickname up for themselves, so whether the save updates or inserts depends on
 * the row found at that moment, not on the earlier check's answer.
 */
#include "order/registration/OrderCustomerRow.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"

#include <QSqlRecord>

OrderCustomerCheck ConfirmOrderCustomer(const QString &nickname, const QString &name,
                                        const AskUser &ask, BlackListRule blackList)
{
    const std::optional<QSqlRecord> stored = FindCustomerByNickname(nickname);
    if (!stored)
        return {};
    OrderCustomerCheck check;
    check.stored = true;
    const QString storedName = stored->value(QStringLiteral("Name")).toString();
    // Declining returns at once, so the black list question is never put after a refused match.
    if (storedName != name && !ask({QStringLiteral("客户目录已存在一个同网名客户。\r姓名为：") +
                                    storedName + QStringLiteral("。确认他们是同一客户吗？")})) {
        check.goOn = false;
        check.message = QStringLiteral("网名不能重复，请重新输入！");
        return check;
    }
    if (stored->value(QStringLiteral("blacklist")).toInt() == 0)
        return check;
    if (blackList == BlackListRule::RefuseBySetting && GetRefuseBlackList()) {
        check.goOn = false;
        check.refused = true;
        check.message = QStringLiteral("该客户是黑名单客户，交易被阻止！");
    } else if (!ask({QStringLiteral("该客户是黑名单客户，是否继续交易？")})) {
        check.goOn = false;
    }
    return check;
}

void WriteOrderCustomer(const QString &nickname, CustomerValues values, const QString &memberGrade)
{
    // The key is written in the case typed; orders keep theirs and still match it.
    values.customerID = nickname;
    const std::optional<QSqlRecord> stored = FindCustomerByNickname(nickname);
    if (stored) {
        // The memberGrade argument goes unused here: a stored row is found by its RecID and
        // neither its registration date nor its operator is set.
        UpdateFilledCustomerValues(stored->value(QStringLiteral("RecID")).toLongLong(), values);
        return;
    }
    values.memberGrade = memberGrade;
    values.RegTime = Clock::dateText(Clock::today());
    values.Operator = CurrentOperator;
    InsertCustomer(values);
}
