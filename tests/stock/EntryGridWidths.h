#pragma once

#include "stock/EntryGridModel.h"
#include "ui/GridLayout.h"

#include <QList>

// The widths a stock grid opens with before any remembered width: the shipped ones, widened
// where a column's caption or sample needs more in the program's font.
inline QList<int> DefaultEntryWidths(const EntryGridShape &shape)
{
    QList<int> widths;
    for (const EntryGridColumn &column : shape.columns)
        widths.append(FittedColumnWidth(column.width, column.caption, column.sample));
    return widths;
}
