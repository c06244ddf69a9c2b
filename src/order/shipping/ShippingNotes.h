#pragma once

#include "order/review/OrderListRules.h"

#include <QDateTime>
#include <QString>

// The texts of the shipping window's selected-order pane: the note pane, its colours, the
// remark entries of "补充>>" and the shipment summary. Plain functions; no database, no window.

// The note pane: the customer note, "(客户备注)" and a line break before the remark, or the
// remark alone when there is no note.
QString NotePaneText(const QString &customerNote, const QString &remark);

// Colour runs of the note pane text `text`, laid in order: every stretch from a "(" through the
// next ")" after it grey (to the end of the text when none follows), then the first place the
// customer note occurs green. Positions count characters as the pane shows them.
QList<ColourRun> NotePaneColourRuns(const QString &text, const QString &customerNote);

// One remark entry: the answer as typed, then "(  ", the moment as "yyyy-MM-dd HH:mm:ss" and
// ")".
QString RemarkEntry(const QString &answer, const QDateTime &moment);
// The remark with `entry` added: the newest entry first, a line break before the older ones.
QString PrependRemark(const QString &entry, const QString &remark);

// "发货情况": shipping date, style and waybill number with blanks between them, trimmed.
QString DispatchText(const QString &sndTime, const QString &sndStyle, const QString &postId);
