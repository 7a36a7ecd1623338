#pragma once
// What the player's right click asks for, chosen in the define block.
#include <cstdint>

struct EngineState;

enum : int32_t {
  kRightClickHidesWindow = 0,  // the default: the text window is hidden until a click
  kRightClickMenu = 1,         // rmenu
  kRightClickSubroutine = 2,   // rgosub
  kRightClickHistory = -1,     // rlookback
  kRightClickNothing = -2,     // roff
};

struct SystemMenuState {
  int32_t right_click_action = kRightClickHidesWindow;
};

// Every full reset: the right click back to hiding the window.
void ResetSystemMenuForCycle(EngineState& s);
