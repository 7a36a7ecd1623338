/*
 * Runs one button wait from start to result. RunButtonWait lets Prepare clear old input and draw
 * the buttons, posts a mouse move so that the button under a resting pointer lights up, and hands
 * over to Loop. Loop tests the conditions that end the wait, takes in messages, follows the hover
 * and reads the keys, until one of them yields a number. The progress of the wait is kept in a
 * ButtonWaitRun, while settings, clicks and modes are read from the engine state, where message
 * handling can change them between passes.
 */
#include "input/button_wait.h"

#include "app/engine_state.h"
#include "sound/sound_channels.h"
#include "app/message_pump.h"
#include "gfx/fill_copy.h"
#include "gfx/transparency.h"
#include "gfx/window_image.h"
#include "input/button_hover.h"
#include "input/button_table.h"
#include "platform/sjis.h"
#include "text/animation_tick.h"
#include "text/name_log_file.h"
#include "text/history_log.h"
#include "text/text_waits.h"
#include "text/text_window.h"

namespace {

constexpr uint32_t kKeyRepeatMs = 125;
constexpr int32_t kResultRightClick = -1, kResultTimeout = -2, kResultWheelTowards = -3, kResultArea = -4,
                  kResultTimeoutWithWheel = -5, kResultEscape = -10, kResultSpace = -11,
                  kResultSkipChanged = -60, kResultAutoChanged = -61;

struct KeyCode {
  int32_t vk;
  int32_t result;
};

// Made afresh for each wait, so keys seen down or up in an earlier wait count for nothing in this
// one.
struct ButtonWaitRun {
  EngineState& s;
  ButtonWaitMode mode;
  bool text_buttons = false;
  bool choices_drawn = false;
  ButtonHover hover;
  uint32_t start = 0;
  bool globals_written = false;
  int32_t start_skip = 0, start_auto = 0;
  bool enter_seen_up = false;
  bool space_down = false, escape_down = false;
  bool arrow_moved = false;
  bool timed_out = false;
  bool clipboard_copied = false;  // Shift+C copies once a press
  uint32_t last_arrow_ms = 0;
};

// Unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFFF0 and a time of 0x10
// give 32.
uint32_t Waited(ButtonWaitRun& r) { return NowMs(r.s) - r.start; }

// Only looks at the queue after filling it; the messages stay there for the caller to remove.
bool PendingButtonRelease(EngineState& s) {
  FillMessageQueue(s);
  for (const PlatformMessage& m : s.messages.pending)
    if (m.kind == MessageKind::LButtonUp || m.kind == MessageKind::RButtonUp) return true;
  return false;
}

// Gives 0 when nothing is hovered, which is also what a click on empty space returns. The index is
// used unchecked, so the hovered button must still be in its table.
int32_t HoveredNumber(const ButtonWaitRun& r) {
  if (r.hover.kind == ButtonHover::Table) return r.s.buttons.table[static_cast<size_t>(r.hover.index)].number;
  if (r.hover.kind == ButtonHover::Text) return r.s.display.text_buttons[static_cast<size_t>(r.hover.index)].number;
  return 0;
}

// A text button wins over a table button at the same point. The old button is switched off before
// the new one goes on, because switching off may run the default action string, which would
// otherwise undo the new button's own.
void EvaluateHover(ButtonWaitRun& r, int32_t px, int32_t py) {
  ButtonHover now;
  if (r.text_buttons) {
    const int32_t text = HitTextButton(r.s, px, py);
    if (text >= 0) now = {ButtonHover::Text, text};
  }
  if (now.kind == ButtonHover::None) {
    const int32_t table = HitTableButton(r.s, px, py);
    if (table >= 0) now = {ButtonHover::Table, table};
  }
  if (now == r.hover) return;
  SwitchButton(r.s, r.hover, false);
  r.hover = now;
  SwitchButton(r.s, r.hover, true);
}

// An area of 100 covers y below 100, one of -100 covers y above 100, and 0 turns the test off.
bool InButtonArea(const EngineState& s, int32_t py) {
  const int32_t a = s.buttons.area;
  return (a < 0 && py > -a) || (a > 0 && py < a);
}

// A click, a wheel movement or a right click ends a wait that drew choice buttons with the
// page committed and the window emptied.
void EndChoicePage(ButtonWaitRun& r) {
  if (!r.choices_drawn || r.mode == ButtonWaitMode::Select) return;
  CommitHistoryPage(r.s);
  ClearTextWindow(r.s);
}

int32_t ClickResult(ButtonWaitRun& r) {
  // The number is taken first: emptying the page also empties its text buttons.
  const int32_t number = HoveredNumber(r);
  // Written only when a text button is clicked; a click on a table button leaves the earlier index
  // in place.
  if (r.hover.kind == ButtonHover::Text) r.s.buttons.hovered_text_button = r.hover.index;
  EndChoicePage(r);
  return number;
}

// A key that ends the wait: wait until it is up or 125 ms have passed, and drop what it typed.
int32_t KeyResult(ButtonWaitRun& r, int32_t vk, int32_t result) {
  // Space and Escape get here already released, so for them the loop below ends at once.
  const uint32_t pressed = NowMs(r.s);
  while (ButtonKeyDown(r.s, vk) && NowMs(r.s) - pressed < kKeyRepeatMs && !WaitGivenUp(r.s)) PumpMessageOrSleep(r.s);
  RemovePendingMessages(r.s, MessageKind::Char);
  return result;
}

// Limits only the Up and Down keys: a button at x or y 0 or less is passed over by them, though
// the mouse can still hover it.
bool Eligible(const EngineState& s, const ButtonEntry& b) { return b.x > 0 && b.y > 0 && b.number > s.buttons.mask; }

// Where Up and Down put the pointer on a button: its centre, or with the transparent hit test
// the first opaque pixel of a sprite button.
void PointAt(EngineState& s, const ButtonEntry& b) {
  int32_t x = b.x + b.width / 2, y = b.y + b.height / 2;
  if (s.buttons.transparent_hit && (b.kind == ButtonKind::Sprite || b.kind == ButtonKind::Extended)) {
    if (const Sprite* sprite = ButtonSprite(s, b)) {
      // The scan goes row by row from the top left. If every pixel is transparent, or the sprite
      // is no longer loaded, the centre stays.
      bool found = false;
      for (int32_t py = 0; py < b.height && !found; ++py)
        for (int32_t px = 0; px < b.width && !found; ++px)
          if (!IsTransparentAt(sprite->picture, px, py)) {
            x = b.x + px;
            y = b.y + py;
            found = true;
          }
    }
  }
  s.platform->SetMousePosition(x, y);
}

// Up and Down without getcursor: the pointer to the previous or next eligible button, wrapping.
// With no eligible button nothing happens.
void MovePointerToButton(ButtonWaitRun& r, int32_t direction) {
  const std::vector<ButtonEntry>& table = r.s.buttons.table;
  const int32_t n = static_cast<int32_t>(table.size());
  if (n == 0) return;
  // Without a hovered table button the search starts just outside the table, so Down first tries
  // entry 0 and Up the last one.
  int32_t i = r.hover.kind == ButtonHover::Table ? r.hover.index : (direction > 0 ? -1 : n);
  for (int32_t step = 0; step < n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: from entry 0 of 5
    // going up, -1 becomes 4. After n steps each entry has been tried once.
    i = ((i + direction) % n + n) % n;
    if (Eligible(r.s, table[static_cast<size_t>(i)])) {
      PointAt(r.s, table[static_cast<size_t>(i)]);
      return;
    }
  }
}

// The keys of the options in force; 0 when none ends the wait.
int32_t ReadKeys(ButtonWaitRun& r) {
  EngineState& s = r.s;
  const ButtonKeyOptions& k = s.buttons.keys;
  if (!k.cursor && (ButtonKeyDown(s, kVkUp) || ButtonKeyDown(s, kVkDown))) {
    const uint32_t now = NowMs(s);
    // The first press moves at once, and a key held down moves again every 125 ms. If both arrows
    // are down, Up wins.
    if (!r.arrow_moved || now - r.last_arrow_ms >= kKeyRepeatMs) {
      r.arrow_moved = true;
      r.last_arrow_ms = now;
      MovePointerToButton(r, ButtonKeyDown(s, kVkUp) ? -1 : 1);
    }
  }
  if (ButtonKeyDown(s, kVkShift) && ButtonKeyDown(s, 'C')) {
    if (!r.clipboard_copied) s.platform->SetClipboardText(SjisToUtf8(s.history.current + "\n"));
    r.clipboard_copied = true;
  } else {
    r.clipboard_copied = false;
  }
  // When several of these keys are down together, the one listed first decides the result.
  std::vector<KeyCode> keys;
  if (k.page || k.page_up) keys.push_back({kVkPrior, -12});
  if (k.page) keys.push_back({kVkNext, -13});
  if (k.insert) keys.push_back({kVkInsert, -50});
  // Left out while Shift is held, so that Shift+C copies the text without also returning -53.
  if (k.zxc && !ButtonKeyDown(s, kVkShift)) {
    keys.push_back({'Z', -51});
    keys.push_back({'X', -52});
    keys.push_back({'C', -53});
  }
  if (k.tab) keys.push_back({kVkTab, -20});
  // F1 returns -21 and F12 returns -32.
  if (k.function)
    for (int32_t f = 0; f < 12; ++f) keys.push_back({kVkF1 + f, -21 - f});
  if (k.cursor) {
    keys.push_back({kVkUp, -40});
    keys.push_back({kVkRight, -41});
    keys.push_back({kVkDown, -42});
    keys.push_back({kVkLeft, -43});
  }
  for (const KeyCode& key : keys)
    if (ButtonKeyDown(s, key.vk)) return KeyResult(r, key.vk, key.result);
  if (k.enter) {
    // Enter held from before the wait does not count: it must be seen up once first.
    if (!ButtonKeyDown(s, kVkReturn)) r.enter_seen_up = true;
    else if (r.enter_seen_up) return KeyResult(r, kVkReturn, -19);
  }
  if (s.buttons.escape_and_space && !k.space_is_click) {
    // Space counts on release, and only after it was seen down during this wait.
    if (ButtonKeyDown(s, kVkSpace)) r.space_down = true;
    else if (r.space_down) return KeyResult(r, kVkSpace, kResultSpace);
  }
  if (s.buttons.escape_and_space) {
    if (ButtonKeyDown(s, kVkEscape)) {
      r.escape_down = true;
    } else if (r.escape_down) {
      // Cleared because the wait goes on when Escape only moves the pointer; otherwise the next
      // pass would take the same release for a new one.
      r.escape_down = false;
      // Escape moves the pointer only while a button is hovered; with nothing hovered it ends the
      // wait even with that option set.
      if (!k.escape_moves_pointer || r.hover.kind == ButtonHover::None) return KeyResult(r, kVkEscape, kResultEscape);
      s.platform->SetMousePosition(k.escape_x, k.escape_y);
    }
  }
  return 0;
}

void Prepare(ButtonWaitRun& r) {
  EngineState& s = r.s;
  r.text_buttons = s.buttons.text_buttons_in_waits == 1;
  if (r.mode == ButtonWaitMode::Plain && !s.buttons.no_window_erase) HideTextWindow(s);
  if (r.mode != ButtonWaitMode::Text) s.waits.skip_mode = 0;
  if (r.mode == ButtonWaitMode::Select) RemovePendingMessages(s, MessageKind::MenuCommand);
  // This has to look before the releases are removed below. A mouse button let go before a text
  // wait stops skip and auto mode.
  if (r.mode == ButtonWaitMode::Text && PendingButtonRelease(s)) {
    s.waits.skip_mode = 0;
    s.waits.auto_mode = 0;
  }
  // Input left over from before the wait is dropped, and the click flags are cleared after the
  // pump, which may have set them; otherwise an old click could end the wait at once.
  RemovePendingMessages(s, MessageKind::LButtonUp);
  RemovePendingMessages(s, MessageKind::RButtonUp);
  RemovePendingMessages(s, MessageKind::Char);
  PumpMessage(s);
  s.input.click = 0;
  s.input.right_click = 0;
  ShowButtonsForWait(s, r.text_buttons);
  r.choices_drawn = AnyChoiceButton(s);
}

// The order of the tests decides which result is returned when several apply in one pass: mode
// changes and time-outs come before keys, keys before clicks, and clicks before the wheel.
int32_t Loop(ButtonWaitRun& r) {
  EngineState& s = r.s;
  // These are references, so a mode or setting changed while a message is handled is seen by the
  // later tests.
  const WaitModes& w = s.waits;
  const ButtonState& b = s.buttons;
  const bool text_mode = r.mode == ButtonWaitMode::Text;
  for (;;) {
    if (b.keys.skip_off) {
      if (w.skip_mode != r.start_skip) return kResultSkipChanged;
      if (w.auto_mode != r.start_auto) return kResultAutoChanged;
    }
    if (text_mode) {
      // With the automatic click on, skip mode does not end the wait; its own time, tested below,
      // does.
      if (!w.auto_click && SkipActive(s)) return 0;
      if (w.auto_mode && AutoModeWaitOver(s, r.start)) return 0;
      if (w.auto_click && static_cast<int64_t>(Waited(r)) >= w.auto_click_time) return 0;
    }
    if (WaitGivenUp(s)) return 0;
    if (!r.globals_written && Waited(r) >= 1000) {
      r.globals_written = true;
      // TODO(save): the global variables and the read flags are written here, once a wait; the
      // name logs come after them.
      StoreNameLogs(s);
    }
    // With btntime2 the time-out also waits until sound channel 0 is silent.
    if (b.timeout_ms >= 0 && static_cast<int64_t>(Waited(r)) >= b.timeout_ms &&
        !(b.timeout_waits_for_voice && ChannelSounding(s, kVoiceChannel))) {
      r.timed_out = true;
      // With the wheel in use, -2 already stands for a turn with a positive delta, so the time-out
      // returns -5 instead.
      return b.wheel ? kResultTimeoutWithWheel : kResultTimeout;
    }
    if (PumpMessageOrSleep(s)) {
      const MessageKind kind = s.app.last_message;
      if (kind == MessageKind::MouseMove) {
        if (InButtonArea(s, s.app.mouse_y)) {
          // Unless the erase is turned off, the whole composition buffer is copied to the screen
          // buffer and shown before the wait ends.
          if (!b.no_window_erase) {
            const PixelRect screen{0, 0, s.screen.width - 1, s.screen.height - 1};
            CopySurfaceRect(s.scene.screen_buffer, 0, 0, s.screen.width, s.screen.height, s.scene.composition_buffer,
                            0, 0);
            ShowScreenBufferArea(s, screen);
          }
          return kResultArea;
        }
        // The hover is worked out only when a mouse move arrives, so a button that appears under a
        // resting pointer needs a posted move to light up.
        EvaluateHover(r, s.app.mouse_x, s.app.mouse_y);
      } else if (kind == MessageKind::Char && s.app.key_code == ' ' && b.escape_and_space && !b.keys.space_is_click) {
        s.input.click = 0;  // Space is a key of its own here, returned when it is released
      }
    }
    if (const int32_t key = ReadKeys(r)) return key;
    if (b.press_mode != 0 && ButtonKeyDown(s, kVkLButton)) {
      // In the ordinary press mode the wait ends as soon as the left button is down. In the other
      // one a press ends it with 0 only when nothing is hovered, and over a button the click is
      // awaited as usual.
      if (b.press_mode != kPressModeNothingHovered) return ClickResult(r);
      if (r.hover.kind == ButtonHover::None) return 0;
    }
    if (s.input.click) {
      s.input.click = 0;
      return ClickResult(r);
    }
    if (b.wheel && s.app.last_message == MessageKind::MouseWheel && s.app.last_wheel_delta != 0) {
      const int32_t delta = s.app.last_wheel_delta;
      // Zeroed because last_message may still name the wheel on a later pass, and the same turn
      // would then count twice.
      s.app.last_wheel_delta = 0;
      EndChoicePage(r);
      return delta > 0 ? kResultTimeout : kResultWheelTowards;
    }
    if (s.input.right_click) {
      s.input.right_click = 0;
      EndChoicePage(r);
      return kResultRightClick;
    }
    // A minimum of 0 or less turns this off; otherwise hovering a button whose number lies in the
    // range, both ends included, ends the wait without a click.
    if (b.mouseover_min > 0 && r.hover.kind != ButtonHover::None) {
      const int32_t number = HoveredNumber(r);
      if (number >= b.mouseover_min && number <= b.mouseover_max) return number;
    }
    RunAnimationTick(s);
  }
}

}  // namespace

