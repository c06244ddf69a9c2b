#pragma once

#include <QString>

// Text helpers shared by every window. Where they count positions or lengths they count GBK
// bytes (one for ASCII, two for a Chinese character) and never split a character.

// The text with every GB2312 hanzi replaced by the upper-case initial of its pinyin ("[" for
// radicals and stroke forms); everything else is kept: 淘宝网 -> TBW, Nike运动鞋 -> NikeYDX.
QString GetPinyinInitials(const QString &text);

// The first 11-digit mobile number (beginning 13, 15 or 18) in `text`, or the empty text.
// `rest` receives up to 100 bytes that follow the number (empty when none is found).
QString ExtractMobileNumber(const QString &text, QString &rest);

// A new text key: 13 random characters from 1-9, a-z and A-Z, then a process-wide counter.
QString NewUniqueId();

// A random integer from 0 to n - 1; 0 when n is not above 0.
int RandomBelow(int n);

// The text without leading and trailing blanks and full-width blanks; tabs and line breaks
// stay.
QString TrimSpacesAndFullWidth(const QString &text);

// Whether a cut piece is longer than the cuts' limit of 100000 GBK bytes.
bool IsOverCutLimit(const QString &piece);

// Cuts one value out of a page or reply: the text after the (n+1)-th `startMarker`, from byte
// `skip` on, up to the next `endMarker`, with control characters and blanks trimmed; "未知"
// when a marker is missing or the value is longer than 100000 bytes.
QString ExtractBetweenMarkers(int n, const QString &text, const QString &startMarker, int skip,
                              const QString &endMarker);

// As ExtractBetweenMarkers, but without the last two bytes of the value (a unit character
// after a number): "3件" gives 3, a value of two bytes or less the empty text.
QString ExtractBetweenMarkersDropTail(int n, const QString &text, const QString &startMarker,
                                      int skip, const QString &endMarker);

// Every occurrence of `searchText` replaced, including occurrences formed by a replacement
// joining its neighbours; a replacement that contains the search text is inserted once per
// occurrence.
QString ReplaceAllText(const QString &text, const QString &searchText, const QString &replacement);

// Order of two texts as the list windows sort them: A to Z without regard to case, everything
// else by its GBK code, which puts common Chinese characters in pinyin order. Below 0 when `a`
// comes first, 0 when they sort alike, above 0 otherwise.
int CompareListTexts(const QString &a, const QString &b);

// Weekday of a date, 0 (Sunday) to 6 (Saturday).
int DayOfWeekOf(int year, int month, int day);

// An amount such as "1005.30" in Chinese capital numerals (壹仟零伍圆叁角); the empty text when
// the text is no plain decimal amount. Digits beyond the second decimal are cut, not rounded.
QString AmountToChineseCapital(const QString &amount);
