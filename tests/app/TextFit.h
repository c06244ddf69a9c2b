#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace testkit {

// Whether `text` is one a seller reads as a figure: it holds a digit and no Chinese word
// (amounts, counts, dates, order, waybill and phone numbers).
bool IsFigureText(const QString &text);

// Every text of `window`'s shown controls that is cut, each as "what: text": a label, a
// button, a check box or a group box whose caption does not fit; a list's column title that
// does not fit its column; a figure in a list cell or a box that does not fit; a list row
// lower than its text; and the window itself when it cannot fit `screen` (a dialog larger
// than the screen, a child window whose least size is larger than the room it has).
QStringList CutTexts(QWidget *window, QSize screen = QSize(1366, 768));

} // namespace testkit
