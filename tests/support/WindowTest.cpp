#include "support/WindowTest.h"

#include <QLineEdit>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>

namespace testkit {

void dragSplitter(QSplitter *splitter, int first, int second)
{
    const QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    splitter->setSizes({first < 0 ? total - second : first, first < 0 ? second : total - first});
    emit splitter->splitterMoved(splitter->sizes().value(0), 1);
}

void typeText(QLineEdit *box, const QString &text)
{
    box->clear();
    box->insert(text);
}

QColor textColourAt(QTextEdit *box, int position)
{
    QTextCursor cursor(box->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

} // namespace testkit
