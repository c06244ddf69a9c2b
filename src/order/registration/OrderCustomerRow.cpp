#include "order/registration/OrderCustomerRow.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"

std::optional<QSqlRecord> FindOrderCustomer(const QString &nickname)
{
    return Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT RecID, customerID, Name, blacklist FROM "
                       "zt_Customer WHERE customerID = ? ORDER BY RecID LIMIT 1"),
        {nickname});
}

bool ConfirmOrderCustomer(const QString &nickname, const QString &name)
{
    const std::optional<QSqlRecord> stored = FindOrderCustomer(nickname);
    if (!stored)
        return true;
    const QString confirmTitle = QStringLiteral("请确认");
    const QString storedName = stored->value(QStringLiteral("Name")).toString();
    if (storedName != name) {
        const QString question = QStringLiteral("客户目录已存在一个同网名客户。\r姓名为：") +
                                 storedName + QStringLiteral("。确认他们是同一客户吗？");
        if (dialogs().ask(question, confirmTitle, UserDialogs::Buttons::YesNo) !=
            UserDialogs::Answer::Yes) {
            dialogs().message(QStringLiteral("网名不能重复，请重新输入！"));
            return false;
        }
    }
    return stored->value(QStringLiteral("blacklist")).toInt() == 0 ||
           dialogs().ask(QStringLiteral("该客户是黑名单客户，是否继续交易？"), confirmTitle,
                         UserDialogs::Buttons::YesNo) == UserDialogs::Answer::Yes;
}

void WriteOrderCustomer(const QString &nickname, const OrderCustomerValues &values,
                        const QString &memberGrade, const QStringList &blankOnNewRow)
{
    const std::optional<QSqlRecord> stored = FindOrderCustomer(nickname);
    if (!stored) {
        Db::Named columns{{QStringLiteral("customerID"), nickname}};
        for (const auto &[column, value] : values)
            columns.add(column, value);
        for (const QString &column : blankOnNewRow)
            columns.add(column, QString());
        columns.add(QStringLiteral("memberGrade"), memberGrade);
        columns.add(QStringLiteral("RegTime"), Clock::dateText(Clock::today()));
        columns.add(QStringLiteral("Operator"), CurrentOperator);
        Db::insertRow(MainConnStr, QStringLiteral("zt_Customer"), columns);
        return;
    }

    // The key is written in the case typed; orders keep theirs and still match it.
    QStringList assignments{QStringLiteral("customerID = :customerID")};
    Db::Named bound{{QStringLiteral(":customerID"), nickname}};
    for (const auto &[column, value] : values) {
        if (value.isEmpty())
            continue;
        assignments << Db::quoteName(column) + QStringLiteral(" = :") + column;
        bound.add(QLatin1Char(':') + column, value);
    }
    bound.add(QStringLiteral(":recId"), stored->value(QStringLiteral("RecID")));
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Customer SET %1 WHERE RecID = :recId")
                 .arg(assignments.join(QStringLiteral(", "))),
             bound);
}
