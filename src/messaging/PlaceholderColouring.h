#pragma once

#include "messaging/MailPlaceholders.h"

#include <QList>
#include <QSyntaxHighlighter>

class QTextDocument;

// Shows given spans of a document in red without touching the document itself: the colour
// is no edit (nothing to undo, nothing stored) and the text keeps its plain form. The spans
// stay on their characters while the text is edited; typed characters are never red, also
// inside a span, until the spans are set again.
class PlaceholderColouring : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit PlaceholderColouring(QTextDocument *document);

    // Colours `spans` (positions in the document) red and everything else in the text colour.
    void setSpans(const QList<TextSpan> &spans);
    const QList<TextSpan> &spans() const { return m_spans; }

protected:
    void highlightBlock(const QString &text) override;

private:
    void followEdit(int position, int removed, int added);

    QList<TextSpan> m_spans;
};
