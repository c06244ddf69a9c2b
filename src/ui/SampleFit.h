#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The largest amount a box of money shows whole, written as the program writes amounts (no
// thousands separator).
inline QString MoneySample()
{
    return QStringLiteral("9999999.99");
}

// Widens `box` (a line edit, an editable combo box or a spin box, a date edit among them) to
// show `sample` whole in the box's own font, its frame, text margins, arrow and buttons
// included, and remembers the sample (FittedSample). A text wider than the box still never
// passes for another text: while nobody types in the box it shows the text's start ending in
// "…", and the whole text as its tooltip. Call it once the box has the font it shows its text in.
void FitToSample(QWidget *box, const QString &sample);

// A box of money: fitted to MoneySample().
void FitToMoney(QWidget *box);

// Shows a text wider than `edit` as a fitted box does, its start ending in "…" with the whole
// text as tooltip, while nobody types in it; its width is left as it is.
void ShowWiderTextCut(QLineEdit *edit);

// The sample `box` was fitted to; empty for a box that was not.
QString FittedSample(const QWidget *box);

// The width `box` gives its text as QLineEdit paints it: its contents rectangle less the style's
// frame, its text margins and the two pixels QLineEdit keeps on either side.
int LineEditTextRoom(const QLineEdit *box);
// Whether `box` shows `text` whole rather than scrolled: the text's width and a pixel for the
// cursor after it fit that room.
bool LineEditShowsWhole(const QLineEdit *box, const QString &text);
