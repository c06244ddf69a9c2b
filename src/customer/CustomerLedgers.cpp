/*
 * Books changes of customers' points and pre-deposit, and imports opening balances from a sheet. A
 * points change passes the checks and the question in ChangeCustomerScore, then BookScoreChange
 * reads the stored balance again and books against that. A pre-deposit movement only gets its sign
 * here and goes on to BookPreDepositMovement. An import takes two passes, CheckOpeningBalances and
 * then ImportOpeningBalances, and valueRefusal serves both so that they judge a value alike. The
 * customer is named by nickname (zt_Customer.customerID) throughout, and the RecID is looked up
 * only to update the balance.
 */
#include "customer/CustomerLedgers.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/SheetAmounts.h"
#include "core/TextHelpers.h"
#include "operations/CustomerRow.h"
#include "operations/CustomerTotals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QHash>

#include <stdexcept>

namespace CustomerLedgers_detail {

const QString ImportRemark = QStringLiteral("[初始化导入]");

QString balanceWord(OpeningBalanceKind kind)
{
    return kind == OpeningBalanceKind::PreDeposit ? QStringLiteral("预存款")
                                                  : QStringLiteral("积分");
}

// Why the value of sheet record `n` is no balance; empty when it is one. Points are kept in a
// currency column as the pre-deposit is, so both read their value by the amount rule.
QString valueRefusal(int n, const QString &nickname, OpeningBalanceKind kind,
                     const TypedMoney &value)
{
    // Zero is a valid balance. What fails is either a readable amount below 0 or a text with a
    // fault of its own, and the two get different words in the message.
    if (value.ok() && value.value >= 0)
        return QString();
    const QString fault = value.ok() ? QStringLiteral("为负数")
                                     : AmountFaultWords(value.fault, QStringLiteral("必须为数字"));
    // The number is filled in first and the three texts in one call, so a nickname that itself
    // contains something like "%3" is not taken for a placeholder.
    return QStringLiteral(
               "第【%1】条记录的客户,客户网名为:“%2”的%3%4，校验失败！请到excel上正确填写！")
        .arg(n)
        .arg(nickname, balanceWord(kind), fault);
}

} // namespace CustomerLedgers_detail

std::optional<double> BookScoreChange(const QString &customerId, double change, const QString &date,
                                      const QString &remark)
{
    // Opened before the read, so that the balance read, the ledger row and the update belong to
    // one transaction. Both early returns come before the first write.
    Db::Transaction tx(MainConnStr);
    const std::optional<CustomerBalances> customer = ReadCustomerBalances(customerId);
    if (!customer)
        return std::nullopt;
    // The sum is brought to currency form before the test, so the figure compared with 0 is the
    // one stored. With 5 points stored, a change of -5 gives 0 and is booked, while -8 gives -3
    // and is refused.
    const double score = Db::ToCurrency(customer->score + change);
    if (score < 0)
        return std::nullopt;
    // The ledger row holds the signed change, not the balance after it.
    Db::insertRow(MainConnStr, QStringLiteral("zt_CustomerScore"),
                  {{QStringLiteral("Customer"), customerId},
                   {QStringLiteral("Date"), date},
                   {QStringLiteral("Score"), Db::ToCurrency(change)},
                   {QStringLiteral("Remark"), remark}});
    // Only the points are filled in, and the row is updated by the RecID read above: the ledger
    // goes by nickname, the balance by that one customer row.
    CustomerValues balance;
    balance.score = CustomerAmount(score);
    UpdateCustomer(customer->recId, balance);
    tx.commit();
    return score;
}

std::optional<double> BookPreDepositEntry(const QString &customerId, const QString &type,
                                          double amount, const QString &date, const QString &remark)
{
    // "取" turns the sign and any other type adds. Taking out 50 passes -50 as the movement and 50
    // as the amount for the ledger.
    const double value = Db::ToCurrency(amount);
    return BookPreDepositMovement(customerId, type, type == QStringLiteral("取") ? -value : value,
                                  value, date, remark, NewUniqueId());
}

