/*
 * Translates offsets in a string into positions of the box's document, then colours the whole text
 * and each valid run through separate cursors, which leaves the box's own cursor and selection
 * alone; where runs overlap, the later one wins.
 */
#include "order/review/ColourRunsText.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace colourrunstext_detail {

// Positions of the box's document for the characters of its text: the document holds a line
// break ("\r\n", "\r" or "\n") as one position.
QList<int> documentPositions(const QString &text)
{
    // The extra entry holds the end of the text, so an empty text still has one position. "a\r\nb"
    // gives 0, 1, 1, 2, 3: both halves of the break share position 1.
    QList<int> positions(text.size() + 1);
    int position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        positions[i] = position;
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            positions[++i] = position;
        ++position;
    }
    positions[text.size()] = position;
    return positions;
}

void colourRange(QTextEdit *box, int from, int to, const QColor &colour)
{
    QTextCursor cursor(box->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(colour);
    // Merging changes the foreground only; other character formatting in the range stays.
    cursor.mergeCharFormat(format);
}

} // namespace colourrunstext_detail

void PaintColourRuns(QTextEdit *box, const QString &text, const QList<ColourRun> &runs,
                     const QColor &normal)
{
    using namespace colourrunstext_detail;
    const QList<int> positions = documentPositions(text);
    colourRange(box, 0, positions.last(), normal);
    for (const ColourRun &run : runs) {
        // Empty runs and runs reaching outside the text are skipped, which keeps the lookups below
        // within the list.
        if (run.length <= 0 || run.start < 0 || run.start + run.length > text.size())
            continue;
        // The end comes from the last character, not the one after it. In "a\r\nb" a run of length
        // 2 from 0 ends at 1 + 1 = 2 and covers the break, while the entry at index 2 is 1 and
        // would stop short of it.
        const int last = run.start + run.length - 1;
        colourRange(box, positions.at(run.start), positions.at(last) + 1, run.colour);
    }
}
