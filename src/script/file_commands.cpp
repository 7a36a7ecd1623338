// filecreate, fileremove, fileexist, readfile.
#include <filesystem>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/resource_lookup.h"
#include "platform/exclusive_file.h"
#include "platform/files.h"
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
  std::string host_path = HostPathForWrite(name);
  if (!host_path.empty()) WriteFileAtomically(host_path, std::string());
}

void cmd_fileremove(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  auto host_path = ResolveGamePath(name);
  if (!host_path) return;
  std::error_code ec;
  if (std::filesystem::is_regular_file(*host_path, ec)) std::filesystem::remove(*host_path, ec);
  InvalidateDirectoryCache();
}

void cmd_fileexist(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "fileexistの第一引数は数字変数です。", "エラー");
  ExpectComma(s);
  std::string name;
  ReadStringExpression(s, name);
  s.vars.num[n] = ResourceExists(s, name) ? 1 : 0;
}

void cmd_readfile(EngineState& s) {
  int32_t n = ReadStrVarTarget(s, "readfileの第一引数は文字変数です。");
  ExpectComma(s);
  std::string name;
  ReadStringExpression(s, name);

  std::string host_path;
  TemporaryCopy copy;
  if (GameFileExists(name)) {
    host_path = ResolveGamePath(name).value_or(std::string());
  } else {
    copy.host_path = ExpandToTempFile(s, name);
    if (copy.host_path.empty()) return;
    host_path = copy.host_path;
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(host_path, ec);
  if (ec) return;
  if (size > static_cast<uintmax_t>(kMaxReadFileSize)) TooLarge(s);
  std::string bytes;
  if (!ReadHostFile(host_path, bytes)) return;
  if (bytes.size() > static_cast<size_t>(kMaxReadFileSize)) TooLarge(s);  // it grew meanwhile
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
