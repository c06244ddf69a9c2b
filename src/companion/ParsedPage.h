#pragma once

#include "companion/ParsedGoodsLines.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a page parser read from a platform order page, before it reaches the registration
// window. Parsers are pure: they take the page text and answer this value; the window applies
// it (TForm_Reg::ApplyParsedPage). A box without a value is left as it is.
struct ParsedPage
{
    // Set before the customer look-up by nickname.
    std::optional<QString> orderNo;  // 原始单号
    std::optional<QString> payNo;    // 支付号
    std::optional<QString> time;     // 时间, as the page writes it
    std::optional<QString> nickname; // 网名
    std::optional<QString> postage;  // 应收邮资
    // Set after the look-up, so they replace what it filled in.
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> province;
    std::optional<QString> city;
    std::optional<QString> area;
    std::optional<QString> address;
    std::optional<QString> postcode;
    std::optional<QString> shipText; // the platform's words; matched to a style when applied
    std::optional<QString> message;  // 附加要求
    std::optional<QString> memo;     // 备注

    QList<ParsedGoodsLine> lines;
    // "注意套餐信息：…" for each line with a package, shown where the lines are added.
    QStringList notices;
    // Whether the lines (and their notices) come before the boxes or after them.
    bool linesFirst = true;
};

// The page in the old browser's form the first markers of each value were written for
// (NormaliseBodyHtml with the companion's options). A value not found there is cut from the
// page as given, for which the newer markers were written.
QString OldFormPage(const QString &page);

// The text of a cut cell: its tags left out (WithoutTags: a bold 5 reads 5, "快递</LI>" reads
// 快递), then quotes, "=", "http://", angle brackets, backslashes and slashes removed, blanks
// and full-width blanks trimmed. Character references are decoded later, with every value
// (ValuesAsTheReaderSees), so a "&lt;" the page wrote stays a "<".
QString CleanCellText(const QString &cell);

// A time as the page writes it, trimmed of blanks and full-width blanks: its "/" and ":" stay
// (the cell cleaner would make "2026/12/15" read 20261215, which no check takes for a date).
QString PageTimeText(const QString &cut);

// Every text of a parsed page as a reader of the page sees it: tags left out, character
// references decoded, trimmed. Each parser hands its values through this once, at its end, so
// no box or goods line holds markup ("</LI>", "<EM>") or a reference ("&amp;", "&lt;").
ParsedPage ValuesAsTheReaderSees(ParsedPage page);

// A page's amount as a number; 0 when the text is none.
double PageAmount(const QString &text);
// A page's amount as the boxes and cells take it: the amount in the one text of the money type,
// every digit the page wrote kept (to the ten-thousandth): "10.00" gives 10, "12.50" 12.5;
// "0" when the text is no number.
QString PageAmountText(const QString &text);
// A page's quantity; 1 when the text is no whole number.
int PageQuantity(const QString &text);
// The discount factor of a line discount of `amount` (1 - amount / line total); 1 when the
// line total is not above 0.
double DiscountFactor(double amount, int quantity, double price);

// An address written "province city area street": the province up to the first blank (empty
// without a blank), the city up to the second, the area after the city; "未知" where a blank
// is missing. Each part cleaned. The city is sought behind the province, so a municipality
// written "上海市 上海市 浦东新区 …" gives the area 浦东新区.
struct AddressParts
{
    QString province;
    QString city;
    QString area;
};
AddressParts SplitAddressByBlanks(const QString &address);
// The same split at another separator (the Dangdang page's full-width comma "，").
AddressParts SplitAddressAt(const QString &address, const QString &separator);

// Two phone numbers joined by a blank, or the one that is not empty.
QString JoinPhones(const QString &first, const QString &second);

// The package notice of a goods line's row ("注意套餐信息：" and the package), or the empty
// text when the row names no package.
QString PackageNoticeOf(const QString &row);

// Each piece after an occurrence of `startMarker` up to the next `endMarker`, trimmed, as
// ExtractBetweenMarkers cuts them for occurrence 0, 1, 2 …; "未知" where no end follows or the
// piece is longer than 100000 bytes. One pass over the page, whatever its size.
QStringList PiecesAfterEach(const QString &page, const QString &startMarker,
                            const QString &endMarker);

// Cuts a value (ExtractBetweenMarkers, occurrence n) from `older`, the page in its old form,
// and from `given`, the page as it came, when the old form gives "未知": the markers were
// written for the old form, and a page of today's browsers that the old form does not mend
// may still hold them as given.
struct PageCutter
{
    QString older;
    QString given;
    QString operator()(const QString &start, const QString &end, int n = 0) const;
};

// A value of a page piece: the text after occurrence `n` of `start` up to the next `end`
// (ExtractBetweenMarkers), NotFoundText when a marker is missing.
QString CutBetween(const QString &text, const QString &start, const QString &end, int n = 0);

// The empty text for a value the page did not give (NotFoundText), else the value.
QString EmptyWhenNotFound(const QString &value);

// The values of a cut spec of name:value pairs, each pair framed by `spanOpen` and
// `spanClose`; empty when the spec was not found.
QString SpecValues(const QString &spec, const QString &spanOpen, const QString &spanClose);
