#include "statistics/ShippingTexts.h"

#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"

namespace shippingtexts_detail {

Db::RowSet shippedOrders(const QString &shopCondition, const QVariantList &values)
{
    // Orders of one shipping date stand in the order they were entered.
    return Db::selectRows(
        MainConnStr,
        QStringLiteral("SELECT sndTime, CustomerID, CustomerName, sndStyle, "
                       "PostID, PostFee2, RcvValue FROM zt_Trade WHERE ") +
            shopCondition + QStringLiteral("sndTime >= ? AND sndTime < ? ORDER BY sndTime, RecID"),
        values);
}

} // namespace shippingtexts_detail

QString ShippingTextColumn(const QString &text, int width)
{
    return Text::gbkPadRight(Text::gbkLeft(text, width), width);
}

QString ShippingFieldText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return Text::generalNumber(value.toDouble());
    return value.toString();
}

QString ShippingText(const QString &heading, int ruleWidth, const QStringList &lines)
{
    // A year of shipments makes tens of megabytes: the text is laid down once in its own size,
    // not copied from concatenation to concatenation.
    const QString rule(ruleWidth, u'-');
    qsizetype size = heading.size() + 3 * ShippingTextBreak.size() + 2 * rule.size();
    for (const QString &line : lines)
        size += line.size();
    QString text;
    text.reserve(size);
    text.append(heading).append(ShippingTextBreak).append(rule).append(ShippingTextBreak);
    for (const QString &line : lines)
        text.append(line);
    return text.append(ShippingTextBreak).append(rule);
}

Db::RowSet ReadShippedOrders(const LedgerPeriod &period)
{
    return shippingtexts_detail::shippedOrders(QString(), {period.startText(), period.endText()});
}

Db::RowSet ReadShippedOrders(const LedgerPeriod &period, const QString &shop)
{
    return shippingtexts_detail::shippedOrders(QStringLiteral("Shop = ? AND "),
                                               {shop, period.startText(), period.endText()});
}
