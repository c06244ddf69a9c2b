#pragma once

#include "order/review/OrderListRules.h"

#include <QString>

// The texts of the shipping window's selected-order pane: the note pane, its colours and the
// shipment summary. Plain functions; no database, no window. A remark entry of "补充>>" is
// written by AppendOrderRemark (operations/OrderRow.h), as in every order window.

// The note pane: the customer note, "(客户备注)" and a line break before the remark, or the
// remark alone when there is no note.
QString NotePaneText(const QString &customerNote, const QString &remark);

// Colour runs of the note pane text `text`, laid in order: every stretch from a "(" through the
// next ")" after it grey (to the end of the text when none follows), then the first place the
// customer note occurs green. Positions count characters as the pane shows them.
QList<ColourRun> NotePaneColourRuns(const QString &text, const QString &customerNote);

// "发货情况": shipping date, style and waybill number with blanks between them, trimmed.
QString DispatchText(const QString &sndTime, const QString &sndStyle, const QString &postId);
