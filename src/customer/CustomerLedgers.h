#pragma once

#include "core/Questions.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

// Hand-made changes of a customer's two balances: points (zt_Customer.score with the ledger
// zt_CustomerScore) and pre-deposit (zt_Customer.preDeposit with zt_preDeposit). Each change
// books its ledger row and moves the stored balance in one transaction, relative to the value
// stored at that moment, so that a booking made meanwhile (an order paid from the
// pre-deposit, points of a completed order) is kept.

// Adds `change` to the points of the customer `customerId` and books the ledger row dated
// `date`. Answers the new balance; nothing when there is no such customer or the balance
// would fall below 0 (nothing written then).
std::optional<double> BookScoreChange(const QString &customerId, double change, const QString &date,
                                      const QString &remark);

// One pre-deposit movement: "存" adds `amount`, "取" subtracts it (neither sign nor balance is
// checked). Books the ledger row with the balance after it and a new unique TradeID. Answers
// the new balance; nothing when there is no such customer.
std::optional<double> BookPreDepositEntry(const QString &customerId, const QString &type,
                                          double amount, const QString &date,
                                          const QString &remark);

// The ledger of a customer's points, newest first: RecID, Date, Score, Remark.
QList<QSqlRecord> ReadScoreLedger(const QString &customerId);
// The ledger of a customer's pre-deposit, newest first, all columns.
QList<QSqlRecord> ReadPreDepositLedger(const QString &customerId);

// The balances of the first customer row carrying `nickname`; nullopt when there is none.
struct CustomerBalances
{
    qint64 recId = 0;
    QString name;
    double score = 0;
    double preDeposit = 0;
};
std::optional<CustomerBalances> ReadCustomerBalances(const QString &nickname);

// A points change typed in the points window: the signed change as typed, the customer's
// points as the window shows them, and the description.
struct ScoreChangeEntry
{
    QString customerId;
    double currentScore = 0;
    QString change;
    QString remark;
};

struct ScoreChangeResult
{
    enum class Status {
        Booked,
        NoChange,   // "请输入要增减的积分！"
        NotANumber, // "请正确输入要增减的积分数值！"
        BelowZero,  // "积分增减变动后不能为负数，请正确输入要增减的积分！"
        NotConfirmed, // the question was declined: nothing to say
    };
    Status status = Status::Booked;
    QString message;
    double newScore = 0; // after Booked

    bool booked() const { return status == Status::Booked; }
};

// One points change: refuses an empty or "0" change, a change that is no number, and one that
// would take the points below 0; asks "增减积分将会将该客户的当前积分做增减，确定吗？" (OK and
// Cancel); then books it dated today with the description trimmed (BookScoreChange). A balance
// that moved below 0 meanwhile, or a customer gone, is refused as below 0.
ScoreChangeResult ChangeCustomerScore(const ScoreChangeEntry &entry, const AskUser &ask);

// A cell of the points ledger edited in place: the ledger row `recId` only, never the balance.
// `field` is "Date", "Score" or "Remark"; a Score that is no number is refused with
// "请正确输入要增减的积分数值！" (the message answered, nothing written).
std::optional<QString> EditScoreLedgerCell(const QVariant &recId, const QString &field,
                                           const QString &text);

// ---- Opening balances from a sheet (积分初始化 and 预存款初始化)

enum class OpeningBalanceKind { Points, PreDeposit };

// One sheet row: the nickname as its cell reads, and the value as AmountCellText reads it.
struct OpeningBalanceRow
{
    QString nickname;
    QString value;
};

// The check before an import, row by row in sheet order, nicknames and values trimmed: no rows
// at all, a nickname the sheet holds twice, one no customer carries, a value that is no amount
// a balance keeps as written (ReadTypedMoney: no finite number, beyond the range, more digits
// than are kept) or below 0. The message of the first fault (rows counted from 1); nullopt
// when every row passes. `step` runs after each row that passed.
std::optional<QString> CheckOpeningBalances(const QList<OpeningBalanceRow> &rows,
                                            OpeningBalanceKind kind,
                                            const std::function<void()> &step = {});

// Sets each row's customer balance to the row's value (replaced, not added), with one ledger
// row each dated today and remarked "[初始化导入]" (a pre-deposit row of type "初始" whose
// Remaining is the value), all in one transaction. Expects checked rows: a value the check
// refuses throws std::domain_error with its message, and nothing is written. Answers the rows
// imported; `step` runs after each.
int ImportOpeningBalances(const QList<OpeningBalanceRow> &rows, OpeningBalanceKind kind,
                          const std::function<void()> &step = {});
