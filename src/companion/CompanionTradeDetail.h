#pragma once

#include <QString>

class QWidget;

// The companion's order detail window, as the trade list's double click opens it. The companion
// asks for no login, yet the window edits the money and stage of any order: when Kelvo has a
// login password, the first window of a run asks for it, and after a wrong or cancelled answer
// every window of the run is view only (保存[&S] disabled, 关闭[&C] asking nothing). The save
// signs its "修改订单" entry as the companion does: the time of day and no user.
void OpenCompanionTradeDetail(QWidget *owner, const QString &tradeId);

// Forgets the answer of the run, so that the next window asks again (a new run).
void ResetCompanionTradeDetailLogin();
