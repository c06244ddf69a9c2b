/*
 * Loads and stores the name and the two colours of the order marks in zt_TradeFlag. The read
 * creates missing rows, which the save relies on, since it updates and does not insert. When a tag
 * has several rows, both work on the one with the lowest rowid.
 */
#include "system/TradeFlags.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/StoredColour.h"

namespace {

QString colourText(const QColor &colour)
{
    return QString::number(StoredColour::toValue(colour));
}

// Text that is no number, or a number that gives no valid colour, yields the fallback. " 255 " is
// trimmed and gives pure red, as red lies in the low byte.
QColor colourOf(const QVariant &stored, const QColor &fallback)
{
    bool ok = false;
    const qint64 value = stored.toString().trimmed().toLongLong(&ok);
    const QColor colour = ok ? StoredColour::toColour(value) : QColor();
    return colour.isValid() ? colour : fallback;
}

} // namespace

QList<TradeFlagLine> ReadTradeFlags(const QList<TradeFlagLine> &fresh)
{
    QList<TradeFlagLine> lines;
    for (const TradeFlagLine &start : fresh) {
        const auto row = Db::selectFirst(
            MainConnStr,
            QStringLiteral("SELECT sFlag, BGColor, FontColor FROM zt_TradeFlag WHERE tag = ? "
                           "ORDER BY rowid LIMIT 1"),
            {start.tag});
        if (!row) {
            Db::insertRow(MainConnStr, QStringLiteral("zt_TradeFlag"),
                          {{QStringLiteral("tag"), start.tag},
                           {QStringLiteral("sFlag"), QStringLiteral("")},
                           {QStringLiteral("BGColor"), colourText(start.background)},
                           {QStringLiteral("FontColor"), colourText(start.text)}});
            // The null name compares equal to the empty text just stored, so a second read would
            // return an equal line.
            lines.append({start.tag, QString(), start.background, start.text});
            continue;
        }
        lines.append({start.tag, row->value(0).toString(),
                      colourOf(row->value(1), start.background),
                      colourOf(row->value(2), start.text)});
    }
    return lines;
}

void SaveTradeFlags(const QList<TradeFlagLine> &lines)
{
    Db::Transaction transaction(MainConnStr);
    for (const TradeFlagLine &line : lines) {
        // Without a row for the tag the inner SELECT yields NULL, which equals no rowid, so the
        // statement changes nothing and raises no error.
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE zt_TradeFlag SET sFlag = ?, BGColor = ?, FontColor = ? "
                                "WHERE rowid = (SELECT rowid FROM zt_TradeFlag WHERE tag = ? "
                                "ORDER BY rowid LIMIT 1)"),
                 {line.sFlag.isNull() ? QStringLiteral("") : line.sFlag,
                  colourText(line.background), colourText(line.text), line.tag});
    }
    transaction.commit();
}
