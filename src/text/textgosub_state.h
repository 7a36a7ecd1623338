#pragma once
#include <cstdint>

// The waits handed to the textgosub routine. Only the wait kind exists so far; the rest arrives
// with the display-text interpreter.
struct TextgosubState {
  int32_t pending_wait_kind = 0;  // 0 click wait, 1 page wait: the last wait handed to textgosub
};
