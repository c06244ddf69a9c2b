#pragma once

#include <QString>

// An amount of money as a person types it into a box of either program. Every box whose amount
// is written reads its text here, so that one rule decides for all of them: the trimmed text is
// a number, finite, no larger than what a currency column holds (±Db::LargestCurrencyAmount,
// which ToCurrency and the stored value keep exactly), and with no more digits than the stored
// value keeps: the amount written, shown again, is the amount typed. Anything else is refused
// before anything is written. Above some hundred thousand million a double no longer tells one
// cent from the next, so there the decision is taken on the typed digits.

enum class MoneyTextFault {
    None,
    Empty,       // nothing but blanks
    NotANumber,  // letters, a lone "-", a number too small for a double
    NotFinite,   // "NaN", "inf"
    BeyondRange, // a number beyond the largest amount a currency column holds, a double's too
    TooManyDigits, // within the range, but with digits the stored value cannot keep
};

struct TypedMoney
{
    double value = 0; // the typed number, not yet rounded; 0 unless `fault` is None or
                      // TooManyDigits
    MoneyTextFault fault = MoneyTextFault::None;

    bool ok() const { return fault == MoneyTextFault::None; }
    // A number, but one no currency column holds as typed: such a text is refused even where
    // a text that is no number counts as none.
    bool unheld() const
    {
        return fault == MoneyTextFault::BeyondRange || fault == MoneyTextFault::NotFinite ||
               fault == MoneyTextFault::TooManyDigits;
    }
};

TypedMoney ReadTypedMoney(const QString &text);

// The amount a number cell of a sheet holds, decided as ReadTypedMoney decides on the shortest
// text that reads back as that number: a sheet keeps 99999999999999.99 as the double
// 99999999999999.984375, which no currency column keeps to the cent, whatever the fifteen
// digits a spreadsheet shows of it. A number that is not finite is NotFinite.
TypedMoney ReadHeldMoney(double value);

// ReadTypedMoney as Text::parseNumber answers: true, with the number in `value`, for an amount a
// currency column holds; false for an empty text and every fault.
bool ParseMoneyText(const QString &text, double *value = nullptr);

// The refusal of an amount in a box that has no message of its own, naming the box:
// "其它费用必须是-922337203685477到922337203685477之间的数字！", or for an amount with more digits
// than are kept, "其它费用的位数太多，无法准确记下！".
QString MoneyBoxRefusal(const QString &box, MoneyTextFault fault = MoneyTextFault::BeyondRange);