QList<QSqlRecord> ReadScoreLedger(const QString &customerId)
{
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT RecID, \"Date\", Score, Remark FROM zt_CustomerScore "
                                     "WHERE Customer = ? ORDER BY RecID DESC"),
                      {customerId});
}

QList<QSqlRecord> ReadPreDepositLedger(const QString &customerId)
{
    return Db::select(
        MainConnStr,
        QStringLiteral("SELECT * FROM zt_preDeposit WHERE Customer = ? ORDER BY RecID DESC"),
        {customerId});
}

std::optional<CustomerBalances> ReadCustomerBalances(const QString &nickname)
{
    // Several rows may carry one nickname; the lowest RecID decides, so repeated calls settle on
    // the same row.
    const std::optional<QSqlRecord> row =
        Db::selectFirst(MainConnStr,
                        QStringLiteral("SELECT RecID, Name, score, preDeposit FROM zt_Customer "
                                       "WHERE customerID = ? ORDER BY RecID LIMIT 1"),
                        {nickname});
    if (!row)
        return std::nullopt;
    // The values are read by position, so this order must follow the column list of the SELECT.
    return CustomerBalances{row->value(0).toLongLong(), row->value(1).toString(),
                            row->value(2).toDouble(), row->value(3).toDouble()};
}

ScoreChangeResult ChangeCustomerScore(const ScoreChangeEntry &entry, const AskUser &ask)
{
    using Status = ScoreChangeResult::Status;
    // The status starts as Booked, so the path that succeeds only has to fill in the new score.
    ScoreChangeResult result;
    const auto refuse = [&result](Status status, const QString &message) {
        result.status = status;
        result.message = message;
        return result;
    };
    const QString belowZero = QStringLiteral("积分增减变动后不能为负数，请正确输入要增减的积分！");
    // This looks at the text untrimmed; blanks alone get past it and are refused below as no
    // number.
    if (entry.change.isEmpty() || entry.change == QStringLiteral("0"))
        return refuse(Status::NoChange, QStringLiteral("请输入要增减的积分！"));
    bool ok = false;
    const double change = entry.change.trimmed().toDouble(&ok);
    if (!ok)
        return refuse(Status::NotANumber, QStringLiteral("请正确输入要增减的积分数值！"));
    // Judged by the points the window shows, which spares the user a pointless question.
    // BookScoreChange repeats the test on the stored points, and that one decides.
    if (entry.currentScore + change < 0)
        return refuse(Status::BelowZero, belowZero);
    if (!ask({QStringLiteral("增减积分将会将该客户的当前积分做增减，确定吗？"),
              Question::Buttons::OkCancel}))
        return refuse(Status::NotConfirmed, QString());
    const std::optional<double> score = BookScoreChange(
        entry.customerId, change, Clock::dateText(Clock::today()), entry.remark.trimmed());
    // The stored points moved meanwhile (or the customer is gone): nothing was booked.
    if (!score)
        return refuse(Status::BelowZero, belowZero);
    result.newScore = *score;
    return result;
}

std::optional<QString> EditScoreLedgerCell(const QVariant &recId, const QString &field,
                                           const QString &text)
{
    // The field name becomes part of the SQL text, since a column cannot be a bound value; this
    // list limits it to three known columns. Another name writes nothing and answers nullopt.
    static const QStringList fields{QStringLiteral("Date"), QStringLiteral("Score"),
                                    QStringLiteral("Remark")};
    if (!fields.contains(field))
        return std::nullopt;
    QVariant value = text;
    if (field == QStringLiteral("Score")) {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (!ok)
            return QStringLiteral("请正确输入要增减的积分数值！");
        value = Db::ToCurrency(number);
    }
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_CustomerScore SET %1 = ? WHERE RecID = ?")
                 .arg(Db::quoteName(field)),
             {value, recId});
    return std::nullopt;
}

