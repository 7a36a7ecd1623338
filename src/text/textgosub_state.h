#pragma once
#include <cstdint>
#include <string>

// The script routines that display text hands its waits and its lines to.
struct TextgosubState {
  std::string label;              // textgosub label (lower-cased, without '*')
  int32_t on = 0;
  std::string pre_label;          // pretextgosub label
  int32_t pre_on = 0;
  int32_t pre_ran_for = -1;       // script offset of the line the pretextgosub routine last ran for
  int32_t wait_pending = 0;       // a wait was handed to the textgosub routine (until texec/texec2)
  int32_t pending_wait_kind = 0;  // 0 click wait, 1 page wait: the last wait handed to textgosub
  int32_t newline_after_wait = 0; // the script text right after that wait was a line end
  int32_t in_textgosub = 0;       // 1 from the textgosub call until the return that ends it
  int32_t textgosub_depth = 0;    // call-stack depth recorded at the textgosub call
};
