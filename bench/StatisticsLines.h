#pragma once

#include "core/LedgerPeriod.h"
#include "Timing.h"

#include <QList>
#include <QString>

#include <functional>

// A line of `statistics`: what a window's 确定 makes of one span without the window (the read
// the window shows), as that line times it.
struct StatisticsReadLine
{
    QString window; // the window's caption, as the line names it
    QString span;   // "month", "year" or "all time"
    LedgerPeriod period;
    double wholeMs = 0; // the span's mark for a whole result
    // The window's own choice the read is made with (a shop, a goods number); empty: none or
    // the window's default.
    QString choice;
    std::function<void()> run;
};

// The lines of BenchStatistics, in its order: every window of the menus over its spans, then
// the sales detail's first rows (window "销售明细账 first rows").
QList<StatisticsReadLine> StatisticsReadLines();

// Every statistics window as the seller waits for it: the window made and shown offscreen on
// the shop, its period and choices set, its 确定 clicked (or, for a window without one, its
// opening) and the clock stopped when the result is on show; beside it the read the window
// shows, as its `statistics` line times it, taking turns sample by sample.
QList<BenchRow> BenchStatisticsWindows(const BenchOptions &options);