std::optional<QString> CheckOpeningBalances(const QList<OpeningBalanceRow> &rows,
                                            OpeningBalanceKind kind,
                                            const std::function<void()> &step)
{
    if (rows.isEmpty())
        return QStringLiteral(" 要更新的excel内容不能为空！校验失败！");
    // All nicknames are counted before the first row is judged, so a duplicate is reported at its
    // first occurrence: for A, B, A the message names record 1, not 3.
    QHash<QString, int> nicknameCounts;
    for (const OpeningBalanceRow &row : rows)
        ++nicknameCounts[row.nickname.trimmed()];
    for (int i = 0; i < rows.size(); ++i) {
        const int n = i + 1;
        const QString nickname = rows.at(i).nickname.trimmed();
        if (nicknameCounts.value(nickname) > 1)
            return QStringLiteral(
                       "Excel上存在和第【%1】条客户网名:“%2”重复的记录,校验失败！请保留唯一一条！")
                .arg(n)
                .arg(nickname);
        // Each row goes through all its checks before the next one, so a bad value in record 1 is
        // reported ahead of an unknown nickname in record 2.
        if (!FindCustomerByNickname(nickname))
            return QStringLiteral("第【%1】条记录的客户网名:“%"
                                  "2”在客户目录中不存在，校验失败！请到客户目录中添加！")
                .arg(n)
                .arg(nickname);
        const QString refusal = CustomerLedgers_detail::valueRefusal(
            n, nickname, kind, ReadTypedMoney(rows.at(i).value));
        if (!refusal.isEmpty())
            return refusal;
        if (step)
            step();
    }
    return std::nullopt;
}

int ImportOpeningBalances(const QList<OpeningBalanceRow> &rows, OpeningBalanceKind kind,
                          const std::function<void()> &step)
{
    using CustomerLedgers_detail::ImportRemark;
    const QString today = Clock::dateText(Clock::today());
    const bool preDeposit = kind == OpeningBalanceKind::PreDeposit;
    int count = 0;
    // One transaction spans the whole sheet, and the commit comes only after the last row.
    Db::Transaction tx(MainConnStr);
    for (const OpeningBalanceRow &row : rows) {
        const QString nickname = row.nickname.trimmed();
        const TypedMoney typed = ReadTypedMoney(row.value);
        // The rows were checked before; a value that is no balance still stores nothing.
        const QString refusal =
            CustomerLedgers_detail::valueRefusal(count + 1, nickname, kind, typed);
        // Leaves the loop before the commit, so the rows already handled are not kept either. The
        // message counts this row as count + 1, because count holds the rows finished so far.
        if (!refusal.isEmpty())
            throw std::domain_error(refusal.toStdString());
        const double value = Db::ToCurrency(typed.value);
        if (preDeposit)
            Db::insertRow(MainConnStr, QStringLiteral("zt_preDeposit"),
                          {{QStringLiteral("Date"), today},
                           {QStringLiteral("Type"), QStringLiteral("初始")},
                           {QStringLiteral("Value"), value},
                           {QStringLiteral("Remaining"), value},
                           {QStringLiteral("remark"), ImportRemark},
                           {QStringLiteral("Customer"), nickname},
                           {QStringLiteral("TradeID"), QString()}});
        else
            Db::insertRow(MainConnStr, QStringLiteral("zt_CustomerScore"),
                          {{QStringLiteral("Score"), value},
                           {QStringLiteral("Date"), today},
                           {QStringLiteral("Remark"), ImportRemark},
                           {QStringLiteral("Customer"), nickname}});
        // The balance is replaced, as the first row of the nickname holds it.
        if (const std::optional<QSqlRecord> customer = FindCustomerByNickname(nickname)) {
            // Only the balance of the chosen kind is filled in.
            CustomerValues balance;
            if (preDeposit)
                balance.preDeposit = CustomerAmount(value);
            else
                balance.score = CustomerAmount(value);
            UpdateCustomer(customer->value(QStringLiteral("RecID")).toLongLong(), balance);
        }
        // Counted before the step runs; the steps report progress on rows that are not committed
        // yet.
        ++count;
        if (step)
            step();
    }
    tx.commit();
    return count;
}
