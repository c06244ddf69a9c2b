#include "order/review/OrderListRules.h"

#include "platform/datetime/Clock.h"
#include "platform/text/TextUtil.h"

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
    if (averageCost.isEmpty() || averageCost == QLatin1String("0"))
        return false;
    double p = 0;
    double d = 0;
    double cost = 0;
    if (!orderlistrules_detail::readNumber(price, &p) ||
        !orderlistrules_detail::readNumber(discount, &d) ||
        !orderlistrules_detail::readNumber(averageCost, &cost) || cost == 0)
        return false;
    return p * d / cost < 1;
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
            if (readNumberCell(cellA, sort.emptyNumberIsZero, &a) &&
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
