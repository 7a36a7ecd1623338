#pragma once
#include <cstdint>

// Input flags set by the window procedure and read by the waits.
struct InputFlags {
  int32_t click = 0;        // left button released in the window
  int32_t right_click = 0;
  int32_t wheel = 0;        // last wheel direction, 0 = none since cleared
  int32_t last_key = 0;     // last key pressed (virtual-key code), 0 = none since cleared
  int32_t mouse_x = 0, mouse_y = 0;
};
