#pragma once

#include <QByteArray>
#include <QString>

// Text rules the system keeps from its GBK-era origins. Counting, cutting and padding in
// "bytes" means GBK bytes: one for ASCII, two for a Chinese character.
namespace Text {

QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);

// The GBK bytes of one character; empty when GBK cannot hold it.
QByteArray gbkCharBytes(char32_t ucs4);

// Number of GBK bytes of `text`. Characters GBK cannot hold count as one byte ('?').
int gbkLength(const QString &text);
// The same for one character: the columns it takes in a text laid out by GBK bytes.
int gbkCharLength(char32_t ucs4);

// The longest prefix of `text` that fits in `maxBytes` GBK bytes; never splits a character.
QString gbkLeft(const QString &text, int maxBytes);
// `text` in a column of `width` GBK bytes: the longest beginning of it that fits, then blanks to
// the width. A character the cut would split is left out and a blank takes its place, so
// columns of fixed-width lines stay aligned.
QString gbkColumn(const QString &text, int width);
// The same column as a cut, for a writer that copies it itself: the length (in UTF-16 units)
// of the beginning taken and the blanks after it.
struct GbkColumnCut
{
    qsizetype length = 0;
    int blanks = 0;
};
GbkColumnCut gbkColumnCut(QStringView text, int width);

// Part of `text` from GBK byte offset `startByte` (0-based), at most `byteCount` bytes
// (-1: to the end). A character cut at either end is dropped, never split.
QString gbkMid(const QString &text, int startByte, int byteCount = -1);

// GBK byte offset of the first `needle` in `haystack` at or after `fromByte`, or -1.
int gbkIndexOf(const QString &haystack, const QString &needle, int fromByte = 0);

// Compares the GBK bytes of two texts in order, the letters a to z taken as their capitals:
// Chinese text orders by its GBK codes, and of two texts with an equal beginning the longer is
// the greater. Below 0 when `a` is the smaller, 0 when equal, above 0 otherwise.
int gbkCompareUpperFolded(const QString &a, const QString &b);

// Pads with blanks on the right (or left) to `width` GBK bytes; longer text is unchanged.
QString gbkPadRight(const QString &text, int width);
QString gbkPadLeft(const QString &text, int width);

// Strips leading and trailing characters up to U+0020 (control characters and the blank),
// and nothing else: the full-width blank U+3000 stays.
QString trim(const QString &text);
QString trimLeft(const QString &text);
QString trimRight(const QString &text);

// The text before its first NUL character, the whole text when it has none: a NUL ends a
// typed text, as it ends a C string (SQLite's LIKE and text index stop reading there too).
QString beforeNul(const QString &text);

// A number as the spreadsheet programs show it: the general decimal form with up to 15
// significant digits, no trailing zeros and never an exponent: 35.5, 100, 0.0001, -2.5,
// 0.00000000001. From 10^15 on, the whole number in the fewest digits that read back as it
// (10000000000000000000 for 1e19).
QString fifteenDigitNumber(double value);

// A figure as the program shows it: fifteenDigitNumber, but a stored amount (a value of a
// currency column, ±922337203685477 at the most) from 10^11 on as the ten-thousandths it
// holds (amountText): 123456789012.3456, 1038311268169.9301, 922337203685476.75, where fifteen
// digits, or the shortest text that reads back as the double, would show another amount.
// Figures worked out beyond the ten-thousandth keep their fifteen digits.
QString generalNumber(double value);

// `value` written with four places, as a currency column keeps an amount, without trailing
// zeros or a bare point and never in exponent form: "1038311268169.9301", "12.5", "-3", "0".
// For a value ToCurrency gave, the amount it holds.
QString amountText(double value);

// Whether `text` is a number written in plain decimals: digits with at most one point, a sign
// before them, blanks around.
bool isPlainDecimal(const QString &text);

// The significant digits of a number's text, the zeros that only place it and an exponent left
// out: one in 0.0001, in 100 and in "1E+308", sixteen in "99999999999999.99", fifteen in
// 922337203685477 and in 9223372036854770000.
int significantDigits(const QString &number);

// The exact sum of numbers written in plain decimals ("12.5", "-0.0001", "922337203685477"),
// worked out on their digits, in the same form; a text that is no such number counts as 0.
QString decimalSum(const QStringList &numbers);

// A number written in plain decimals, rounded to `places` places (halves away from zero) and
// written with exactly that many: ("2.675", 2) gives "2.68", ("-0.004", 2) "0.00", ("7", 2)
// "7.00". A text that is no such number is given back as it is.
QString fixedDecimals(const QString &number, int places);

// Reads a number the user typed ("12.5", " 3 "); false when it is not one.
bool parseNumber(const QString &text, double *value);

// Sets the size of a text about to be written whole through its data, a page long: where the
// system allows it, a large text gets its memory in large pages, which are made ready a
// thousand times less often than ordinary ones as the text is first written. The characters
// are not set.
void resizeForWriting(QString &text, qsizetype size);

// Whether `text` is not empty and holds the ASCII digits 0 to 9 only.
bool isAsciiDigits(const QString &text);

} // namespace Text
