#pragma once
// CallStack: 1000 signed 32-bit entries shared by every call-type feature and by for loops.
// A call frame is one entry (the cursor to resume at, >= 0); a loop frame is four entries
// (variable number, end value, step, minus the body offset - negative, marking the frame).
#include <cstdint>

constexpr int32_t kCallStackSize = 1000;

struct CallStack {
  int32_t entries[kCallStackSize] = {};
  int32_t depth = 0;
};
