#pragma once

#include <QColor>
#include <QtGlobal>

// Colours as the data files keep them: the value 0x00BBGGRR (blue in the high byte, red in the
// low one), or a negative code for one of the desktop's system colours (the window, the button
// face, the selection, ...), each written as signed decimal text. System colours take their
// value from the application's palette when read.
namespace StoredColour {

// The colour of a stored value; an invalid QColor for a value that names none (such as the
// "no colour" and "default colour" codes, or an unknown system colour).
QColor toColour(qint64 value);

// The stored value of a colour: always the 0x00BBGGRR form (transparency is dropped).
qint64 toValue(const QColor &colour);

} // namespace StoredColour
