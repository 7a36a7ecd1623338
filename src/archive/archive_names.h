#pragma once
// Name handling shared by the archive readers. Names are Shift_JIS; a '\' or '|' byte counts only
// outside a two-byte character.
#include <cstdint>
#include <string>
#include <string_view>

// The form MVA names are compared in: "/" becomes "\", ASCII letters lower-cased.
std::string NormaliseMvaName(std::string_view name);
// The MvaIndex bucket of a (normalised) name: the sum of byte value x byte index, modulo 256.
uint32_t MvaBucketOf(std::string_view name);
// Offset of the first separator byte in name (outside two-byte characters), or npos.
size_t FindSjisByte(std::string_view name, char byte);
// The part after the last "\" or "/".
std::string_view BaseNameOf(std::string_view name);
// Removes one trailing "\" (not the second byte of a two-byte character).
void RemoveTrailingBackslash(std::string& folder);
// The lower-cased text after the last "." of the base name, or "".
std::string ExtensionOf(std::string_view name);
