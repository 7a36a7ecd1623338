/*
 * Ends the run by throwing EngineExit, after the shutdown steps for an error or for a normal end.
 * Formatted errors are converted to Shift_JIS and expanded first, then take the same path as plain
 * ones. The report text is built separately from the script buffer and its cursor.
 */
#include "app/fatal_error.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "app/engine_state.h"
#include "app/shutdown.h"
#include "platform/files.h"
#include "platform/sjis.h"

const std::string& Sjis(const char* utf8) {
  // The cache is keyed by address, not by text, so callers must pass string literals: a reused
  // buffer would get back its earlier conversion. Map entries do not move, which keeps returned
  // references valid as the cache grows.
  static std::mutex mutex;
  static std::unordered_map<const char*, std::string> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(utf8);
  if (it == cache.end()) it = cache.emplace(utf8, Utf8ToSjis(utf8)).first;
  return it->second;
}

std::string FormatFatalErrorText(const EngineState& s, const std::string& message_sjis) {
  std::string text = message_sjis;
  text += "\n\n";
  const ScriptBuffer& b = s.script;
  int32_t cursor = b.cursor;
  if (b.bytes.empty()) return text;
  if (cursor < 0) cursor = 0;
  if (cursor > b.length) cursor = b.length;

  // Walk the script up to the cursor: file number, line number and the last three newlines.
  int32_t file = 0, newlines = 0, file_start_newlines = 0;
  int32_t last[3] = {0, 0, 0};
  for (int32_t p = 0; p < cursor; ++p) {
    if (file < kScriptFileCount && p > b.file_end[file]) {
      ++file;
      file_start_newlines = newlines;
    }
    if (b.bytes[p] == '\n') {
      ++newlines;
      last[0] = last[1];
      last[1] = last[2];
      last[2] = p;
    }
  }
  // Lines count from 1 within each file: with 10 newlines before the file and 12 before the
  // cursor, this gives 3.
  int32_t line = newlines - file_start_newlines + 1;
  char position[64];
  if (GameFileExists(std::to_string(file) + ".txt"))
    std::snprintf(position, sizeof position, "%d.txt line:%d\n", file, line);
  else
    std::snprintf(position, sizeof position, "0%d.txt line:%d\n", file, line);
  text += position;

  // The two lines before the faulty one get "|", the faulty line ">".
  int32_t last_newline_before_cursor = newlines > 0 ? last[2] : -1;
  // For "a\nb\nc\nd" with the cursor at the end, last[0] is the first newline, so the excerpt
  // shows "|b", "|c" and ">d". With fewer than three newlines it starts at byte 0, and that first
  // line gets no mark.
  for (int32_t p = last[0]; p < cursor; ++p) {
    text += b.bytes[p];
    if (b.bytes[p] == '\n') text += (p == last_newline_before_cursor) ? ">" : "|";
  }
  return text;
}

void FatalError(EngineState& s, const std::string& caption_sjis, const std::string& message_sjis) {
  std::string message = message_sjis;  // the caller's text may live in a buffer reused below
  RunFatalErrorShutdown(s, caption_sjis, message);
  throw EngineExit{kExitFatalError};
}

void FatalErrorf(EngineState& s, const char* caption_utf8, const char* fmt_utf8, ...) {
  const std::string& fmt = Sjis(fmt_utf8);
  va_list ap;
  va_start(ap, fmt_utf8);
  va_list copy;
  va_copy(copy, ap);
  // The first pass only measures, and uses the copy because a va_list cannot be read twice.
  int n = std::vsnprintf(nullptr, 0, fmt.c_str(), copy);
  va_end(copy);
  std::string message(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(message.data(), message.size() + 1, fmt.c_str(), ap);
  va_end(ap);
  FatalError(s, Sjis(caption_utf8), message);
}

void EndProgram(EngineState& s, int code) {
  RunEndOfProgram(s);
  throw EngineExit{code};
}

void CommandNotAvailable(EngineState& s, const char* command) {
  FatalErrorf(s, "命令エラー", "命令\"%s\"はこの版ではまだ使えません。", command);
}
