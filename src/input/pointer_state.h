#pragma once
// The mouse pointer's part of EngineState: hidden by mousemode, or a picture of mousecursor.
#include <cstdint>
#include <string>
#include <vector>

struct PointerState {
  int32_t hidden = 0;              // mousemode 0
  std::string custom_file;         // the cursor file mousecursor loaded; empty: the standard arrow
  int32_t custom_width = 0, custom_height = 0;
};

struct EngineState;
// The pointer back to the visible standard arrow.
void ResetPointerForCycle(EngineState& s);
