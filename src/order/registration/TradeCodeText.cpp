/*
 * Builds the text block of an order from three reads: the order row, the e-mail of its customer
 * and its goods lines. The values become labelled entries in a fixed order, each closed by CR LF,
 * with the table of further goods at the end. An order that is not found ends the work before the
 * other two reads.
 */
#include "order/registration/TradeCodeText.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace tradecodetext_detail {

const QString lineBreak = QStringLiteral("\r\n");

// A NULL gives the empty text. So does a column the record does not have, which lets
// BuildTradeCodeText pass an empty record for an order without goods lines.
QString fieldText(const QSqlRecord &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return Text::generalNumber(value.toDouble());
    return value.toString();
}

QString goodsTable(const Db::Rows &lines)
{
    // A single goods line is already told by the 物品 entries, so the table needs at least two.
    if (lines.size() <= 1)
        return QString();
    const QString rule = QString(104, u'-');
    QString table = lineBreak + rule + lineBreak;
    table += QStringLiteral(" 编号") + QString(37, u' ') + QStringLiteral("名称") +
             QString(47, u' ') + QStringLiteral("数量") + QString(2, u' ') + QStringLiteral("单价");
    table += lineBreak + rule + lineBreak;
    // Index 0 is skipped for the same reason: of three lines the table lists the second and the
    // third.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QSqlRecord &line = lines.at(i);
        table += FormatGoodsLine(fieldText(line, "GoodsNO"), fieldText(line, "GoodsName"),
                                 fieldText(line, "Count"), fieldText(line, "Price"));
    }
    return table;
}

} // namespace tradecodetext_detail

QString FormatGoodsLine(const QString &goodsNo, const QString &goodsName, const QString &count,
                        const QString &price)
{
    // The columns adjoin without a separator, so a row is 13 + 82 + 5 + 10 = 110 GBK bytes before
    // its CR LF.
    return Text::gbkColumn(goodsNo, 13) + Text::gbkColumn(goodsName, 82) +
           Text::gbkColumn(count, 5) + Text::gbkColumn(price, 10) + tradecodetext_detail::lineBreak;
}

QString BuildTradeCodeText(const QString &tradeId)
{
    using namespace tradecodetext_detail;
    const std::optional<QSqlRecord> found = ReadOrder(tradeId);
    if (!found)
        return QString();
    const QSqlRecord &order = *found;

    QString email;
    // Several customers may carry one nickname; the lowest RecID supplies the e-mail, and no match
    // leaves it empty.
    const Db::Rows customers = Db::select(
        MainConnStr,
        QStringLiteral("SELECT eMail FROM zt_Customer WHERE customerID = ? ORDER BY RecID LIMIT 1"),
        {order.value(QStringLiteral("CustomerID"))});
    if (!customers.isEmpty())
        email = fieldText(customers.first(), "eMail");

    const Db::Rows lines = ReadOrderLines(tradeId);
    const QSqlRecord first = lines.isEmpty() ? QSqlRecord() : lines.first();

    const QString separator =
        QString(46, u'-') + QStringLiteral("以下不可识别") + QString(46, u'-');
    // A label stays even when its value is empty, so the number and order of the entries never
    // vary; without goods lines the price entry reads "价格：元".
    const QString entries[] = {
        QStringLiteral("用户名：") + fieldText(order, "CustomerID"),
        QStringLiteral("姓名：") + fieldText(order, "SndTo"),
        QStringLiteral("电子邮件：") + email,
        QStringLiteral("城市：") + fieldText(order, "City"),
        QStringLiteral("电话：") + fieldText(order, "phone"),
        QStringLiteral("页面链接：") + fieldText(order, "actionURL"),
        QStringLiteral("物品编号：") + fieldText(first, "GoodsNO"),
        QStringLiteral("物品名称：") + fieldText(first, "GoodsName"),
        QStringLiteral("数量：") + fieldText(first, "Count"),
        QStringLiteral("价格：") + fieldText(first, "Price") + QStringLiteral("元"),
        QStringLiteral("手　　机："),
        QStringLiteral("地址：") + fieldText(order, "Adr"),
        QStringLiteral("邮政编码：") + fieldText(order, "Zip"),
        QStringLiteral("发货方式：") + fieldText(order, "sndStyle"),
        QStringLiteral("备注：") + fieldText(order, "Remark"),
        separator,
        QStringLiteral("客户要求：") + fieldText(order, "CustomerNeeds"),
        QStringLiteral("货品摘要：") + fieldText(order, "GoodsList"),
        goodsTable(lines),
    };
    QString text;
    // The table entry gets its CR LF even when it is empty, so the block then ends with a blank
    // line.
    for (const QString &entry : entries)
        text += entry + lineBreak;
    return text;
}
