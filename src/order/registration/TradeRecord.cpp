/*
 * Makes order keys, the goods summary with its byte limit and the product of two Currency values,
 * each from its arguments and, for keys, a new unique id.
 */
#include "order/registration/TradeRecord.h"

#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "platform/text/TextUtil.h"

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
    // The limit counts GBK bytes, not characters, so a Chinese character takes two; a summary of
    // exactly 80 bytes is returned uncut.
    if (Text::gbkLength(summary) <= GoodsListMaxBytes)
        return summary;
    return Text::gbkLeft(summary, GoodsListMaxBytes - 3) + QStringLiteral("...");
}

double CurrencyProduct(double a, double b)
{
    return MoneyFigure::of(a).times(MoneyFigure::of(b)).checkedValue();
}
