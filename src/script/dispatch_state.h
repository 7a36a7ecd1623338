#pragma once
#include <string>
#include <unordered_set>
#include <vector>

// Interpreter and dispatcher state beyond the run flags.
struct DispatchState {
  std::vector<std::string> defsub_list;          // DefsubList, declaration order
  std::unordered_set<std::string> defsub_names;  // the same names, for lookup
  int32_t tag_mode = 0;            // pretextgosub set or a Lua ":tag" callback registered
  int32_t fullwidth_tag_mode = 0;  // zenkakko
  int32_t english_mode = 0;        // english
  int32_t saving_on = 0;           // saveon / saveoff
  int32_t autosave_off = 0;        // autosaveoff
  int32_t command_start = 0;       // offset of the command word being run (a choice shown again starts there)
};
