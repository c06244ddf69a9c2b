#pragma once

#include <QColor>

#include <functional>

class RecordGrid;

// The colours a row is drawn in; an invalid colour keeps the list's own.
struct LayoutRowColours
{
    QColor text;
    QColor background;

    bool operator==(const LayoutRowColours &) const = default;
};

// The background of a ticked or selected row in the lists with tick boxes.
inline const QColor TickedOrSelectedBackground(Qt::yellow);

// Draws every row of `list` in the colours `rule` gives for it, in place of the selection's
// colours; the cells themselves are drawn as the list drew them (numbers, ticks). A tick
// repaints its whole row.
void DrawRowsInColours(RecordGrid *list, std::function<LayoutRowColours(int row)> rule);

// `own` with the yellow background of a ticked or selected row when `row` of `list` is one.
LayoutRowColours TickedOrSelectedColours(const RecordGrid *list, int row, LayoutRowColours own);
