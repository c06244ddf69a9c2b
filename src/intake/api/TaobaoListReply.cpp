/*
 * Sorts a trade-list reply into data, error or empty by searching its raw text, and takes the
 * trades themselves from the parsed document. The two views are independent: classifying needs no
 * parsed document, and the element helpers do not look at the kind.
 */
#include "intake/api/TaobaoListReply.h"

#include "intake/api/TaobaoErrorText.h"

QString TextBetween(const QString &text, const QString &open, const QString &close)
{
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(close, from);
    return end < 0 ? QString() : text.mid(from, end - from);
}

TaobaoListReply ClassifyTaobaoListReply(const QString &reply)
{
    const bool empty = reply.contains(QLatin1String("total_results>0<"));
    const bool error = reply.contains(QLatin1String("error_response"));
    TaobaoListReply result;
    // The total is read only when neither mark is present; a number that does not convert is
    // reported as an error rather than passed on as 0 trades.
    if (!empty && !error) {
        bool ok = false;
        result.total = TextBetween(reply, QStringLiteral("<total_results>"),
                                   QStringLiteral("</total_results>"))
                           .trimmed()
                           .toInt(&ok);
        if (ok) {
            result.kind = TaobaoListReply::Kind::Data;
            return result;
        }
        result.total = 0;
        result.kind = TaobaoListReply::Kind::Error;
        result.message = QStringLiteral("返回的订单总数无法识别");
        return result;
    }
    // Error is tested before Empty, so a text holding both marks counts as an error.
    if (error) {
        result.kind = TaobaoListReply::Kind::Error;
        result.message =
            TextBetween(reply, QStringLiteral("<sub_msg>"), QStringLiteral("</sub_msg>"));
        // A code that is missing or not numeric reaches TaobaoErrorText as 0, which is what toInt
        // gives on failure.
        if (result.message.isEmpty())
            result.message = TaobaoErrorText(
                TextBetween(reply, QStringLiteral("<code>"), QStringLiteral("</code>"))
                    .trimmed()
                    .toInt());
        return result;
    }
    result.kind = TaobaoListReply::Kind::Empty;
    return result;
}

int TaobaoPageCount(int total)
{
    // 40 trades give 39 / 40 + 1 = 1 page and 41 give 2; a total of 0 also gives 1, because -1 /
    // 40 truncates to 0.
    return (total - 1) / 40 + 1;
}

QList<QDomElement> TaobaoTradeElements(const QDomDocument &reply)
{
    QList<QDomElement> trades;
    const QDomElement list = reply.documentElement().firstChildElement(QStringLiteral("trades"));
    for (QDomElement child = list.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        trades.append(child);
    return trades;
}

QString LastChildText(const QDomElement &parent, const QString &name)
{
    return parent.lastChildElement(name).text();
}
