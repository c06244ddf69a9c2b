#include "order/review/OrderListRules.h"

#include "core/MoneyText.h"
#include "platform/datetime/Clock.h"
#include "platform/text/TextUtil.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orderlistrules_detail {

struct WallClock
{
    QDate date;
    QTime time;
};

// A date and time as written ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-M-d H:m:s" or a
// date alone, '/' and 'T' taken as '-' and ' '), the formats Clock::parseDateTime reads.
std::optional<WallClock> wallClock(const QString &text)
{
    QString t = text.trimmed();
    t.replace(u'/', u'-');
    t.replace(u'T', u' ');
    const qsizetype space = t.indexOf(u' ');
    const QString datePart = space < 0 ? t : t.left(space);
    const QString timePart = space < 0 ? QString() : t.mid(space + 1);
    QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = QDate::fromString(datePart, QStringLiteral("yyyy-M-d"));
    if (!date.isValid())
        return std::nullopt;
    if (space < 0)
        return WallClock{date, QTime(0, 0)};
    for (const char *format : {"HH:mm:ss", "HH:mm", "H:m:s"}) {
        const QTime time = QTime::fromString(timePart, QString::fromLatin1(format));
        if (time.isValid())
            return WallClock{date, time};
    }
    return std::nullopt;
}

// The last steps every window's row colours take: the row's mark colours over the window's
// own, and yellow under a highlighted row.
RowColours markedColours(RowColours colours, const QString &mark, const QList<OrderMark> &marks,
                         bool highlighted)
{
    if (!mark.isEmpty()) {
        for (const OrderMark &entry : marks) {
            if (entry.name == mark) {
                colours.background = ColourOfNumber(entry.background);
                colours.font = ColourOfNumber(entry.font);
            }
        }
    }
    if (highlighted)
        colours.background = OrderYellow;
    return colours;
}

// A difference scaled to 0.0001 and cut toward zero, as its sign: no overflow whatever the
// values.
int signOfScaled(double difference)
{
    const double scaled = std::trunc(difference * 10000.0);
    return scaled > 0 ? 1 : (scaled < 0 ? -1 : 0);
}

bool readNumber(const QString &cell, double *value)
{
    return Text::parseNumber(cell, value) && std::isfinite(*value);
}

// A number cell written in plain decimals ("-12.5", "274877906944.0001"): its value in units
// of 10^-places.
struct Decimal
{
    __int128 units = 0;
    int places = 0;
};

// Digits a Decimal keeps: two of them and their difference stay within 128 bits.
constexpr int DecimalDigits = 36;

std::optional<Decimal> readDecimal(const QString &cell, bool emptyIsZero)
{
    const QString text = Text::trim(cell);
    if (emptyIsZero && text.isEmpty())
        return Decimal{};
    static const QRegularExpression plain(QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?$)"));
    const QRegularExpressionMatch match = plain.match(text);
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (!match.hasMatch() || whole.size() + fraction.size() == 0 ||
        whole.size() + fraction.size() > DecimalDigits)
        return std::nullopt;
    Decimal decimal;
    for (const QChar digit : whole + fraction)
        decimal.units = decimal.units * 10 + digit.digitValue();
    if (match.captured(1) == QLatin1String("-"))
        decimal.units = -decimal.units;
    decimal.places = int(fraction.size());
    return decimal;
}

