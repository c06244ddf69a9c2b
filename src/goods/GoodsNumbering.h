#pragma once

#include <QString>
#include <QStringList>

// Goods numbers: the proposal of a new number from the goods class, the number settings of a
// class, the carrying of a changed number into every table that holds it, and the recently
// entered values the goods editor offers again. Everything runs on MainConnStr.

// A proposed number for a goods of class path `classPath` (names joined by ">>"), or the empty
// text when the path is empty or its top class does not exist. Numbers taken in zt_Goods are
// skipped; the class counter is left on the last number found taken (nothing is stored when
// the first candidate is free). Bundle numbers are not consulted.
QString ProposeGoodsNO(const QString &classPath);

// The code of the deepest class of `path` that matches the tree, starting at `level` below
// `fatherCode`; `fatherCode` itself when the head of the path does not match. Called with level
// 0 and the top class's code.
QString GetClassCodeByPath(const QString &path, int level, const QString &fatherCode);

// The numbering of the class with code `classCode`: its own prefix, digits and counter when it
// has its own numbering, else the code, 5 digits and its running counter `pos`. A code without
// a class gives the code, 5 digits and the counter 1; an empty number column reads as 0.
QString GetClassNumberPrefix(const QString &classCode);
int GetClassNumberLength(const QString &classCode);
int GetClassNumberCounter(const QString &classCode);
// Stores `counter` in the counter the class numbers by; nothing when no class has that code.
void SetClassNumberCounter(const QString &classCode, int counter);

// The tables whose GoodsNO follows a goods number change, in the order they are rewritten.
// Stock count lines and archive copies keep the number they were written with.
QStringList GoodsNumberTables();

// Carries the goods number `oldNo` into `newNo` in every table of GoodsNumberTables(). The
// caller has saved (or saves, in the same transaction) the goods row itself and calls this
// only when the numbers differ. Runs inside the caller's transaction when there is one, so a
// failure undoes the goods row's save together with every rewritten table.
void RenameGoodsNO(const QString &oldNo, const QString &newNo);

// Kinds of recently entered values in zt_cache.
inline const QString RecentClassType = QStringLiteral("GoodsClass");
inline const QString RecentOriginType = QStringLiteral("MadeIN");
inline const QString RecentKeepTimeType = QStringLiteral("KeepTime");

// Records the class, origin and shelf life of a saved goods as the newest values of their
// kinds. An equal value of any kind is removed first (an empty text too); empty texts are not
// recorded.
void SaveRecentValues(const QString &classPath, const QString &origin, const QString &keepTime);

// The `count` newest values of kind `type`, newest first.
QStringList LoadRecentValues(const QString &type, int count = 10);
