#include "app/window_proc.h"

#include "app/close_sequence.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/menu_model.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"
#include "app/window_modes.h"
#include "app/window_paint.h"
#include "sound/music_player.h"
#include "sound/sound_service.h"

namespace {

// A button release stores 1 (left) or -1 (right, middle) into the variable a script asked for.
void StoreClickVariable(EngineState& s, int32_t value) {
  InputFlags& in = s.input;
  if (!in.click_variable_request) return;
  in.click_variable_request = 0;
  if (in.click_variable < 0 || in.click_variable >= kVariableCount) {
    FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
  }
  s.vars.num[in.click_variable] = value;
}

// A left or right button release while skip or auto mode runs only ends them.
bool EndsSkipOrAuto(EngineState& s) {
  WaitModes& w = s.waits;
  if (!w.auto_mode && !w.skip_mode) return false;
  w.auto_mode = 0;
  w.skip_mode = 0;
  return true;
}

void StoreButtonPosition(EngineState& s, const PlatformMessage& m) {
  s.input.mouse_x = m.x;
  s.input.mouse_y = m.y;
  s.app.mouse_x = m.x;
  s.app.mouse_y = m.y;
}

void StoreClickPosition(EngineState& s, const PlatformMessage& m) {
  s.input.last_click_x = m.x;
  s.input.last_click_y = m.y;
}

// Mouse messages on the menu bar are the bar's (a press opens it); in window mode the strip
// above the screen area is not part of it at all.
bool HandledByMenuBar(EngineState& s, const PlatformMessage& m) {
  const bool in_strip = m.y < 0;
  if (!in_strip && !OnMenuBar(s, m.x, m.y)) return false;
  if (m.kind == MessageKind::LButtonDown && OnMenuBar(s, m.x, m.y)) {
    int32_t id = TrackMenuWithMouse(s, m.x, m.y);
    if (id >= 0) PostMenuCommand(s, id);
    return true;
  }
  return in_strip || m.kind != MessageKind::MouseMove;
}

void MouseMove(EngineState& s, const PlatformMessage& m) {
  s.app.mouse_x = m.x;
  s.app.mouse_y = m.y;
  if (s.menu.deleted || !s.app.full_screen) return;
  // The top edge that shows the bar is its height (one row: 20 pixels).
  const int32_t edge = MenuBarHeight(s);
  if (m.y < edge && s.app.menu_hidden) {
    s.app.menu_hidden = 0;
    PresentChrome(s);
  } else if (m.y >= edge && !s.app.menu_hidden) {
    s.app.menu_hidden = 1;
    PresentChrome(s);
  }
}

void KeyDown(EngineState& s, const PlatformMessage& m) {
  // Any key pressed while Alt is down makes it a modifier, not the menu key.
  s.app.alt_alone = m.key == kVkMenu ? 1 : 0;
}

void KeyUp(EngineState& s, const PlatformMessage& m) {
  const bool alt_alone = m.key == kVkMenu && s.app.alt_alone;
  s.app.alt_alone = 0;
  if (m.key == kVkF10 && s.input.function_keys_reserved) return;
  if (m.key != kVkF10 && !alt_alone) return;
  if (s.menu.deleted || !s.app.window_shown) return;
  if (s.app.full_screen && s.app.menu_hidden) {
    s.app.menu_hidden = 0;
    PresentChrome(s);
  }
  int32_t id = TrackMenuWithKeyboard(s);
  if (id >= 0) PostMenuCommand(s, id);
}

void TypedChar(EngineState& s, const PlatformMessage& m) {
  s.waits.skip_mode = 0;
  s.app.key_code = m.key;
  switch (m.key) {
    case 'n':
      PostMenuCommand(s, kMenuSkip);
      break;
    case ' ':
      s.input.click = 1;
      break;
    case '\r':
      if (!s.input.enter_reserved) s.input.click = 1;
      break;
    case 'd':
      // TODO(debug): opens the debug window when the script was loaded from text files.
      break;
    default:
      break;
  }
}

}  // namespace

void WindowProcedure(EngineState& s, const PlatformMessage& m) {
  InputFlags& in = s.input;
  s.app.last_message = m.kind;
  s.app.last_wheel_delta = 0;
  switch (m.kind) {
    case MessageKind::MouseMove:
    case MessageKind::LButtonDown:
    case MessageKind::LButtonUp:
    case MessageKind::RButtonDown:
    case MessageKind::RButtonUp:
    case MessageKind::MButtonDown:
    case MessageKind::MButtonUp:
      if (HandledByMenuBar(s, m)) return;
      break;
    default:
      break;
  }
  switch (m.kind) {
    case MessageKind::Timer:
      RunSoundHousekeeping(s);
      break;
    case MessageKind::Paint:
      PaintWindow(s);
      break;
    case MessageKind::MouseMove:
      MouseMove(s, m);
      break;
    case MessageKind::LButtonDown:
      StoreButtonPosition(s, m);
      in.mouse_event = 1;
      break;
    case MessageKind::LButtonUp:
      if (EndsSkipOrAuto(s)) break;
      in.click = 1;
      if (s.sound.wave_is_voice) {
        StopWave(s);
        s.sound.wave_is_voice = 0;
      }
      StoreClickVariable(s, 1);
      StoreButtonPosition(s, m);
      StoreClickPosition(s, m);
      in.mouse_event = 1;
      break;
    case MessageKind::RButtonDown:
      StoreButtonPosition(s, m);
      in.right_button_down = 1;
      break;
    case MessageKind::RButtonUp:
    case MessageKind::MButtonUp:
      if (EndsSkipOrAuto(s)) break;
      if (m.kind == MessageKind::RButtonUp) {
        in.right_click = 1;
        StoreClickPosition(s, m);
      } else {
        in.middle_click = 1;
      }
      StoreClickVariable(s, -1);
      StoreButtonPosition(s, m);
      in.mouse_event = 1;
      break;
    case MessageKind::MouseWheel:
      in.wheel_delta = m.wheel * 120;
      s.app.last_wheel_delta = in.wheel_delta;
      break;
    case MessageKind::KeyDown:
      KeyDown(s, m);
      break;
    case MessageKind::KeyUp:
      KeyUp(s, m);
      break;
    case MessageKind::Char:
      TypedChar(s, m);
      break;
    case MessageKind::MenuCommand:
      RunMenuCommand(s, m.id);
      break;
    case MessageKind::Restored:
      // A full-screen window that was minimised goes back to full screen.
      if (s.app.full_screen) {
        s.app.full_screen = 0;
        PostMenuCommand(s, kMenuFullScreen);
      }
      break;
    case MessageKind::CloseRequest:
      CloseMainWindow(s);
      break;
    case MessageKind::Quit:
      EndProgram(s, kExitNormal);
    default:
      break;
  }
}
