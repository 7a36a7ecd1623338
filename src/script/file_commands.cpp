// filecreate, fileremove, fileexist, readfile.
#include "app/command_registry.h"
#include "app/engine_options.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/resource_lookup.h"
#include "platform/exclusive_file.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

constexpr int64_t kMaxReadFileSize = 8191;

// Deletes a temporary copy taken out of an archive when the command is done with it, also when
// the command ends in an error.
struct TemporaryCopy {
  std::string host_path;
  ~TemporaryCopy() { RemoveHostFile(host_path); }
};

[[noreturn]] void TooLarge(EngineState& s) { FatalErrorf(s, "エラー", "読み込もうとしているファイルが大きすぎます。"); }

void cmd_filecreate(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  // An empty file takes the old one's place in one step; a file that cannot be made is ignored.
  if (RefusesOutsideFile(s.options, name)) return;
  std::string host_path = HostPathForWrite(name);
  if (!host_path.empty()) WriteFileAtomically(host_path, std::string());
}

void cmd_fileremove(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  if (RefusesOutsideFile(s.options, name)) return;
  RemoveGameFile(name);
}

void cmd_fileexist(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "fileexistの第一引数は数字変数です。", "エラー");
  ExpectComma(s);
  std::string name;
  ReadStringExpression(s, name);
  // A name outside the game folder is no loose file; the archives may still hold it.
  s.vars.num[n] = ResourceExists(s, name, !RefusesOutsideFile(s.options, name)) ? 1 : 0;
}

void cmd_readfile(EngineState& s) {
  int32_t n = ReadStrVarTarget(s, "readfileの第一引数は文字変数です。");
  ExpectComma(s);
  std::string name;
  ReadStringExpression(s, name);

  std::string host_path;
  TemporaryCopy copy;
  if (!RefusesOutsideFile(s.options, name) && GameFileExists(name)) {
    host_path = ResolveGamePath(name).value_or(std::string());
  } else {
    // An archived entry is measured before it is copied out.
    ExpandLimit limit{static_cast<uint64_t>(kMaxReadFileSize)};
    copy.host_path = ExpandToTempFile(s, name, &limit);
    if (limit.exceeded) TooLarge(s);
    if (copy.host_path.empty()) return;
    host_path = copy.host_path;
  }
  ReadOnlyFile file;
  if (!file.Open(host_path)) return;
  if (file.Size() > kMaxReadFileSize) TooLarge(s);
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  if (!file.ReadAt(0, bytes.data(), bytes.size())) return;
  // Bytes are taken as they are, line ends included; a zero byte ends the text.
  size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  s.vars.str[n] = std::move(bytes);
}

}  // namespace

void RegisterFileCommands(CommandTable& t) {
  BindCommand(t, "filecreate", cmd_filecreate);
  BindCommand(t, "fileremove", cmd_fileremove);
  BindCommand(t, "fileexist", cmd_fileexist);
  BindCommand(t, "readfile", cmd_readfile);
}
