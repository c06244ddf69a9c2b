#pragma once

#include "core/LedgerPeriod.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace testkit {

// Whether a menu of the menu bar holds statistics windows: 统计 and the hidden 分析.
bool IsStatisticsMenu(const QString &menu);

// Every day a generated shop has figures for, up to the pinned clock's today.
LedgerPeriod WholeShopPeriod();

// Runs a statistics window as a seller does: its period pickers set to `period`, then its
// "确定" clicked. False when the window has no such button.
bool RunStatisticsWindow(QWidget *window, const LedgerPeriod &period);

// Every list of the window whose columns run on beyond its right edge, as "what: last title".
QStringList ColumnsOffScreen(QWidget *window);

} // namespace testkit
