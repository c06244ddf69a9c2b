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