// Keys count only while the window is in the foreground, so typing in another program does not end
// a wait.
bool ButtonKeyDown(EngineState& s, int32_t vk) { return s.platform->IsForeground() && s.platform->IsKeyDown(vk); }

int32_t RunButtonWait(EngineState& s, ButtonWaitMode mode) {
  ButtonWaitRun r{s, mode};
  Prepare(r);
  r.start = NowMs(s);
  // An active skip ends a text wait here, after Prepare has already drawn the buttons, and the
  // time reported is 0.
  if (mode == ButtonWaitMode::Text && !s.waits.auto_click && SkipActive(s)) {
    s.buttons.last_wait_ms = 0;
    return 0;
  }
  if (!s.buttons.no_pointer_post) {
    PlatformMessage move;
    move.kind = MessageKind::MouseMove;
    s.platform->GetMousePosition(move.x, move.y);
    PostEngineMessage(s, move);
  }
  r.start = NowMs(s);
  // Taken after Prepare, which may itself clear the modes; taken earlier, that clearing would look
  // like a change and end the wait with -60 or -61 under getskipoff.
  r.start_skip = s.waits.skip_mode;
  r.start_auto = s.waits.auto_mode;
  const int32_t result = Loop(r);
  // A wait that timed out reports the time that was set, not the time measured: with a limit of
  // 3000 that is noticed at 3007, it stores 3000.
  s.buttons.last_wait_ms = r.timed_out ? s.buttons.timeout_ms : static_cast<int32_t>(Waited(r));
  return result;
}
