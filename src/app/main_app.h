#pragma once
#include <cstdint>

// MainApp: the application object's state that the engine reads (the window handles themselves
// live in the platform back end).
struct MainApp {
  int32_t full_screen = 0;  // full-screen flag: 0 = window mode; full-screen switching sets it
};
