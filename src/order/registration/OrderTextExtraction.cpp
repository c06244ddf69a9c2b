/*
 * Pulls field values out of free text by taking what lies between a start marker and an end
 * marker; both readers rest on ExtractBetweenMarkers and its "未知" for a miss. ExtractLabelledValue
 * tries built-in labels and turns a miss into an empty string, while ParseOrderTextByTemplate
 * takes its markers from the database and stores the "未知" itself. FindTemplateByKeyword supplies
 * the template name for the latter. Text should pass through ToCrLfLineEnds first, because a
 * labelled value normally ends at a CR and a label with no CR after it counts as not found.
 */
#include "order/registration/OrderTextExtraction.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>
#include <QStringList>

namespace ordertextextraction_detail {

const QString Cr = QStringLiteral("\r");

// Every stem with the full-width colon, the colon and a blank, stem by stem.
QStringList withEndings(std::initializer_list<const char16_t *> stems)
{
    // The order of the result is a priority, since firstLabelledValue stops at the first match.
    // For 姓名 and 收件人 the three forms of 姓名 come first, so "姓名 " with a blank still wins over
    // "收件人：".
    QStringList labels;
    for (const char16_t *stem : stems) {
        const QString text = QString::fromUtf16(stem);
        labels << text + u'：' << text + u':' << text + u' ';
    }
    return labels;
}

QStringList labelsOf(OrderTextField field)
{
    switch (field) {
    case OrderTextField::CustomerID:
        return withEndings({u"网名", u"会员名", u"用户", u"昵称", u"用户名"});
    case OrderTextField::Email:
        return withEndings({u"电子邮件", u"邮件", u"Email", u"email", u"EMAIL"});
    case OrderTextField::RcvName:
        return withEndings({u"姓名", u"收件人"});
    case OrderTextField::RcvMS:
        return withEndings({u"手机号码", u"手机"});
    case OrderTextField::RcvTel:
        return withEndings({u"电话号码", u"电话"});
    case OrderTextField::RcvZip:
        return withEndings({u"邮政编码", u"邮编"});
    case OrderTextField::RcvAdr:
        return withEndings({u"地址", u"地 址"});
    case OrderTextField::RcvCountry:
        // The English labels have no full-width colon form.
        return {QStringLiteral("国家："),   QStringLiteral("国家:"),    QStringLiteral("国家 "),
                QStringLiteral("Country:"), QStringLiteral("Country "), QStringLiteral("country:"),
                QStringLiteral("country ")};
    case OrderTextField::RcvProvince:
        return withEndings({u"省市", u"省", u"省份"});
    case OrderTextField::RcvCity:
        return withEndings({u"城市", u"市县"});
    case OrderTextField::RcvTown:
        return withEndings({u"乡镇", u"城区"});
    case OrderTextField::GoodsName:
        return withEndings({u"品名", u"品名称", u"交易名称", u"交易名"});
    case OrderTextField::GoodsCount:
        return withEndings({u"数量", u"数目"});
    case OrderTextField::GoodsPrice:
        return withEndings({u"价格", u"单价"});
    case OrderTextField::Postage:
        return withEndings({u"邮资", u"运费"});
    case OrderTextField::TradeNO:
        return withEndings({u"交易号", u"交易编号"});
    case OrderTextField::Remark:
        return withEndings({u"备注", u"留言"});
    case OrderTextField::GoodsNO:
        return withEndings({u"商品编号", u"货品编号", u"库存编号", u"库存编码"});
    case OrderTextField::QQ:
        return withEndings({u"QQ", u"QQ号码", u"QQ号"});
    // With no labels the search loop never runs, so ExtractLabelledValue gives an empty string for
    // this field.
    case OrderTextField::BuyerName:
        return {};
    }
    return {};
}

// The value after the first label found with `endMarker` after it; nullopt when none is.
std::optional<QString> firstLabelledValue(const QString &orderText, const QStringList &labels,
                                          const QString &endMarker)
{
    for (const QString &label : labels) {
        const QString value = Text::trim(ExtractBetweenMarkers(0, orderText, label, 0, endMarker));
        // The value is already trimmed here, so a label followed only by blanks gives an empty
        // string, which counts as found and ends the search. A value that itself reads "未知" cannot
        // be told from a miss, and the next label is tried.
        if (value != NotFoundText)
            return value;
    }
    return std::nullopt;
}

} // namespace ordertextextraction_detail

QString ToCrLfLineEnds(const QString &text)
{
    QString result;
    // Room for one added character in sixteen, e.g. 1700 for a text of 1600. It is only an
    // estimate; the string still grows when there are more line ends to widen.
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR writes the whole pair and then skips an LF right behind it, so "a\r\nb\nc\rd"
        // becomes "a\r\nb\r\nc\r\nd" and text already in CR LF form comes out unchanged. The
        // bounds test covers a CR as the last character.
        if (c == u'\r') {
            result += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

QString ExtractLabelledValue(const QString &orderText, OrderTextField field)
{
    using namespace ordertextextraction_detail;
    const QStringList labels = labelsOf(field);
    if (field == OrderTextField::GoodsPrice) {
        // "价格：25.00元" gives "25.00" here, without the unit. Only when no label has a "元" after it
        // does the search below run, with the line end as the end marker.
        if (const auto value = firstLabelledValue(orderText, labels, QStringLiteral("元")))
            return *value;
    }
    return firstLabelledValue(orderText, labels, Cr).value_or(QString());
}

QString FindTemplateByKeyword(const QString &orderText)
{
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT KewWord, TemplateName FROM zt_TradeInfoTemplateIndex "
                                  "WHERE TemplateType = ? ORDER BY rowid"),
                   {QStringLiteral("新建订单")});
    for (const QSqlRecord &row : rows) {
        const QString keyword = row.value(0).toString();
        // An empty keyword has to be excluded because contains() is true for an empty string, and
        // such a row would match every text and hide the rows after it.
        if (!keyword.isEmpty() && orderText.contains(keyword, Qt::CaseSensitive))
            return row.value(1).toString();
    }
    return QString();
}

void ParseOrderTextByTemplate(const QString &templateName, const QString &orderText,
                              OrderTextValues &values)
{
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT tagHead, tagTail, ItemName FROM zt_TradeInfoTemplate "
                                  "WHERE TemplateName = ? ORDER BY rowid"),
                   {templateName});
    for (const QSqlRecord &row : rows) {
        const QString head = row.value(0).toString();
        const QString tail = row.value(1).toString();
        if (head.isEmpty() || tail.isEmpty())
            continue;
        const auto field = templateFieldNamed(row.value(2).toString());
        if (!field)
            continue;
        // Every item searches the same full text, so items need not follow the order of the text.
        // A miss is stored too: "未知" replaces even a value that an earlier item found for the same
        // field.
        fieldOf(values, *field) = Text::trim(ExtractBetweenMarkers(0, orderText, head, 0, tail));
    }
}
