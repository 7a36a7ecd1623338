/*
 * Converts the name logs to the bytes of their files and back, and loads or stores each log whose
 * flag is on. Loading goes from the file's bytes through ParseNameLogFile to ReplaceNameLog;
 * storing formats the names and writes them in one atomic step. Scrambled serves both directions,
 * since XOR with the same byte undoes itself.
 */
#include "text/name_log_file.h"

#include <algorithm>

#include "app/engine_state.h"
#include "platform/files.h"
#include "platform/staged_file.h"

namespace {

bool IsBlank(unsigned char b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\v' || b == '\f'; }

// Cuts the name first, then flips each byte: 'A' (0x41) becomes 0x6E, and a second pass gives 0x41
// again.
std::string Scrambled(const std::string& name) {
  std::string out = name.substr(0, kMaxLogNameBytes);
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ kNameLogScramble);
  return out;
}

}  // namespace

std::string FormatNameLogFile(const std::vector<std::string>& names) {
  std::string out = std::to_string(names.size()) + "\n";
  for (const std::string& name : names) out += "\"" + Scrambled(name) + "\"";
  return out;
}

std::vector<std::string> ParseNameLogFile(const std::string& bytes) {
  size_t pos = 0;
  auto at = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
  while (pos < bytes.size() && IsBlank(at(pos))) ++pos;
  bool negative = false;
  if (at(pos) == '-' || at(pos) == '+') negative = bytes[pos++] == '-';
  int64_t count = 0;
  while (pos < bytes.size() && at(pos) >= '0' && at(pos) <= '9') {
    // Clamping at every digit keeps a long number from overflowing: "99999" goes from 9999 to
    // 10000 and stays there.
    count = std::min<int64_t>(count * 10 + (at(pos) - '0'), kMaxLogNames);
    ++pos;
  }
  if (negative) count = 0;
  while (pos < bytes.size() && IsBlank(at(pos))) ++pos;

  // The count fixes the list's length. Names beyond it are ignored, and entries the file does not
  // supply stay empty.
  std::vector<std::string> names(static_cast<size_t>(count));
  for (std::string& name : names) {
    // An entry that does not open with a quote stays empty, and so do the ones after it.
    if (pos >= bytes.size() || bytes[pos] != '"') continue;
    const size_t start = ++pos;
    const size_t close = bytes.find('"', start);
    // A name without its closing quote takes the rest of the file, which leaves the later entries
    // empty.
    const size_t end = close == std::string::npos ? bytes.size() : close;
    std::string raw = bytes.substr(start, end - start);
    // The name ends at its first zero byte, as a stored string does.
    const size_t zero = raw.find('\0');
    if (zero != std::string::npos) raw.resize(zero);
    name = Scrambled(raw);
    // A byte that unscrambles to zero ends the name there too.
    const size_t early = name.find('\0');
    if (early != std::string::npos) name.resize(early);
    pos = close == std::string::npos ? bytes.size() : close + 1;
  }
  return names;
}

void LoadNameLog(NameLog& log, const std::string& path_sjis) {
  std::string bytes;
  if (!ReadGameFile(path_sjis, bytes, false)) return;
  ReplaceNameLog(log, ParseNameLogFile(bytes));
}

void StoreNameLog(const NameLog& log, const std::string& path_sjis) {
  const std::string host_path = HostPathForWrite(path_sjis);
  // An empty host path means there is nowhere to write, and the log in memory is unaffected.
  if (host_path.empty()) return;
  WriteFileAtomically(host_path, FormatNameLogFile(log.names));
}

void LoadNameLogsForCycle(EngineState& s) {
  NameLogs& logs = s.logs;
  if (logs.file_log_enabled) LoadNameLog(logs.file_log, logs.file_log.path);
  if (logs.label_log_enabled) LoadNameLog(logs.label_log, logs.label_log.path);
}

void StoreNameLogs(EngineState& s) {
  NameLogs& logs = s.logs;
  if (logs.file_log_enabled) StoreNameLog(logs.file_log, logs.file_log.path);
  if (logs.label_log_enabled) StoreNameLog(logs.label_log, logs.label_log.path);
}
