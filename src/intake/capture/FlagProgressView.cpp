/*
 * Builds the callbacks that show a flagging pass in a label and a bar; they hold bare pointers, so
 * both widgets must outlive the result.
 */
#include "intake/capture/FlagProgressView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

FlagProgress FlagProgressShownIn(QLabel *label, QProgressBar *bar)
{
    FlagProgress progress;
    progress.showText = [label](const QString &text) {
        label->setText(text);
        label->repaint();
    };
    progress.showBar = [bar](int position, int maximum) {
        // A range of 0 to 0 would turn the bar into a busy indicator, so an empty pass gets a
        // maximum of 1.
        bar->setRange(0, qMax(1, maximum));
        bar->setValue(position);
        QCoreApplication::processEvents();
    };
    return progress;
}
