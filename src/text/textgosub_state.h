#pragma once
#include <cstdint>

// The waits handed to the textgosub routine.
// TODO(text): the rest of the hand-over comes with the display-text interpreter.
struct TextgosubState {
  int32_t pending_wait_kind = 0;  // 0 click wait, 1 page wait: the last wait handed to textgosub
  int32_t in_textgosub = 0;       // 1 from the textgosub call until the return that ends it
  int32_t textgosub_depth = 0;    // call-stack depth recorded at the textgosub call
};
