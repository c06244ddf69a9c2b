#pragma once

#include <QString>

// The companion program's own form of a text helper of TextHelpers.h. The companion's windows
// (its goods editor among them) use it; Kelvo keeps the main one. It works on the text's GBK
// bytes, as the companion always did. (The companion's numeric check is IsNumericText with
// NumericTextRule::PlainUnsigned, in DataHelpers.h.)
namespace companion {

// The pinyin search code, walked byte by byte: a byte 0xB0 to 0xF7 opens a two-byte character,
// which adds the capital initial of its GB2312 level-1 run (A to Z without I, U and V) and
// nothing for any other code (level-2 characters among them); a partner byte outside 0xA1 to
// 0xFE is dropped and the opening byte kept. Every other byte is kept as it stands, so Latin
// letters and digits keep their place and case, and the trailing byte of a full-width
// character is itself examined as an opening byte. A text whose last byte opens a character
// gives the empty code. A byte left without its partner shows as "?".
QString GetPinyinInitials(const QString &text);

} // namespace companion
