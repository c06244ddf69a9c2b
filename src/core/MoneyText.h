#pragma once

#include <QString>

// An amount of money as a person types it into a box of either program. Every box whose amount
// is written reads its text here, so that one rule decides for all of them: the trimmed text is
// a number, finite, and no larger than what a currency column holds (±Db::LargestCurrencyAmount,
// which ToCurrency and the stored value keep exactly). Anything else is refused before anything
// is written. Near the bound the decision is taken on the typed digits, because a double there
// no longer tells one cent from the next.

enum class MoneyTextFault {
    None,
    Empty,       // nothing but blanks
    NotANumber,  // letters, a lone "-", a number too small for a double
    NotFinite,   // "NaN", "inf"
    BeyondRange, // a number beyond the largest amount a currency column holds, a double's too
};

struct TypedMoney
{
    double value = 0; // the typed number, not yet rounded; 0 unless `fault` is None
    MoneyTextFault fault = MoneyTextFault::None;

    bool ok() const { return fault == MoneyTextFault::None; }
};

TypedMoney ReadTypedMoney(const QString &text);

// ReadTypedMoney as Text::parseNumber answers: true, with the number in `value`, for an amount a
// currency column holds; false for an empty text and every fault.
bool ParseMoneyText(const QString &text, double *value = nullptr);

// The refusal of an amount in a box that has no message of its own, naming the box:
// "其它费用必须是-922337203685477到922337203685477之间的数字！".
QString MoneyBoxRefusal(const QString &box);
