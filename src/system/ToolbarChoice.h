#pragma once

#include "shell/Toolbar.h"

#include <QList>
#include <QSet>
#include <QString>

// The toolbar designer's two lists as zt_Toolbar keeps them per operator: the offered buttons
// (flag 0) and the chosen ones (flag 1), each in btn_Index order.

// The offered rows of `operatorName`; when there are none, every row of the delivered
// defaults (Toolbar of the local file), chosen already or not.
QList<ToolbarRow> ReadOfferedToolbarRows(const QString &operatorName);

// Replaces the operator's rows by the two lists, numbered by their places, in one transaction.
void SaveToolbarChoice(const QString &operatorName, const QList<ToolbarRow> &offered,
                       const QList<ToolbarRow> &chosen);

// Deletes the rows of every operator.
void ResetToolbarChoice();

// The slot of a new separator: the drawn three digits when they name a free slot (222 to
// 998), else the first free slot from 222 up; -1 when every one is taken.
int SeparatorSlot(const QString &drawn, const QSet<int> &used);
