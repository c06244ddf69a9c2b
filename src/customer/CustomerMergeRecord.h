#pragma once

#include "core/MoneyText.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

// Joining two customers into one ("合并客户"): what the dialog reads and the merge it writes.

// The customer row `recId`, all columns; nullopt when it is gone.
std::optional<QSqlRecord> ReadCustomerRow(qint64 recId);

// The totals of the customers to merge, summed exactly (a missing value counts as 0).
struct CustomerMergeSums
{
    MoneyFigure amount;
    MoneyFigure score;
    qint64 times = 0;
    MoneyFigure amountInclShip;
    MoneyFigure preDeposit;
    MoneyFigure profit;
};
CustomerMergeSums SumCustomerTotals(const QList<qint64> &recIds);

// The merge as the dialog gives it: the two rows, their nicknames as read when it was shown,
// the text of every field as shown (the number fields may hold any text) and the sums the
// dialog offered in the number fields.
struct CustomerMergeEntry
{
    qint64 FirstRecID = 0;
    qint64 SecondRecID = 0;
    QString FirstCustomerID;
    QString SecondCustomerID;

    QString customerID, Name, Class, province, City, Area, Adr, Zip, Tel, cellphone, eMail, QQ;
    QString memberGrade, memberID, style, purchasing_power, price_sensitive, feelings;
    QString Reserved1, Reserved2, Reserved3, Remark, FX_uID;
    QString score, preDeposit, times, amount, amount_include_ship; // numbers
    bool blacklist = false;
    CustomerMergeSums shownSums;
};

struct CustomerMergeResult
{
    enum class Status {
        Merged,
        EmptyNickname,     // "客户网名不能为空！"
        DuplicateNickname, // "客户网名重复，请重新选择！"
    };
    Status status = Status::Merged;
    QString message;  // the refusal, for the dialog to show
    qint64 recId = 0; // the merged row

    bool merged() const { return status == Status::Merged; }
};

// Checks the merged nickname (not empty; another customer's only when it is one of the two old
// ones), then in one transaction adds the merged row (registered today, the later last trade,
// the remark hint of either, the pinyin of the name), moves the orders, points rows and
// pre-deposit rows of both old nicknames to it and deletes both old rows. The totals are summed
// inside that transaction, so an order completed or a payment booked by the other program while
// the dialog was open counts: a number field still showing the offered sum stores the sum as it
// is now (the profit always does); one the user changed stores what it holds. A number field
// holding no number, and a sum no currency column keeps as it is, are refused (thrown, naming
// the field) before anything is written; an empty field stores no value, an empty order count
// 0.
CustomerMergeResult MergeCustomers(const CustomerMergeEntry &entry);
