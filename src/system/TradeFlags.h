#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The six order marks of zt_TradeFlag, found by their tag 1 to 6. Colours are kept as the
// decimal text of the stored colour value (red in the low byte), as the order lists read them.
struct TradeFlagLine
{
    int tag = 0;
    QString sFlag;
    QColor background = Qt::black;
    QColor text = Qt::white;
    bool operator==(const TradeFlagLine &other) const = default;
};

inline constexpr int TradeFlagCount = 6;

// Reads the lines of tags 1 to 6. A tag without a row gets one at once, made from `fresh`
// (its tag's entry: an empty name and the swatch colours the window starts with); the lines
// come back as stored.
QList<TradeFlagLine> ReadTradeFlags(const QList<TradeFlagLine> &fresh);

// Writes name and colours into the row of each line's tag, in one transaction; a tag whose
// row is gone is passed over.
void SaveTradeFlags(const QList<TradeFlagLine> &lines);
