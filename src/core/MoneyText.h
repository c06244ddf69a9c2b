#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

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

// The one wording of an amount no currency column keeps, in the words that follow its name:
// "位数太多，无法准确记下" for one with more digits than are kept, and for any other
// "超出了可记的范围（-922337203685477到922337203685477）". Every refusal of a box, a cell and a
// figure worked out says its fault in these words.
QString MoneyFaultWords(MoneyTextFault fault);

// The refusal of an amount in a box that has no message of its own, naming the box:
// "其它费用超出了可记的范围（-922337203685477到922337203685477）！", or for an amount with more
// digits than are kept, "其它费用的位数太多，无法准确记下！".
QString MoneyBoxRefusal(const QString &box, MoneyTextFault fault = MoneyTextFault::BeyondRange);

// The refusal of a box that has a message of its own for a text that is no number
// ("应收邮资应该为数字！"): that message for an empty text or one that is no number, and for a
// number no amount holds MoneyBoxRefusal naming `box`, which says what is wrong with it. Empty
// for an amount.
QString AmountBoxRefusal(const TypedMoney &typed, const QString &box, const QString &notANumber);

// The one exact form of money: an amount worked out from amounts (a sum, a difference, a
// product of two, a column's sum), held exactly as a whole number of ten-thousandths, as a
// currency column counts them. A figure made from amounts
// each kept exactly need not be kept itself: above some hundred thousand million a double no
// longer tells one cent from the next, so 922337203685477 less 218.92 has cents no stored value
// keeps. fault() says so before anything is written, and text() shows the figure as it is.
//
// A figure travels in a QVariant as itself (QVariant::fromValue), as the cell of a list: the
// variant's toString() gives text() ("超出范围" for a figure beyond every range), toDouble()
// gives value(), and two such variants compare by value. The lists, their exports and the
// printouts show, sort and total such a cell exactly.
class MoneyFigure
{
public:
    MoneyFigure() = default;
    // An amount as a currency column keeps it, rounded to ten-thousandths as ToCurrency does. A
    // value no amount comes near (not finite, or beyond 10^20) is a figure beyond every range.
    static MoneyFigure of(double amount);
    // A figure counted in whole ten-thousandths (an exact sum of kept amounts, say); beyond every
    // range past 10^20.
    static MoneyFigure fromTenThousandths(__int128 units);
    // A whole number (a count) as a figure.
    static MoneyFigure ofWhole(qint64 number);
    // The sum of a currency column, from the two values Db::CurrencySumTerms gave for it.
    static MoneyFigure fromSums(const QVariant &millions, const QVariant &rest);
    // A number written in plain decimals ("12.5", "-0.0001", " 3 "), taken to the
    // ten-thousandth as a currency column takes it (a half to the even neighbour); none for a
    // text that is no such number.
    static std::optional<MoneyFigure> fromText(const QString &text);

    MoneyFigure operator+(const MoneyFigure &other) const;
    MoneyFigure operator-(const MoneyFigure &other) const;
    // The product of two currency values, rounded to the nearest ten-thousandth, a half to the
    // even neighbour.
    MoneyFigure times(const MoneyFigure &other) const;
    // The product of three (a quantity times a price times a discount), worked out whole and
    // rounded once, as times() rounds.
    MoneyFigure times(const MoneyFigure &second, const MoneyFigure &third) const;
    // The quotient, cut toward zero at the ten-thousandth; beyond every range for a divisor of 0.
    MoneyFigure dividedBy(const MoneyFigure &divisor) const;
    // The figure times `numerator` / `denominator`, worked out at once and rounded to the
    // nearest ten-thousandth, a half to the even neighbour (a share of an amount: an order's
    // part of a payment as its part of the sum due). Beyond every range for a denominator of 0.
    MoneyFigure timesRatio(const MoneyFigure &numerator, const MoneyFigure &denominator) const;

    // None when a currency column keeps the figure as it is; BeyondRange beyond
    // ±Db::LargestCurrencyAmount; TooManyDigits when the stored value would be another figure.
    MoneyTextFault fault() const;
    bool kept() const { return fault() == MoneyTextFault::None; }
    // The value a currency column stores for the figure (not a number beyond every range).
    double value() const;
    // value() of a kept figure; any other throws std::domain_error with a text for the user, so
    // that a posting never stores another figure, whatever its caller checked before.
    double checkedValue() const;
    // The figure in plain decimals without trailing zeros, never in exponent form: "105.5",
    // "922337203685258.08", "-3", "0". Empty for a figure beyond every range.
    QString text() const;
    // The figure in ten-thousandths; 0 for a figure beyond every range.
    __int128 tenThousandths() const { return m_beyondReach ? 0 : m_units; }
    bool beyondReach() const { return m_beyondReach; }

    bool operator==(const MoneyFigure &other) const = default;
    // By value; a figure beyond every range comes after every other (before them when it is
    // known to be below every range).
    bool operator<(const MoneyFigure &other) const;

private:
    static MoneyFigure beyond(int sign);

    // Ten-thousandths; for a figure beyond every range -1 below it, 1 above it or not known.
    // Aligned as a double rather than as 128 bits: a figure of 24 bytes so aligned is held in a
    // QVariant itself, not in a block of its own on the heap (a list makes thousands).
    __int128 m_units __attribute__((packed, aligned(8))) = 0;
    bool m_beyondReach = false;
};

// A figure travels in a QVariant (a cell of a read row) as itself: toDouble() gives value(),
// toString() its text, so a reader that only wants the number reads it as before. Declared
// before any use of its meta type.
Q_DECLARE_METATYPE(MoneyFigure)
static_assert(QVariant::Private::CanUseInternalSpace<MoneyFigure>);

// Whether a cell holds a MoneyFigure.
inline bool HoldsMoneyFigure(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<MoneyFigure>();
}

// Currency arithmetic on two values as a currency column holds them: both sides are first taken
// to the nearest ten-thousandth (ToCurrency); '+' and '-' are exact, '*' rounds the product to
// the nearest ten-thousandth with halves to even, '/' cuts the quotient toward zero at the
// ten-thousandth. Throws std::domain_error for a side no currency column holds, a division by a
// zero amount, an unknown operation or a result beyond what 64 bits of ten-thousandths count;
// the result is the double nearest the exact figure.
double CurrencyArithmetic(double left, QChar operation, double right);

// The refusal of a figure worked out from what `box` holds, naming both:
// "由实际结算算出的利润（922337203685258.08）位数太多，无法准确记下！", or for a figure beyond the
// range "由实际结算算出的利润（…）超出了可记的范围（-922337203685477到922337203685477）！".
QString FigureRefusal(const QString &box, const QString &figureName, const MoneyFigure &figure);
