// getini and getreg: one text value from an initialisation file or from the user's registry file.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/files.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/ini_file.h"
#include "script/registry_file.h"
#include "script/scanner.h"

namespace {

void cmd_getini(EngineState& s) {
  // The target comes first in the script, so its number is held in n until the remaining arguments
  // have been read.
  int32_t n = ReadStrVarTargetExpression(s, "getiniの第一引数は文字変数です。");
  std::string file, section, key;
  ExpectComma(s);
  ReadStringExpression(s, file);
  ExpectComma(s);
  ReadStringExpression(s, section);
  ExpectComma(s);
  ReadStringExpression(s, key);
  std::string bytes;
  std::optional<std::string> value;
  // The path test must come before the read, which dereferences it. The option is negated because
  // ResolveIniFile asks whether to confine the name.
  if (auto path = ResolveIniFile(file, s.options.ini_folder, !s.options.allow_outside_files); path && ReadHostFile(*path, bytes))
    value = LookUpIniValue(bytes, section, key);
  // A missing file, section or key all end here as an empty string, so the variable's old text
  // never survives a failed lookup.
  s.vars.str[n] = value.value_or(std::string());
}

void cmd_getreg(EngineState& s) {
  int32_t n = ReadStrVarTargetExpression(s, "getregの第一引数は文字変数です。");
  std::string key_path, value_name;
  ExpectComma(s);
  ReadStringExpression(s, key_path);
  ExpectComma(s);
  ReadStringExpression(s, value_name);
  std::string bytes;
  std::optional<std::string> value;
  // As in getini, a failed step leaves value unset; an empty path skips the read.
  if (std::string path = RegistryFilePath(); !path.empty() && ReadHostFile(path, bytes))
    value = LookUpRegistryValue(bytes, key_path, value_name);
  s.vars.str[n] = value.value_or(std::string());
}

}  // namespace

// Binds the script words to the handlers above, which are visible only in this namespace.
void RegisterIniRegistryCommands(CommandTable& t) {
  BindCommand(t, "getini", cmd_getini);
  BindCommand(t, "getreg", cmd_getreg);
}
