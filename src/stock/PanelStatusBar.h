#pragma once

#include <QList>

class QStatusBar;
class QString;
class QWidget;

// The status bar "StatusBar1" of a stock list: one text panel per width (pixels), named
// "Panel0", "Panel1", ... from the left.
QStatusBar *NewPanelStatusBar(QWidget *parent, const QList<int> &widths);
void SetPanelText(QStatusBar *bar, int panel, const QString &text);
