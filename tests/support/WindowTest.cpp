/*
 * Imitates user input on widgets and reads text colours for window tests.
 */
#include "support/WindowTest.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QWheelEvent>

namespace testkit {

void dragSplitter(QSplitter *splitter, int first, int second)
{
    const QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // The sum is kept: from 300 and 500, first = -1 with second = 200 asks for 600 and 200.
    splitter->setSizes({first < 0 ? total - second : first, first < 0 ? second : total - first});
    // setSizes() does not emit this signal; the size sent is the one the splitter really gave.
    emit splitter->splitterMoved(splitter->sizes().value(0), 1);
}

void turnWheel(QAbstractScrollArea *list, int delta)
{
    QWidget *viewport = list->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

void typeText(QLineEdit *box, const QString &text)
{
    box->clear();
    box->insert(text);
}

QColor textColourAt(QTextEdit *box, int position)
{
    QTextCursor cursor(box->document());
    // charFormat() describes the character before the cursor, hence the + 1.
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

} // namespace testkit
