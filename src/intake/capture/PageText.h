#pragma once

#include <QString>

// The text the collector's markers are written against: a page's body HTML as the seller
// pages' old browser gave it. Every place that reads a platform page for its markers (the
// collector, the companion's page reading) goes through these two functions.

// The body HTML of a modern engine rewritten in the old browser's form: tag names in capitals
// (`<BR>`, never `<br/>`); an ordinary attribute keeps its lower-case name and a simple value
// (letters, digits, "-", "_", ".", "#") goes unquoted, any other value in double quotes; the
// page's own attributes are always quoted and spelt as the markers spell them (sDealId,
// sItemTitle, nBuyerUin, mouseAction). Text, comments and script bodies pass unchanged.
// The companion's markers also want `colSpan` spelt so and a CR LF where only blanks and line
// breaks stand between two tags; entities stay as the page writes them.
struct OldFormOptions
{
    bool colSpanSpelt = false;
    bool crLfBetweenElements = false;
};
QString NormaliseBodyHtml(const QString &html, const OldFormOptions &options = {});

// The page text the markers are sought in: the normalised body with every "amp;" removed (so
// "&amp;" reads "&") and every "&nbsp;" a blank. Its length counts GBK bytes (Text::gbkLength).
QString PageTextOfBody(const QString &html);

// A piece of page HTML without its tags and comments, as a reader of the page sees its text.
// A tag is "<" or "</" and a letter, its name and attributes, quoted values free to hold any
// character; a "<" outside quotes before the ">", or the end of the text, makes the first "<"
// plain text (a remark's "尺码<S<M", an unclosed "<td class=x <span>"), as it is for
// NormaliseBodyHtml. Character references stay as written.
QString WithoutTags(const QString &html);

// The text with its character references decoded: "&amp;" "&lt;" "&gt;" "&quot;" "&apos;" and
// a few other named ones, "&#NN;" and "&#xHH;"; "&nbsp;" becomes a blank, as the markers read
// it. A reference the table does not know, or a number that is no character, stays as written.
QString DecodeCharacterReferences(const QString &text);
