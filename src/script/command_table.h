#pragma once
// The built-in command table: each listed name bound to its handler. Handlers read their own
// arguments from ScriptCursor (right after the command word and its blanks).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/command_names.h"

struct EngineState;

using CommandHandler = void (*)(EngineState& s);

struct CommandTable {
  std::vector<CommandHandler> handlers;  // by position in kCommandNames; null = not built yet
  std::unordered_map<std::string, int32_t> by_name;
};

// Binds a handler to a listed name. Binding a name that is not in the list is a programming
// error and aborts at start-up.
void BindCommand(CommandTable& t, const char* name, CommandHandler handler);
// The table, built on first use from every command family.
const CommandTable& BuiltinCommands();
