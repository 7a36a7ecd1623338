#pragma once
// Running single commands in tests: a whole game of a few lines, or one built-in handler on a
// ScriptHarness whose text holds just the command's arguments.
#include <string>

#include "app/command_registry.h"
#include "script/command_table.h"
#include "support/engine_harness.h"

// Runs the lines (UTF-8) after *start, followed by end; define_lines go into the define block.
inline GameRun RunLines(const std::string& lines, const std::string& define_lines = "") {
  return RunGame({{"0.txt", GameScript(define_lines, lines + "\nend\n")}});
}

// Runs the built-in command name on the harness text; returns "" or "caption: message".
inline std::string RunCommand(ScriptHarness& h, const char* name) {
  const CommandTable& t = BuiltinCommands();
  return h.Catch(t.handlers[static_cast<size_t>(t.by_name.at(name))]);
}
