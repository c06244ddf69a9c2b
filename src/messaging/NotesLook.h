#pragma once

#include "platform/dialogs/UserDialogs.h"

#include <QColor>
#include <QFont>
#include <QString>

// The look of the notepad's text area as zt_NotesSet keeps it (its first row). Each value
// counts only when stored; a stored number that is not one is passed over.
struct NotesLook
{
    QColor background; // invalid: the design's own
    QString fontName;  // empty: the design's own
    int fontSize = 0;  // points; 0: the design's own
    QColor fontColour; // invalid: the design's own
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    // `font` with the stored typeface, size and styles put over it.
    QFont appliedTo(QFont font) const;
};

NotesLook ReadNotesLook();

// Stores the chosen font (typeface, size in points, colour, the four styles) in the first
// row, made when the table has none; written at once.
void SaveNotesFont(const FontChoice &choice);
// Stores the background colour in the first row, made when the table has none.
void SaveNotesBackground(const QColor &colour);