__int128 powerOfTen(int exponent)
{
    __int128 power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// The sign of (b - a) scaled to 0.0001 and cut toward zero, worked out on the decimals as
// written: amounts a ten-thousandth apart never compare equal, however large. None when either
// is no plain decimal or the two together hold more digits than are kept.
std::optional<int> decimalOrder(const QString &a, const QString &b, bool emptyIsZero)
{
    const std::optional<Decimal> x = readDecimal(a, emptyIsZero);
    const std::optional<Decimal> y = readDecimal(b, emptyIsZero);
    if (!x || !y)
        return std::nullopt;
    const int places = std::max({x->places, y->places, 4});
    const auto scaled = [places](const Decimal &d) -> std::optional<__int128> {
        const int shift = places - d.places;
        const __int128 reach = powerOfTen(DecimalDigits - shift);
        if (d.units >= reach || d.units <= -reach)
            return std::nullopt;
        return d.units * powerOfTen(shift);
    };
    const std::optional<__int128> left = scaled(*x);
    const std::optional<__int128> right = scaled(*y);
    if (!left || !right)
        return std::nullopt;
    const __int128 difference = *right - *left;
    const __int128 step = powerOfTen(places - 4); // one ten-thousandth
    return difference >= step ? 1 : (difference <= -step ? -1 : 0);
}

// A number cell; an empty one is 0 when `emptyIsZero`.
bool readNumberCell(const QString &cell, bool emptyIsZero, double *value)
{
    if (emptyIsZero && Text::trim(cell).isEmpty()) {
        *value = 0;
        return true;
    }
    return readNumber(cell, value);
}

// An age cell in hours: "3天" is 72, "20小时" is 20.
bool readAgeHours(const QString &cell, double *hours)
{
    QString rest = cell;
    rest.remove(QStringLiteral("天")).remove(QStringLiteral("小时"));
    double value = 0;
    if (!readNumber(rest, &value))
        return false;
    *hours = cell.contains(QStringLiteral("天")) ? value * 24 : value;
    return true;
}

// A date cell as a day count with fraction; an empty cell is day 0, the oldest.
bool readDays(const QString &cell, double *days)
{
    if (cell.isEmpty()) {
        *days = 0;
        return true;
    }
    const QDateTime moment = Clock::parseDateTime(cell);
    if (!moment.isValid())
        return false;
    *days = double(QDate(1899, 12, 30).daysTo(moment.date())) +
            moment.time().msecsSinceStartOfDay() / 86400000.0;
    return true;
}

// A cell as an amount at the ten-thousandth (a number of more places or in exponent form taken
// as a currency column takes it); none for a cell that does not read as a number.
std::optional<MoneyFigure> cellFigure(const QString &cell)
{
    if (const std::optional<MoneyFigure> figure = MoneyFigure::fromText(cell))
        return figure;
    double value = 0;
    if (!readNumber(cell, &value))
        return std::nullopt;
    return MoneyFigure::of(value);
}

int textOrder(const QString &a, const QString &b)
{
    return -Text::gbkCompareUpperFolded(a, b);
}

} // namespace orderlistrules_detail

