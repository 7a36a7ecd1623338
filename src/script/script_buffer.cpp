#include "script/script_buffer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/shutdown.h"
#include "platform/files.h"
#include "script/scanner.h"

namespace {

// The script text, its separators and the spare area must stay addressable by the 32-bit
// ScriptCursor: a larger script is refused before anything is allocated or read.
void RefuseIfTooLarge(EngineState& s, int64_t total_size) {
  if (total_size <= kMaxScriptBytes) return;
  s.script.bytes.clear();  // the report has no script position to show
  s.script.length = 0;
  s.script.cursor = 0;
  FatalErrorf(s, "ロードエラー", "スクリプトファイルが大きすぎます。");
}

// The bytes are left as they are: the files are read over them, and LoadScript zeroes what
// follows the text.
void AllocateBuffer(ScriptBuffer& b, int64_t total_size) {
  ScriptBytes().swap(b.bytes);  // a fresh buffer: growing the old one would copy the old text
  b.bytes.resize(static_cast<size_t>(total_size + kScriptSpareBytes));
  b.plugin_area_offset = static_cast<int32_t>(total_size + kPluginAreaOffsetFromEnd);
  b.length = 0;
  b.cursor = 0;
}

void LoadScrambled(EngineState& s, const std::string& name, unsigned char key) {
  ScriptBuffer& b = s.script;
  int64_t size = GameFileSize(name);
  if (size < 0) size = 0;
  RefuseIfTooLarge(s, size);
  AllocateBuffer(b, size);
  // Read straight into the buffer; a file that grew since its size was taken is cut there.
  int64_t n = ReadGameFileInto(name, b.bytes.data(), static_cast<size_t>(size), false);
  if (n < 0) n = 0;
  for (int64_t i = 0; i < n; ++i) {
    char& c = b.bytes[static_cast<size_t>(i)];
    c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  }
  b.length = static_cast<int32_t>(n);
  b.bytes[b.length++] = '\n';
  for (int i = 0; i < kScriptFileCount; ++i) b.file_end[i] = 0;
  b.file_end[kScriptFileCount - 1] = 16777215;
  b.text_script_flag = 0;
}

void LoadText(EngineState& s) {
  ScriptBuffer& b = s.script;
  int64_t total = 0;
  for (int i = 0; i < kScriptFileCount; ++i) {
    int64_t size = GameFileSize(std::to_string(i) + ".txt");
    if (size > 0) total += size;
    if (i < 10) {
      size = GameFileSize("0" + std::to_string(i) + ".txt");
      if (size > 0) total += size;
    }
  }
  // The separators are part of the text; they fit in the spare area before PluginCommandArea.
  RefuseIfTooLarge(s, total);
  AllocateBuffer(b, total);
  b.text_script_flag = 1;
  for (int i = 0; i < kScriptFileCount; ++i) {
    // A file that grew since its size was taken is cut at the space reserved for the texts.
    // The room left keeps space for this and the remaining separators and the NUL.
    size_t room = static_cast<size_t>(b.plugin_area_offset - 1 - (kScriptFileCount - i) - b.length);
    char* dst = b.bytes.data() + b.length;
    int64_t n = ReadGameFileInto(std::to_string(i) + ".txt", dst, room, true);
    if (n < 0 && i < 10) n = ReadGameFileInto("0" + std::to_string(i) + ".txt", dst, room, true);
    if (n > 0) b.length += static_cast<int32_t>(n);
    b.file_end[i] = b.length;
    b.bytes[b.length++] = '\n';
  }
}

bool StartsWith(const ScriptBuffer& b, const char* prefix) {
  size_t n = std::strlen(prefix);
  return static_cast<size_t>(b.length) >= n && std::memcmp(b.bytes.data(), prefix, n) == 0;
}

void ApplyFirstLineOptions(EngineState& s) {
  ScriptBuffer& b = s.script;
  bool mode_set = true;
  if (StartsWith(b, ";mode800")) s.screen = {800, 600};
  else if (StartsWith(b, ";mode400")) s.screen = {400, 300};
  else if (StartsWith(b, ";mode320")) s.screen = {320, 240};
  else mode_set = false;
  if (mode_set && s.platform) s.platform->ResizeMainWindow(s.screen.width, s.screen.height);

  const char* value_text = nullptr;
  if (StartsWith(b, ";value")) value_text = b.bytes.data() + 6;
  else if (s.screen.width != 640 && b.length >= 14 && std::memcmp(b.bytes.data() + 8, ",value", 6) == 0)
    value_text = b.bytes.data() + 14;
  if (!value_text) return;
  int32_t boundary = DecimalValue(value_text);
  // A negative boundary would name variables that do not exist; it is refused like a large one.
  if (boundary > 4094 || boundary < 0) {
    if (s.platform) s.platform->MessageBox(Sjis("グローバル変数設定に与える数字が大きすぎます。"), Sjis("エラー"), kMbOk);
    RunEndOfProgram(s);
    throw EngineExit{kExitBadGlobalOption};
  }
  s.vars.global_boundary = boundary;
}

}  // namespace

void LoadScript(EngineState& s) {
  ScriptBuffer& b = s.script;
  ClearStatementCache(b.cache);
  // A full reset rereads the script from disk: files added since the last load must be seen.
  InvalidateDirectoryCache();
  bool no_text = !GameFileExists("0.txt") && !GameFileExists("00.txt");
  if (no_text && GameFileExists("morvtxt.zat")) LoadScrambled(s, "morvtxt.zat", kScrambleKeyZat);
  else if (no_text && GameFileExists("morvtxt.dat")) LoadScrambled(s, "morvtxt.dat", kScrambleKeyDat);
  else LoadText(s);
  // The NUL after the text, the slack a file that shrank since its size was taken left, and the
  // spare area.
  std::memset(b.bytes.data() + b.length, 0, b.bytes.size() - static_cast<size_t>(b.length));
  ApplyFirstLineOptions(s);
}

void WriteScriptBytes(ScriptBuffer& b, int32_t offset, const char* data, int32_t count) {
  // Only the bytes that change drop kept items: a plug-in that runs the same command again
  // keeps what was decoded from it.
  char* dst = b.bytes.data() + offset;
  int32_t first = 0, last = count - 1;
  while (first < count && dst[first] == data[first]) ++first;
  if (first == count) return;
  while (dst[last] == data[last]) --last;
  std::memcpy(dst + first, data + first, static_cast<size_t>(last - first + 1));
  InvalidateCachedRange(b.cache, offset + first, offset + last);
}

int32_t WritePluginCommandArea(ScriptBuffer& b, const std::string& command) {
  const int32_t room = kScriptSpareBytes - kPluginAreaOffsetFromEnd - 1;
  int32_t n = static_cast<int32_t>(std::min<size_t>(command.size(), static_cast<size_t>(room)));
  std::string text = command.substr(0, static_cast<size_t>(n));
  text.push_back('\0');
  WriteScriptBytes(b, b.plugin_area_offset, text.data(), n + 1);
  return b.plugin_area_offset;
}

void ReadConfig(EngineState& s) {
  std::string data;
  s.cd_audio.fadeout_off = 0;
  if (!ReadGameFile("config.txt", data, true)) return;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    if (data.compare(pos, 9, "cdfadeoff") == 0 && end - pos >= 9) s.cd_audio.fadeout_off = 1;
    pos = end + 1;
  }
}
