#include "statistics/ShippingTexts.h"

#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <utility>

QString ShippingFieldText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // The amount the currency column holds, every digit of it, however large.
    if (value.typeId() == QMetaType::Double)
        return Text::amountText(value.toDouble());
    return value.toString();
}

ShippingTextWriter::ShippingTextWriter(const QString &heading, int ruleWidth, qsizetype lines,
                                       int lineWidth)
    : m_rule(ruleWidth, u'-')
{
    // A character takes at least one byte of its column, so a line of ordinary characters fits
    // the room; a longer one makes more.
    Text::resizeForWriting(m_text, heading.size() + 2 * m_rule.size() +
                                       3 * ShippingTextBreak.size() +
                                       lines * (lineWidth + ShippingTextBreak.size()));
    append(heading);
    endLine();
    append(m_rule);
    endLine();
}

QChar *ShippingTextWriter::room(qsizetype count)
{
    if (m_used + count > m_text.size()) {
        QString larger;
        Text::resizeForWriting(larger, qMax(2 * m_text.size(), m_used + count));
        std::copy_n(m_text.constData(), m_used, larger.data());
        m_text = std::move(larger);
    }
    QChar *at = m_text.data() + m_used;
    m_used += count;
    return at;
}

void ShippingTextWriter::append(QStringView piece)
{
    std::copy_n(piece.data(), piece.size(), room(piece.size()));
}

void ShippingTextWriter::column(const Db::RowSet &rows, int row, int column, int width)
{
    appendField(rows, row, column);
    endColumn(width);
}

void ShippingTextWriter::appendField(const Db::RowSet &rows, int row, int column)
{
    const std::optional<QByteArrayView> utf8 = rows.textBytes(row, column);
    if (!utf8) {
        append(ShippingFieldText(rows.value(row, column)));
        return;
    }
    // UTF-8 never takes fewer bytes than UTF-16 takes units: the room of its size holds it.
    QChar *const at = room(utf8->size());
    QChar *const end = m_utf8.appendToBuffer(at, *utf8);
    m_used -= utf8->size() - (end - at);
}

void ShippingTextWriter::endColumn(int width)
{
    const Text::GbkColumnCut cut = Text::gbkColumnCut(
        QStringView(m_text.constData() + m_columnStart, m_used - m_columnStart), width);
    m_used = m_columnStart + cut.length;
    std::fill_n(room(cut.blanks), cut.blanks, QChar(u' '));
    m_columnStart = m_used;
}

QString ShippingTextWriter::finish()
{
    endLine();
    append(m_rule);
    m_text.truncate(m_used);
    m_used = 0;
    m_columnStart = 0;
    return std::exchange(m_text, QString());
}

BoundSql ShippedOrdersStatement(const LedgerPeriod &period)
{
    // Orders of one shipping date stand in the order they were entered. The period's range of
    // the announcement's index holds every column read.
    return {QStringLiteral("SELECT sndTime, CustomerID, sndStyle, PostID FROM zt_Trade "
                           "WHERE sndTime >= ? AND sndTime < ? ORDER BY sndTime, RecID"),
            {period.startText(), period.endText()}};
}

Db::RowSet ReadShippedOrders(const LedgerPeriod &period)
{
    const BoundSql statement = ShippedOrdersStatement(period);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
}

Db::RowSet ReadShippedOrders(const LedgerPeriod &period, const QString &shop)
{
    // As above; the shop's range of the shop and date index holds every column of the list.
    return Db::selectRows(
        MainConnStr,
        QStringLiteral("SELECT sndTime, CustomerID, CustomerName, sndStyle, PostID, PostFee2, "
                       "RcvValue FROM zt_Trade WHERE upper(Shop) = upper(?) AND sndTime >= ? "
                       "AND sndTime < ? ORDER BY sndTime, RecID"),
        {shop, period.startText(), period.endText()});
}
