#include "app/window_modes.h"

#include "app/engine_state.h"
#include "app/menu_bar.h"
#include "app/menu_model.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"

namespace {

// After a switch the window reports the mouse near its top-left corner, which shows the menu bar
// in full-screen mode until the mouse moves below it.
void PostCornerMouseMove(EngineState& s) {
  PlatformMessage move;
  move.kind = MessageKind::MouseMove;
  move.x = 0;
  move.y = 1;
  PostEngineMessage(s, move);
}

}  // namespace

void EnterFullScreenMode(EngineState& s) {
  CheckMenuPair(s.menu, kMenuFullScreen, kMenuWindow);
  if (s.app.full_screen) return;
  // TODO(movie): a playing movie pauses and its window hides during the switch.
  s.app.display_change = 1;
  if (!s.platform->SetFullScreen(true)) {
    s.app.display_change = 0;
    CheckMenuPair(s.menu, kMenuWindow, kMenuFullScreen);
    return;
  }
  s.app.full_screen = 1;
  s.app.menu_hidden = 1;
  UpdateMenuStrip(s);
  PresentChrome(s);
  PostCornerMouseMove(s);
  s.app.display_change = 0;
}

void EnterWindowMode(EngineState& s) {
  if (!s.menu.deleted) s.app.menu_hidden = 0;
  CheckMenuPair(s.menu, kMenuWindow, kMenuFullScreen);
  if (!s.app.full_screen) {
    PresentChrome(s);
    return;
  }
  s.app.full_screen = 0;
  s.app.display_change = 1;
  bool restored = false;
  for (int attempt = 0; attempt < 10 && !restored; ++attempt) {
    restored = s.platform->SetFullScreen(false);
    if (!restored) SleepMs(s, 5);
  }
  if (!restored) {
    // Still in full screen: the flag and the check marks say so.
    s.app.full_screen = 1;
    s.app.menu_hidden = 1;
    CheckMenuPair(s.menu, kMenuFullScreen, kMenuWindow);
    s.app.display_change = 0;
    PresentChrome(s);
    return;
  }
  UpdateMenuStrip(s);
  PresentChrome(s);
  PostCornerMouseMove(s);
  s.app.display_change = 0;
}
