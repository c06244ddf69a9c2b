/*
 * Composes the texts of the selected-order pane and works out which stretches of the note are
 * coloured.
 */
#include "order/shipping/ShippingNotes.h"

#include "platform/text/TextUtil.h"

QString NotePaneText(const QString &customerNote, const QString &remark)
{
    return RemarkBoxText(customerNote, remark);
}

QList<ColourRun> NotePaneColourRuns(const QString &text, const QString &customerNote)
{
    QList<ColourRun> runs;
    const int length = int(text.size());
    // The scan goes on inside a run, so runs may overlap: "(a(b)" gives start 0 length 5, then
    // start 2 length 3.
    for (int open = 0; open < length; ++open) {
        if (text.at(open) != u'(')
            continue;
        const int close = int(text.indexOf(u')', open + 1));
        const int last = close < 0 ? length - 1 : close;
        runs.append({open, last - open + 1, OrderGray});
    }
    if (!customerNote.isEmpty()) {
        const int at = int(text.indexOf(customerNote));
        if (at >= 0)
            runs.append({at, int(customerNote.size()), OrderGreen});
    }
    return runs;
}

QString DispatchText(const QString &sndTime, const QString &sndStyle, const QString &postId)
{
    return Text::trim(sndTime + u' ' + sndStyle + u' ' + postId);
}
