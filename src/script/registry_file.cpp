/*
 * Finds one value in the text file that stands in for the registry. The whole text is first
 * brought to Shift_JIS, then read line by line: a key line switches matching on or off, and value
 * lines count only while it is on. Both sides of each comparison are lower-cased, and the first
 * matching line decides the result.
 */
#include "script/registry_file.h"

#include <string_view>

#include "platform/sjis.h"
#include "platform/user_config.h"
#include "script/blanks.h"

namespace {

// Decides which encoding LookUpRegistryValue assumes. One bad lead or continuation byte makes the
// whole text count as Shift_JIS; plain ASCII and empty text pass as UTF-8.
bool IsValidUtf8(std::string_view v) {
  for (size_t i = 0; i < v.size();) {
    unsigned char b = static_cast<unsigned char>(v[i]);
    size_t extra;
    if (b < 0x80) extra = 0;
    else if (b >= 0xC2 && b <= 0xDF) extra = 1;
    else if (b >= 0xE0 && b <= 0xEF) extra = 2;
    else if (b >= 0xF0 && b <= 0xF4) extra = 3;
    else return false;
    // `i` is below the size here, so the subtraction cannot wrap. A character cut off by the end
    // of the text is invalid.
    if (extra > v.size() - i - 1) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(v[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// A key path in the form it is compared in: ASCII letters lower-cased, blanks and the
// backslashes at either end removed (a two-byte character's second byte is never taken for one).
std::string NormalizeKeyPath(std::string_view path) {
  std::string lower = SjisLowerAscii(TrimBlanks(path));
  size_t start = 0;
  while (start < lower.size() && lower[start] == '\\') ++start;
  // The scan runs forward because a backslash seen from the end could be the second half of a
  // two-byte character. `last_kept` is the end of the last character that is not a backslash:
  // `\Software\Foo\` becomes `software\foo`, inner backslashes included.
  size_t end = start, last_kept = start;
  while (end < lower.size()) {
    bool two_byte = IsSjisLeadByte(static_cast<unsigned char>(lower[end])) && end + 1 < lower.size();
    if (two_byte || lower[end] != '\\') last_kept = end + (two_byte ? 2 : 1);
    end += two_byte ? 2 : 1;
  }
  return lower.substr(start, last_kept - start);
}

// A line named `@` gets the empty name, so it is found by asking for an empty value name.
std::string NormalizeValueName(std::string_view name) {
  name = TrimBlanks(name);
  if (name == "@") return std::string();
  return SjisLowerAscii(name);
}

}  // namespace

std::string RegistryFilePath() {
  std::string folder = UserConfigFolder();
  return folder.empty() ? std::string() : folder + "/registry.txt";
}

std::optional<std::string> LookUpRegistryValue(const std::string& file_bytes, const std::string& key_path_sjis,
                                               const std::string& value_name_sjis) {
  std::string text = IsValidUtf8(file_bytes) ? Utf8ToSjis(file_bytes) : file_bytes;
  std::string want_key = NormalizeKeyPath(key_path_sjis);
  std::string want_name = SjisLowerAscii(value_name_sjis);
  bool in_key = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      // A key may appear in several places in the file; each of its sections is searched in turn.
      in_key = NormalizeKeyPath(line.substr(1, line.size() - 2)) == want_key;
      continue;
    }
    if (!in_key) continue;
    size_t equals = line.find('=');  // '=' is below the second-byte range of Shift_JIS
    if (equals == std::string_view::npos || NormalizeValueName(line.substr(0, equals)) != want_name) continue;
    std::string_view value = TrimBlanks(line.substr(equals + 1));
    // One enclosing pair of quotes is dropped, which lets a value keep blanks at its ends. The
    // size test stops a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // A value that is too long ends the search; later lines with the same name are not tried.
    if (value.size() > kMaxRegistryValueLength) return std::nullopt;
    return std::string(value);
  }
  return std::nullopt;
}
