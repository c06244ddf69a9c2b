#pragma once

#include "order/review/OrderListRules.h"

class QTextEdit;

// Lays colour runs over the text of a remarks or note box: the whole text first in `normal`,
// then each run in order. The runs count the characters of `text`, the text the box was given
// (a line break "\r\n" among them, which the box holds as one position).
void PaintColourRuns(QTextEdit *box, const QString &text, const QList<ColourRun> &runs,
                     const QColor &normal);
