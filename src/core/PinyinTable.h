#pragma once

// Pinyin initials of the GB2312 level-2 hanzi (areas 56 to 87), generated data.
inline constexpr int PinyinLevel2Count = 3008;
extern const char PinyinLevel2Initials[PinyinLevel2Count + 1];
