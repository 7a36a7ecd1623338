#pragma once
#include <cstdint>

// The input state the window procedure writes and the waits poll.
struct InputFlags {
  int32_t mouse_event = 0;        // a left button went down or up, or the right or middle button up
  int32_t right_button_down = 0;
  int32_t click = 0;              // left button released, or Space or Enter typed
  int32_t right_click = 0;
  int32_t middle_click = 0;
  int32_t wheel_delta = 0;        // the last wheel movement, 120 a notch, positive away from the player
  int32_t mouse_x = 0, mouse_y = 0;  // where the last button message happened (screen coordinates)
  int32_t last_click_x = -1, last_click_y = -1;  // the last left or right button release (clickpos);
                                                 // clickclear forgets it
  int32_t click_variable_request = 0;  // a button release stores 1 (left) or -1 into the variable
  int32_t click_variable = 0;
  int32_t function_keys_reserved = 0;  // getfunction: F10 belongs to the script, not to the menu
  int32_t enter_reserved = 0;          // getenter: Enter is not a click
};