QColor ColourOfNumber(qint64 number)
{
    if (number < 0 || number > 0xFFFFFF)
        return QColor();
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

RowColours ReviewRowColours(const ReviewRowFlags &flags, const QList<OrderMark> &marks,
                            bool highlighted)
{
    RowColours colours;
    if (flags.bundle)
        colours.font = OrderRed;
    if (flags.notConfirmed)
        colours.font = OrderBlue;
    if (flags.paid)
        colours.font = OrderGreen;
    return orderlistrules_detail::markedColours(colours, flags.mark, marks, highlighted);
}

RowColours ShippingRowColours(const ShippingRowFlags &flags, const QList<OrderMark> &marks,
                              bool highlighted)
{
    RowColours colours;
    if (flags.paid)
        colours.font = OrderGreen;
    if (flags.shipped)
        colours.font = OrderBlue;
    if (flags.chargeType == QStringLiteral("快递代收"))
        colours.font = OrderMaroon;
    return orderlistrules_detail::markedColours(colours, flags.mark, marks, highlighted);
}

RowColours SearchRowColours(const SearchRowFlags &flags, const QList<OrderMark> &marks,
                            bool highlighted)
{
    RowColours colours;
    if (flags.returned)
        colours.font = OrderRed;
    if (flags.refund != QLatin1String("0"))
        colours.font = OrderRed;
    if (flags.stage == QStringLiteral("交易取消"))
        colours.font = OrderGray;
    return orderlistrules_detail::markedColours(colours, flags.mark, marks, highlighted);
}

bool GoodsLineBelowCost(const QString &price, const QString &discount, const QString &averageCost)
{
    using namespace orderlistrules_detail;
    if (averageCost.isEmpty() || averageCost == QLatin1String("0"))
        return false;
    const std::optional<MoneyFigure> p = cellFigure(price);
    const std::optional<MoneyFigure> d = cellFigure(discount);
    const std::optional<MoneyFigure> cost = cellFigure(averageCost);
    if (!p || !d || !cost || cost->tenThousandths() == 0)
        return false;
    // The price at its discount, the money product, against the cost: the ratio of the two is
    // below 1 when the product lies on the near side of the cost.
    const MoneyFigure sold = p->times(*d);
    return cost->tenThousandths() > 0 ? sold < *cost : *cost < sold;
}

int OrderRowPicture(double customerCount, double goodsError)
{
    int picture = NoPicture;
    if (customerCount > 1)
        picture = RepeatBuyerPicture;
    if (goodsError > 0)
        picture = GoodsErrorPicture;
    return picture;
}

int GoodsLinePicture(const QVariant &stock, const QVariant &orderCount, bool consigned,
                     double count)
{
    if (stock.toString().isEmpty() && orderCount.toString().isEmpty())
        return InvalidGoodsPicture;
    if (consigned)
        return ConsignedPicture;
    if (stock.toDouble() >= count)
        return NoPicture;
    return StockShortPicture;
}

int ShippingGoodsLinePicture(double stock, double count)
{
    return stock < count ? StockShortPicture : NoPicture;
}

QString OrderAgeText(const QString &payTime, const QString &tradeTime, const QDateTime &now)
{
    const std::optional<orderlistrules_detail::WallClock> reference =
        orderlistrules_detail::wallClock(payTime.isEmpty() ? tradeTime : payTime);
    if (!reference)
        return QString();
    // Both read as the clock on the wall: a local time made per row would look the time zone up
    // (a file read) every time.
    const qint64 msecs = qint64(reference->date.daysTo(now.date())) * 86400000 +
                         reference->time.msecsTo(now.time());
    const double days = double(msecs) / 86400000.0;
    if (days >= 1)
        return QString::number(qint64(std::trunc(days))) + QStringLiteral("天");
    return QString::number(qint64(std::trunc(days * 24))) + QStringLiteral("小时");
}

OrderSortKind OrderColumnSortKind(const QString &fieldName)
{
    static const QStringList numbers = {
        QStringLiteral("Total"),    QStringLiteral("TradeValue"), QStringLiteral("goodsCost"),
        QStringLiteral("PostFee"),  QStringLiteral("PostFee2"),   QStringLiteral("otherFee"),
        QStringLiteral("RcvValue"), QStringLiteral("weight"),     QStringLiteral("Profit")};
    static const QStringList dates = {QStringLiteral("TradeTime"), QStringLiteral("RcvTime"),
                                      QStringLiteral("sndTime"),   QStringLiteral("overTime"),
                                      QStringLiteral("regTime"),   QStringLiteral("PayTime")};
    if (fieldName.compare(QLatin1String("Days"), Qt::CaseInsensitive) == 0)
        return OrderSortKind::Age;
    if (numbers.contains(fieldName, Qt::CaseInsensitive))
        return OrderSortKind::Number;
    if (dates.contains(fieldName, Qt::CaseInsensitive))
        return OrderSortKind::Date;
    return OrderSortKind::Text;
}

OrderSortKind GoodsColumnSortKind(int column)
{
    if ((column >= 5 && column <= 8) || (column >= 10 && column <= 12))
        return OrderSortKind::Number;
    return OrderSortKind::Text;
}

OrderSortKind GoodsColumnSortKind(OrderListProfile profile, int column)
{
    if (profile != OrderListProfile::Shipping)
        return GoodsColumnSortKind(column);
    if ((column >= 5 && column <= 8) || column == 10 || column == 11)
        return OrderSortKind::Number;
    return OrderSortKind::Text;
}

int CompareOrderRows(const OrderSortState &sort, const QString &firstA, const QString &cellA,
                     const QString &firstB, const QString &cellB)
{
    using namespace orderlistrules_detail;
    int result = 0;
    if (sort.column == 0) {
        result = textOrder(firstA, firstB);
    } else {
        double a = 0;
        double b = 0;
        switch (sort.kind) {
        case OrderSortKind::Text:
            result = textOrder(cellA, cellB);
            break;
        case OrderSortKind::Age:
            if (readAgeHours(cellA, &a) && readAgeHours(cellB, &b)) {
                const double hours = std::trunc(b - a);
                result = hours > 0 ? 1 : (hours < 0 ? -1 : 0);
            } else {
                result = textOrder(cellA, cellB);
            }
            break;
        case OrderSortKind::Date:
            if (readDays(cellA, &a) && readDays(cellB, &b))
                result = signOfScaled(b - a);
            else
                result = textOrder(cellA, cellB);
            break;
        case OrderSortKind::Number:
            if (const auto order = decimalOrder(cellA, cellB, sort.emptyNumberIsZero))
                result = *order;
            else if (readNumberCell(cellA, sort.emptyNumberIsZero, &a) &&
                     readNumberCell(cellB, sort.emptyNumberIsZero, &b))
                result = signOfScaled(b - a);
            else
                result = textOrder(cellA, cellB);
            break;
        }
    }
    return sort.ascending ? -result : result;
}

QList<ColourRun> RemarkColourRuns(const QString &text, const QString &buyerMessage)
{
    QList<ColourRun> runs;
    const int length = int(text.size());
    for (int open = 0; open < length; ++open) {
        if (text.at(open) != u'(')
            continue;
        int close = -1;
        for (int at = open + 2; at <= length - 2; ++at) {
            if (text.at(at) == u')') {
                close = at;
                break;
            }
        }
        int last = length - 1;
        if (close >= 0)
            last = close > open + 2 ? close + 1 : close;
        runs.append({open, last - open + 1, OrderGray});
    }
    if (!buyerMessage.isEmpty()) {
        const int at = int(text.indexOf(buyerMessage));
        if (at >= 0)
            runs.append({at, int(buyerMessage.size()), OrderGreen});
    }
    return runs;
}

QString RemarkBoxText(const QString &buyerMessage, const QString &remarks)
{
    if (buyerMessage.isEmpty())
        return remarks;
    return buyerMessage + QStringLiteral("(客户备注)\r\n") + remarks;
}
