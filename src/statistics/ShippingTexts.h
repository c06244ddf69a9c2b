#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

// The fixed-width plain texts of shipped orders that the seller copies out (a shop notice, a
// forum post). Widths count GBK bytes, so a Chinese character takes two.

// The line break after every line of the texts.
inline const QString ShippingTextBreak = QStringLiteral("\r\n");

// A field as the texts show it: texts and dates as stored, amounts as plain numbers with every
// place they hold (12.5, 8, 922337203685476.75), nothing for an empty field.
QString ShippingFieldText(const QVariant &value);

// The whole text, laid down in one buffer as its lines are written column by column (a year of
// shipments makes tens of megabytes): the heading, a rule of `ruleWidth` "-", the lines (each
// ending with its own line break), a line break and the closing rule, which ends without one;
// every line break is CR LF. With no lines an empty line stands between the two rules.
class ShippingTextWriter
{
public:
    // Room for about `lines` lines of columns `lineWidth` bytes wide in all.
    ShippingTextWriter(const QString &heading, int ruleWidth, qsizetype lines, int lineWidth);

    // Row `row`'s field `column` of `rows` in a column of `width` bytes, as Text::gbkColumn lays
    // out what ShippingFieldText gives; a text is decoded straight into the buffer.
    void column(const Db::RowSet &rows, int row, int column, int width);
    // A column written in pieces: each appended, then the whole cut to `width` as above.
    void append(QStringView piece);
    void appendField(const Db::RowSet &rows, int row, int column);
    void endColumn(int width);
    void endLine()
    {
        append(ShippingTextBreak);
        m_columnStart = m_used;
    }
    // The text with its closing rule; the writer is left empty.
    QString finish();

private:
    QChar *room(qsizetype count);

    QString m_text;
    qsizetype m_used = 0;
    qsizetype m_columnStart = 0;
    QString m_rule;
    // Each field decoded on its own: a broken sequence at a field's end never runs into the next.
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// The orders of every shop whose shipping date lies in the period, whatever their stage, by
// shipping date, with what the announcement shows: sndTime, CustomerID, sndStyle and PostID.
Db::RowSet ReadShippedOrders(const LedgerPeriod &period);
// The statement that reads them.
BoundSql ShippedOrdersStatement(const LedgerPeriod &period);
// The same for the orders of the shop named `shop`, with what its list shows: sndTime,
// CustomerID, CustomerName, sndStyle, PostID, PostFee2 and RcvValue.
Db::RowSet ReadShippedOrders(const LedgerPeriod &period, const QString &shop);
