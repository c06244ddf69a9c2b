#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// A reply of the Taobao trade-list call (taobao.trades.sold.get) as the download steps read it.
// The class and the figures come from the reply's text; the trades from its elements.
struct TaobaoListReply
{
    enum class Kind {
        Data,  // trades: `total` of them in the state asked for
        Error, // the platform refused the request; `message` says why
        Empty, // no trade in the state asked for
    };
    Kind kind = Kind::Empty;
    int total = 0;
    QString message;
};

// Tested in this order: Data when the text holds neither "total_results>0<" nor
// "error_response", with the number between the first "<total_results>" and "</total_results>";
// Error when it holds "error_response", with the text between the first "<sub_msg>" and
// "</sub_msg>", or when that is empty the program's text for the number between "<code>" and
// "</code>" (TaobaoErrorText); Empty otherwise. A Data reply whose total cannot be read is an
// Error whose message says so.
TaobaoListReply ClassifyTaobaoListReply(const QString &reply);

// Pages of 40 trades that hold `total` trades: (total - 1) div 40 + 1.
int TaobaoPageCount(int total);

// The child elements of the reply's `trades` element (a child of the document element), in
// document order; none when the reply has no such element.
QList<QDomElement> TaobaoTradeElements(const QDomDocument &reply);

// The text between the first `open` and the first `close` after it; empty when either is
// missing.
QString TextBetween(const QString &text, const QString &open, const QString &close);

// The text of the last child element of `parent` named `name`; empty when there is none.
QString LastChildText(const QDomElement &parent, const QString &name);
