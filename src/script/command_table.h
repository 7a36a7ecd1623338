#pragma once
// The built-in command table: each listed name bound to its handler. Handlers read their own
// arguments from ScriptCursor (right after the command word and its blanks).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/command_names.h"

struct EngineState;

using CommandHandler = void (*)(EngineState& s);

struct CommandTable {
  std::vector<CommandHandler> handlers;  // by position in kCommandNames; null = not built yet
  std::unordered_map<std::string, int32_t> by_name;
  // The same names in an open-addressed table with a cheap hash, for the dispatcher.
  struct Slot {
    int32_t index = -1;  // position in kCommandNames; -1 for an empty slot
    uint32_t hash = 0;
    size_t length = 0;
  };
  std::vector<Slot> slots;
};

// Binds a handler to a listed name. Binding a name that is not in the list is a programming
// error and aborts at start-up.
void BindCommand(CommandTable& t, const char* name, CommandHandler handler);
// A table of every listed name, with the handlers bound by bind_families (the registry in
// app/command_registry.cpp binds every family; tests may bind fewer).
CommandTable BuildCommandTable(void (*bind_families)(CommandTable& t));
// Position of a listed name in kCommandNames, or -1.
int32_t FindCommandIndex(const CommandTable& t, std::string_view word);
