#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QList>
#include <QSqlRecord>
#include <QStringList>

#include <functional>

// What the payments tests read back and how they answer questions.
namespace accounts_test {

// The customer's pre-deposit balance.
inline double preDeposit(const QString &customerId)
{
    return Db::scalar(MainConnStr,
                      QStringLiteral("select preDeposit from zt_Customer where customerID=?"),
                      {customerId})
        .toDouble();
}

// Every pre-deposit ledger row as "Date Type Value Remaining remark TradeID Customer".
inline QStringList ledger()
{
    QStringList shown;
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("select \"Date\",\"Type\",\"Value\",Remaining,remark,TradeID,"
                                   "Customer from zt_preDeposit order by RecID"))) {
        QStringList cells;
        for (int i = 0; i < row.count(); ++i)
            cells << row.value(i).toString();
        shown << cells.join(u' ');
    }
    return shown;
}

// Makes the next pre-deposit ledger row fail to be written.
inline void breakLedger()
{
    Db::exec(MainConnStr,
             QStringLiteral("create trigger ledger_broken before insert on zt_preDeposit "
                            "begin select raise(abort, 'ledger unavailable'); end"));
}

// Answers questions from a list (No once it is used up) and records them.
struct Questions
{
    QList<bool> answers;
    QStringList asked;
    // Runs before each answer: what happens elsewhere while the question is open.
    std::function<void()> meanwhile;

    std::function<bool(const QString &)> ask()
    {
        return [this](const QString &question) {
            asked << question;
            if (meanwhile)
                meanwhile();
            return answers.isEmpty() ? false : answers.takeFirst();
        };
    }
};

} // namespace accounts_test
