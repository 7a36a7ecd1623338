/*
 * Turns the variables into text in memory first, so the file and standard output receive the same
 * bytes.
 */
#include "app/dump_state.h"

#include <cstdio>

#include "app/engine_state.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/sjis.h"

std::string FormatStateDump(const EngineState& s) {
  std::string out;
  for (int32_t i = 0; i < kVariableCount; ++i)
    if (s.vars.num[i] != 0) out += "%" + std::to_string(i) + "=" + std::to_string(s.vars.num[i]) + "\n";
  for (int32_t i = 0; i < kVariableCount; ++i)
    if (!s.vars.str[i].empty()) out += "$" + std::to_string(i) + "=" + SjisToUtf8(s.vars.str[i]) + "\n";
  return out;
}

bool WriteStateDump(const EngineState& s, const std::string& host_path) {
  std::string dump = FormatStateDump(s);
  if (host_path == kDumpToStandardOutput) {
    bool ok = std::fwrite(dump.data(), 1, dump.size(), stdout) == dump.size();
    // The flush comes before the && so it runs even after a short write; buffered output may only
    // report its failure here.
    return std::fflush(stdout) == 0 && ok;
  }
  return WriteFileAtomically(host_path, dump);
}
