#include "order/registration/OrderCustomerRow.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"

#include <QSqlRecord>

OrderCustomerCheck ConfirmOrderCustomer(const QString &nickname, const QString &name,
                                        const AskUser &ask)
{
    const std::optional<QSqlRecord> stored = FindCustomerByNickname(nickname);
    if (!stored)
        return {};
    const QString storedName = stored->value(QStringLiteral("Name")).toString();
    if (storedName != name && !ask({QStringLiteral("客户目录已存在一个同网名客户。\r姓名为：") +
                                    storedName + QStringLiteral("。确认他们是同一客户吗？")}))
        return {false, QStringLiteral("网名不能重复，请重新输入！")};
    if (stored->value(QStringLiteral("blacklist")).toInt() != 0 &&
        !ask({QStringLiteral("该客户是黑名单客户，是否继续交易？")}))
        return {false, QString()};
    return {};
}

void WriteOrderCustomer(const QString &nickname, CustomerValues values, const QString &memberGrade)
{
    // The key is written in the case typed; orders keep theirs and still match it.
    values.customerID = nickname;
    const std::optional<QSqlRecord> stored = FindCustomerByNickname(nickname);
    if (stored) {
        UpdateFilledCustomerValues(stored->value(QStringLiteral("RecID")).toLongLong(), values);
        return;
    }
    values.memberGrade = memberGrade;
    values.RegTime = Clock::dateText(Clock::today());
    values.Operator = CurrentOperator;
    InsertCustomer(values);
}
