#pragma once

#include <QString>
#include <QStringList>

// Postage amounts the user typed for earlier orders, offered again by the manual order
// window's postage box (and by the companion program): rows of zt_cache with Type "Postage1",
// each text at most once, the most recently used with the highest RecID.
namespace PostageSuggestions {

inline const QString CacheType = QStringLiteral("Postage1");
constexpr int ListedCount = 5;

// The five most recently used texts, newest first.
QStringList newest();

// Records `postage` as the most recently used: its rows go and one new row is appended. The
// text "0" is never recorded.
void remember(const QString &postage);

// Removes every suggestion of `postage`; rows of other types are untouched.
void forget(const QString &postage);

} // namespace PostageSuggestions
