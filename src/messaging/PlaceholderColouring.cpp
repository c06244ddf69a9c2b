#include "messaging/PlaceholderColouring.h"

#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>

PlaceholderColouring::PlaceholderColouring(QTextDocument *document)
    : QSyntaxHighlighter(static_cast<QObject *>(document))
{
    // Connected before the highlighter's own reaction to an edit (which setDocument makes), so
    // the spans have moved when the edited lines are coloured again.
    connect(document, &QTextDocument::contentsChange, this, &PlaceholderColouring::followEdit);
    setDocument(document);
}

void PlaceholderColouring::setSpans(const QList<TextSpan> &spans)
{
    m_spans = spans;
    rehighlight();
}

void PlaceholderColouring::followEdit(int position, int removed, int added)
{
    // Characters removed take their colour with them; characters inserted are not red; the
    // rest move with the text.
    const int removedEnd = position + removed;
    QList<TextSpan> moved;
    for (const TextSpan &span : std::as_const(m_spans)) {
        const int start = span.start;
        const int end = span.start + span.length;
        const auto keep = [&](int from, int to) {
            if (to > from)
                moved.append({from, to - from});
        };
        keep(start, std::min(end, position));
        keep(std::max(start, removedEnd) - removed + added, end - removed + added);
    }
    m_spans = moved;
}

void PlaceholderColouring::highlightBlock(const QString &text)
{
    const int blockStart = currentBlock().position();
    const int blockEnd = blockStart + int(text.size());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    for (const TextSpan &span : std::as_const(m_spans)) {
        const int from = std::max(span.start, blockStart);
        const int to = std::min(span.start + span.length, blockEnd);
        if (to > from)
            setFormat(from - blockStart, to - from, red);
    }
}
