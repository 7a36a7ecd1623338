/*
 * Compares, hashes and splits Shift_JIS file names for the archive code. The scans step over a
 * lead byte together with its second byte, because that second byte can have the value of a
 * backslash or a bar.
 */
#include "archive/archive_names.h"

#include <algorithm>

#include "platform/sjis.h"

std::string NormaliseMvaName(std::string_view name) {
  std::string out = SjisLowerAscii(name);
  for (char& c : out)
    if (c == '/') c = '\\';  // '/' is never the second byte of a two-byte character
  return out;
}

uint32_t MvaBucketOf(std::string_view name) {
  uint32_t sum = 0;
  // The first byte has index 0 and adds nothing: "abc" gives 97*0 + 98*1 + 99*2 = 296, which is
  // bucket 40.
  for (size_t i = 0; i < name.size(); ++i) sum += static_cast<uint32_t>(static_cast<unsigned char>(name[i])) * static_cast<uint32_t>(i);
  return sum & 255u;
}

size_t FindSjisByte(std::string_view name, char byte) {
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (IsSjisLeadByte(b)) {
      ++i;
      continue;
    }
    if (name[i] == byte) return i;
  }
  return std::string_view::npos;
}

namespace {
// Start of the part after the last separator, scanning two-byte characters as units.
size_t BaseStart(std::string_view name) {
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (IsSjisLeadByte(b)) {
      ++i;
      continue;
    }
    if (b == '\\' || b == '/') start = i + 1;
  }
  return start;
}
}  // namespace

std::string_view BaseNameOf(std::string_view name) { return name.substr(std::min(BaseStart(name), name.size())); }

void RemoveTrailingBackslash(std::string& folder) {
  // Walk the characters so that a trailing 0x5C that ends a two-byte character stays.
  size_t i = 0, last_start = std::string::npos;
  while (i < folder.size()) {
    last_start = i;
    i += IsSjisLeadByte(static_cast<unsigned char>(folder[i])) ? 2 : 1;
  }
  // The last character must start at the last byte to be a real backslash. For "ab\" it starts at
  // 2 of 3 bytes and is removed; for the bytes 83 5C it starts at 0, so the 5C stays.
  if (last_start != std::string::npos && last_start == folder.size() - 1 && folder.back() == '\\') folder.pop_back();
}

std::string ExtensionOf(std::string_view name) {
  // Searching the base name alone keeps a dot in a folder name from counting: "v1.2\readme" has no
  // extension, "a.tar.GZ" gives "gz".
  std::string_view base = BaseNameOf(name);
  size_t dot = std::string_view::npos;
  for (size_t i = 0; i < base.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(base[i]);
    if (IsSjisLeadByte(b)) {
      ++i;
      continue;
    }
    if (b == '.') dot = i;
  }
  if (dot == std::string_view::npos) return std::string();
  return SjisLowerAscii(base.substr(dot + 1));
}
