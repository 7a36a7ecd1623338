#pragma once
// Shift_JIS (code page 932) helpers. Engine text is Shift_JIS throughout; UTF-8 appears only at
// the edges (source-code literals of messages, host file names, terminal output, SDL).
#include <string>
#include <string_view>

// True for a byte that starts a two-byte Shift_JIS character (0x81-0x9F, 0xE0-0xFC).
inline bool IsSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Converts with iconv "CP932" (which keeps 0x5C as a backslash). Bytes that cannot be converted
// are replaced by '?' so that a broken name or message still reads.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
// Converts UTF-8 text without replacements: false (out empty) when any character has no
// Shift_JIS form or the bytes are not UTF-8. Used for typed text, which must be refused rather
// than changed.
bool Utf8CharToSjis(std::string_view utf8, std::string& out);
// The Unicode code point of one Shift_JIS character (trail is ignored for a single-byte one);
// 0 when it has none.
char32_t SjisCodePoint(unsigned char lead, unsigned char trail);

// Lower-cases ASCII letters only; two-byte characters are left untouched (their second byte is
// never taken for a letter).
std::string SjisLowerAscii(std::string_view sjis);

// Lower-cases every ASCII letter byte: for ASCII words and UTF-8 host names, whose multi-byte
// sequences hold no ASCII bytes. Shift_JIS text goes through SjisLowerAscii instead.
inline char LowerAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
inline std::string LowerAscii(std::string text) {
  for (char& c : text) c = LowerAsciiChar(c);
  return text;
}
