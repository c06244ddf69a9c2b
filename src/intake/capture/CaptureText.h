#pragma once

#include <QString>

// Texts cut out of platform seller pages and order reports, made fit to stage. Lengths count
// GBK bytes and never split a character.

// A property text reduced to the values of its first two key and value pairs: with ":" the
// pairs are parted by a blank ("颜色:红 尺码:XL" gives 红XL), with the full-width "：" by ";"
// ("颜色：红;尺码：XL" gives 红XL). Only 100 bytes after the first colon are kept; a third
// pair keeps its key and colon. A text without a colon comes back trimmed.
QString ExtractPropValues(const QString &text);

// A spec text as it is staged: reduced to its values when the setting bAutoSpecDel is on,
// without the words sSpecDel1 … sSpecDel16 of the settings, and without blanks.
QString CleanSpecText(const QString &text);

// The text of a piece of page HTML: without the cell, price and link markup the seller pages
// use, quotes, "=", "http://", angle brackets, backslashes and slashes, and trimmed of blanks
// and full-width blanks. The companion's pages also write the cell in lower case.
enum class CellMarkup { UpperCase, AlsoLowerCase };
QString CutCellText(const QString &piece, CellMarkup markup = CellMarkup::UpperCase);

// How often `piece` occurs in `text`, counted from the left without overlapping; 0 for an
// empty piece.
int CountOccurrences(const QString &text, const QString &piece);
