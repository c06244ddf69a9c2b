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

// How the lists with tick boxes draw a ticked or selected row: a yellow background, the text
// in the row's own colour.
inline const LayoutRowColours YellowTickedColours{QColor(), QColor(Qt::yellow)};

// Draws every row of `list` in the colours `rule` gives for it, in place of the selection's
// colours; the cells themselves are drawn as the list drew them (numbers, ticks). A tick
// repaints its whole row.
void DrawRowsInColours(RecordGrid *list, std::function<LayoutRowColours(int row)> rule);

// `own` with the background of `ticked` when `row` of `list` is ticked or selected, and its
// text colour too when that is valid.
LayoutRowColours TickedOrSelectedColours(const RecordGrid *list, int row, LayoutRowColours own,
                                         const LayoutRowColours &ticked = YellowTickedColours);
