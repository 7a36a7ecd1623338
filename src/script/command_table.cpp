#include "script/command_table.h"

#include <cstdio>
#include <cstdlib>

#include "script/command_families.h"

void BindCommand(CommandTable& t, const char* name, CommandHandler handler) {
  auto it = t.by_name.find(name);
  if (it == t.by_name.end()) {
    std::fprintf(stderr, "internal error: command %s is not in the command list\n", name);
    std::abort();
  }
  t.handlers[static_cast<size_t>(it->second)] = handler;
}

const CommandTable& BuiltinCommands() {
  static const CommandTable table = [] {
    CommandTable t;
    t.handlers.assign(static_cast<size_t>(kCommandNameCount), nullptr);
    for (int32_t i = 0; i < kCommandNameCount; ++i) t.by_name.emplace(kCommandNames[i].name, i);
    RegisterAllCommandFamilies(t);
    return t;
  }();
  return table;
}
