#pragma once
#include <cstdint>

#include "platform/backend.h"

// MainApp: the application object's state that the engine reads (the window handles themselves
// live in the platform back end).
struct MainApp {
  int32_t window_shown = 0;     // the main window has been shown
  int32_t full_screen = 0;      // full-screen flag: 0 = window mode; full-screen switching sets it
  int32_t menu_hidden = 0;      // full-screen mode: the menu bar is taken away
  int32_t display_change = 0;   // 1 while the display mode is being changed
  MessageKind last_message = MessageKind::None;  // the kind of the last message received
  int32_t last_wheel_delta = 0;  // the wheel delta of the last message, when it was a wheel message
  int32_t mouse_x = 0, mouse_y = 0;  // the last mouse position of any mouse message
  int32_t key_code = 0;         // the last character typed
  int32_t alt_alone = 0;        // Alt is down and no other key went down since: its release opens the menu
};
