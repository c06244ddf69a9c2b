#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// The remembered column widths of an entry grid, a grid whose columns carry fixed headings:
// one zt_GridDetail row (Grid, Field_Name, nLength) per grid name and heading key. Each grid
// that remembers its widths describes itself with one of these.
struct GridWidthMemory
{
    // When the stored widths are applied.
    enum class Switch {
        Always,     // whenever the grid has stored rows
        WhenListed, // only while zt_GridSet holds a row with the grid name
        WhenCustom  // only while that zt_GridSet row is marked Custom
    };

    QString gridName;
    // Heading key -> grid column, in the order the rows are stored.
    QList<QPair<QString, int>> keys;
    Switch loadSwitch = Switch::Always;
    // Columns whose width is stored only while it is above 0 (a column dragged shut keeps
    // the width stored before).
    QSet<int> storedAboveZero;
};

// Applies the stored widths to `widths` (by grid column) where the switch allows it; a row
// of a heading the grid lacks is passed over, a row stored without a width leaves the
// column as it is, and of two rows of one heading the later one wins. Answers whether a
// width changed.
bool LoadGridWidths(const GridWidthMemory &memory, QList<int> *widths);

// Stores the widths of the keyed columns: each key's row is updated, or added when there is
// none, so saving again leaves one row per heading. One transaction; zt_GridSet is left as
// it is.
void SaveGridWidths(const GridWidthMemory &memory, const QList<int> &widths);
