#pragma once
// The bars and printed numbers drawn over the scene (bar, prnum): 100 slots of each; a slot with
// x = -1 is free.
#include <array>
#include <cstdint>

constexpr int32_t kBarSlots = 100;
constexpr int32_t kMaxPrintedNumber = 999;  // three digits

struct Bar {
  int32_t value = 0;
  int32_t x = -1, y = 0;
  int32_t width = 0, height = 0;
  int32_t maximum = 0;
  int32_t colour = 0;  // 0xRRGGBB
};

struct PrintedNumber {
  int32_t value = 0;
  int32_t x = -1, y = 0;
  int32_t digit_width = 0, digit_height = 0;
  int32_t colour = 0;
};

struct BarState {
  std::array<Bar, kBarSlots> bars;
  std::array<PrintedNumber, kBarSlots> numbers;
};

struct EngineState;
void ResetBarsForCycle(EngineState& s);
void ResetBarsForExecution(EngineState& s);
