/*
 * Finds one value in the bytes of an ini file and works out which host file to read them from. The
 * two public functions do not call each other: a caller takes the path from ResolveIniFile, reads
 * that file and hands its bytes to LookUpIniValue. The lookup is one forward pass over views into
 * the caller's bytes, and nothing is kept between calls.
 */
#include "script/ini_file.h"

#include <string_view>

#include "platform/files.h"
#include "platform/sjis.h"
#include "script/blanks.h"

namespace {

// Position of the first (or last) byte c that is not the second byte of a two-byte character.
size_t FindDelimiter(std::string_view v, char c, bool last) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == c) {
      found = i;
      if (!last) return found;
    }
    // Skipping the second byte keeps the 0x5D in the pair 0x83 0x5D from being taken for ']'.
    if (IsSjisLeadByte(static_cast<unsigned char>(v[i]))) ++i;
  }
  return found;
}

bool SameName(std::string_view a, std::string_view b) { return SjisLowerAscii(a) == SjisLowerAscii(b); }

// Steps by whole characters: with max 255, a two-byte character starting at offset 254 would end
// at 256, so the result stops at 254 bytes. A lead byte with nothing after it counts as one byte.
std::string CutToLength(std::string_view v, size_t max) {
  size_t end = 0;
  while (end < v.size()) {
    size_t step = IsSjisLeadByte(static_cast<unsigned char>(v[end])) && end + 1 < v.size() ? 2 : 1;
    if (end + step > max) break;
    end += step;
  }
  return std::string(v.substr(0, end));
}

// A ':' counts too, so a name with a drive letter takes the game folder route in ResolveIniFile.
bool HasFolderPart(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (b == '\\' || b == '/' || b == ':') return true;
    if (IsSjisLeadByte(b)) ++i;
  }
  return false;
}

}  // namespace

std::optional<std::string> LookUpIniValue(const std::string& file_bytes, const std::string& section_sjis,
                                          const std::string& key_sjis) {
  std::string_view want_section = TrimBlanks(section_sjis);
  std::string_view want_key = TrimBlanks(key_sjis);
  std::string_view text = file_bytes;
  enum { Before, Inside, After } where = Before;
  size_t pos = 0;
  while (pos < text.size() && where != After) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (!line.empty() && line.front() == '[') {
      size_t close = FindDelimiter(line, ']', true);
      if (close != std::string_view::npos) {
        bool match = SameName(TrimBlanks(line.substr(1, close - 1)), want_section);
        // Any further header ends the search, even one repeating the wanted name, so a second
        // section of that name is not merged in.
        if (where == Inside) where = After;
        else if (match) where = Inside;
        continue;
      }
    }
    if (where != Inside) continue;
    size_t equals = FindDelimiter(line, '=', false);
    std::string_view key = TrimBlanks(line.substr(0, equals));
    if (!SameName(key, want_key)) continue;
    std::string_view value = equals == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(equals + 1));
    // Blanks were trimmed before this, so those inside the quotes survive. The size check leaves a
    // value that is a single quote character alone.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value.remove_prefix(1);
      value.remove_suffix(1);
    }
    return CutToLength(value, kMaxIniValueLength);
  }
  return std::nullopt;
}

std::optional<std::string> ResolveIniFile(const std::string& name_sjis, const std::string& ini_folder, bool confined) {
  if (name_sjis.empty()) return std::nullopt;
  if (HasFolderPart(name_sjis)) {
    if ((confined && !StaysInGameFolder(name_sjis)) || !GameFileExists(name_sjis)) return std::nullopt;
    return ResolveGamePath(name_sjis);
  }
  if (ini_folder.empty()) return std::nullopt;
  // Matched like a game path when the folder's name has a Shift_JIS form, else as written.
  std::string folder_sjis = Utf8ToSjis(ini_folder);
  // The round trip shows whether the conversion lost anything; a folder name that changes would
  // point to a different place.
  if (SjisToUtf8(folder_sjis) == ini_folder) {
    std::string joined = folder_sjis + "/" + name_sjis;
    if (!GameFileExists(joined)) return std::nullopt;
    return ResolveGamePath(joined);
  }
  std::string exact = ini_folder + "/" + SjisToUtf8(name_sjis);
  std::string probe;
  // The read only tests that the file can be opened; the bytes in probe are dropped and the caller
  // reads the file again.
  if (!ReadHostFile(exact, probe)) return std::nullopt;
  return exact;
}
