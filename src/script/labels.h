#pragma once
// The label index and jumps to labels.
#include <cstdint>
#include <string>
#include <vector>

#include "script/name_index.h"

struct EngineState;

constexpr int32_t kMaxLabels = 10000;

struct LabelEntry {
  int32_t offset = 0;
  std::string name;  // lower case, without '*'
  std::string log_key;  // the name as the label log stores it (NameLogKey)
  bool logged = false;  // recorded in the label log (which only grows) in this cycle
};

struct LabelTable {
  std::vector<LabelEntry> entries;                  // script order
  NameIndex by_name;                                // name -> index into entries
};

void BuildLabelIndex(EngineState& s);
// Finds a label (any case); -1 when absent.
int32_t FindLabel(const EngineState& s, const std::string& name);
// Sets ScriptCursor to the label and records it in the label log; a missing label is fatal.
void JumpToLabel(EngineState& s, const std::string& name);
