#include "order/registration/TradeRecord.h"

#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <cmath>

namespace traderecord_detail {

qint64 scaledUnits(double value)
{
    return qint64(std::llround(Db::ToCurrency(value) * 10000.0));
}

// `numerator` / 10000 rounded to the nearest integer, halves to the even neighbour.
qint64 divideBy10000HalfEven(__int128 numerator)
{
    const __int128 divisor = 10000;
    __int128 quotient = numerator / divisor;
    __int128 remainder = numerator % divisor;
    if (remainder < 0) {
        remainder += divisor;
        quotient -= 1;
    }
    if (remainder * 2 > divisor || (remainder * 2 == divisor && (quotient & 1) != 0))
        quotient += 1;
    return qint64(quotient);
}

} // namespace traderecord_detail

QStringList ChargeType::all()
{
    return {Escrow, Bank, Cash, CashOnDelivery, OnAccount, PreDeposit};
}

QString RegisteredTradeId(const QString &tradeNo)
{
    return tradeNo + NewUniqueId();
}

QString CashSaleTradeId()
{
    return NewUniqueId();
}

GoodsListEntry::GoodsListEntry(const QString &name, double count)
    : name(name)
    , countText(Text::generalNumber(count))
{}

QString BuildGoodsList(const QList<GoodsListEntry> &lines)
{
    QStringList entries;
    entries.reserve(lines.size());
    for (const GoodsListEntry &line : lines)
        entries.append(line.name + u'(' + line.countText + u')');
    const QString summary = entries.join(u' ');
    if (Text::gbkLength(summary) <= GoodsListMaxBytes)
        return summary;
    return Text::gbkLeft(summary, GoodsListMaxBytes - 3) + QStringLiteral("...");
}

double CurrencyProduct(double a, double b)
{
    using namespace traderecord_detail;
    const __int128 product = __int128(scaledUnits(a)) * __int128(scaledUnits(b));
    return double(divideBy10000HalfEven(product)) / 10000.0;
}
