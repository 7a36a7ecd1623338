/*
 * Draws a list of choices, then pumps messages until one is clicked, the choice is cancelled or
 * the wait is given up. Prepare works out where the choices stand, and drawing, hit testing and
 * key movement share those positions, so they must change together. Input runs through the
 * pointer: an arrow key only moves it, a MouseMove message sets the highlight, and a click takes
 * whatever is highlighted. Menu mode places the choices by screen pixels, the other mode by text
 * window cells.
 */
#include "input/choice_menu.h"

#include <algorithm>

#include "app/engine_state.h"
#include "sound/sound_channels.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "gfx/display_update.h"
#include "input/button_wait.h"
#include "save/system_action.h"
#include "text/animation_tick.h"
#include "text/history_view.h"
#include "text/text_waits.h"
#include "text/text_window.h"

namespace {

constexpr uint32_t kKeyRepeatMs = 125;

// A lead byte takes the byte after it along, so a trail byte is never tested as a lead.
int32_t Characters(const std::string& text) {
  int32_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      ++n;
      ++i;
    }
  }
  return n;
}

struct ChoiceRun {
  EngineState& s;
  const std::vector<std::string>& texts;
  bool menu = false;
  int32_t on_colour = 0, off_colour = 0;
  int32_t column = 0;                // not menu mode: the column every choice starts at
  std::vector<int32_t> first_lines;  // not menu mode: the first line of each choice, then the line after the last
  int32_t widest = 0;                // not menu mode: characters of the widest choice
  int32_t left = 0, right = 0;       // menu mode: the block's x range [left, right)
  int32_t highlighted = -1;
  int32_t count() const { return static_cast<int32_t>(texts.size()); }
};

const MenuWindowStyle& Menu(const EngineState& s) { return s.text.menu_style; }

// The halving is of integers: with a height of 480, rows of 30 and three choices, n / 2 is 1 and
// the tops are 210, 240 and 270.
int32_t MenuTop(const ChoiceRun& r, int32_t j) {
  const int32_t h = r.s.screen.height, n = r.count();
  return h / 2 - (n / 2 - j) * Menu(r.s).advance_y;
}

// Menu mode passes pixel positions negated, the other mode plain text cells. Column and line are
// locals because DrawTextString can change them. An index of -1 draws nothing, so callers pass
// highlighted unchecked.
void DrawChoice(ChoiceRun& r, int32_t j, int32_t colour) {
  if (j < 0 || j >= r.count()) return;
  int32_t column, line;
  if (r.menu) {
    column = -r.left;
    line = -MenuTop(r, j);
  } else {
    column = r.column;
    line = r.first_lines[static_cast<size_t>(j)];
  }
  DrawTextString(r.s, r.texts[static_cast<size_t>(j)], column, line, colour);
}

// The choice whose area holds the point, -1 when none.
int32_t ChoiceAt(const ChoiceRun& r, int32_t px, int32_t py) {
  const EngineState& s = r.s;
  if (r.menu) {
    if (px < r.left || px >= r.right) return -1;
    const int32_t advance = Menu(s).advance_y;
    for (int32_t j = 0; j < r.count(); ++j) {
      const int32_t top = MenuTop(r, j);
      if (py >= top && py < top + advance) return j;
    }
    return -1;
  }
  const TextWindow& w = s.text.window;
  // The left edge is excluded and the right one included: an origin of 10, cells of 20, column 2
  // and a widest choice of 5 accept x from 51 to 150. PointAtChoice adds 1 for this reason.
  if (px <= w.origin_x + r.column * w.advance_x || px > w.origin_x + (r.column + r.widest) * w.advance_x) return -1;
  for (int32_t j = 0; j < r.count(); ++j) {
    const int32_t top = w.origin_y + r.first_lines[static_cast<size_t>(j)] * w.advance_y;
    // Prepare adds one entry after the last choice, which makes j + 1 valid for that choice too.
    const int32_t bottom = w.origin_y + r.first_lines[static_cast<size_t>(j) + 1] * w.advance_y;
    if (py >= top && py < bottom) return j;
  }
  return -1;
}

void PointAtChoice(ChoiceRun& r, int32_t j) {
  const TextWindow& w = r.s.text.window;
  if (r.menu) {
    r.s.platform->SetMousePosition(r.left, MenuTop(r, j));
  } else {
    r.s.platform->SetMousePosition(w.origin_x + r.column * w.advance_x + 1,
                                   w.origin_y + r.first_lines[static_cast<size_t>(j)] * w.advance_y);
  }
}

// The early return keeps the sound from repeating while the mouse moves inside one choice. An
// index of -1 puts the highlight out silently.
void Highlight(ChoiceRun& r, int32_t j) {
  if (j == r.highlighted) return;
  if (j >= 0) PlayChoiceSound(r.s, r.menu ? r.s.choices.menu_sounds.hovered : r.s.choices.sounds.hovered);
  DrawChoice(r, r.highlighted, r.off_colour);
  r.highlighted = j;
  DrawChoice(r, r.highlighted, r.on_colour);
}

void DrawAll(ChoiceRun& r) {
  for (int32_t j = 0; j < r.count(); ++j) DrawChoice(r, j, r.off_colour);
}

void Prepare(ChoiceRun& r) {
  EngineState& s = r.s;
  TextWindow& w = s.text.window;
  const ChoiceState& c = s.choices;
  PlayChoiceSound(s, r.menu ? c.menu_sounds.shown : c.sounds.shown);
  s.waits.skip_mode = 0;
  // Cleared here so that RightClickEndsChoice later sees only a request made during this choice.
  s.subroutines.right_click_pending = 0;
  if (r.menu) {
    r.on_colour = c.menu_on_colour;
    r.off_colour = c.menu_off_colour;
    // The first string drawn in menu mode puts the tinted scene without the window behind it.
    s.text.menu_mode = 1;
    s.text.menu_backdrop_drawn = 0;
    size_t longest = 0;
    for (const std::string& t : r.texts) longest = std::max(longest, t.size());
    // The longest text is counted in bytes, two to a full-width character, so a quarter of bytes
    // times advance is half the width: 10 bytes at 26 give 65, or x 255 to 385 on a 640-pixel
    // screen.
    const int32_t half_width = Menu(s).advance_x * static_cast<int32_t>(longest) / 4;
    r.left = s.screen.width / 2 - half_width;
    r.right = s.screen.width / 2 + half_width;
    DrawAll(r);
    w.window_shown = 1;
  } else {
    r.on_colour = c.on_colour;
    r.off_colour = c.off_colour;
    const bool was_on = w.window_on != 0;
    w.window_shown = 1;
    if (was_on) {
      MarkTextWindow(s);
      DisplayUpdate(s, EffectArgument{1, 0, std::string()});
    } else {
      ShowTextWindow(s);
    }
    r.column = w.cursor_column;
    int32_t line = w.cursor_line;
    for (const std::string& text : r.texts) {
      r.first_lines.push_back(line);
      int32_t column = r.column;
      DrawTextString(s, text, column, line, r.off_colour);
      r.widest = std::max(r.widest, Characters(text));
    }
    r.first_lines.push_back(line);
  }
  // Button releases and characters from before the choices appeared are dropped, or they could
  // pick one at once.
  RemovePendingMessages(s, MessageKind::LButtonUp);
  RemovePendingMessages(s, MessageKind::Char);
  s.input.click = 0;
  s.input.right_click = 0;
  // A posted move at the pointer's present place lets the choice under it light up before the
  // mouse is moved.
  if (!s.buttons.no_pointer_post) {
    PlatformMessage move;
    move.kind = MessageKind::MouseMove;
    s.platform->GetMousePosition(move.x, move.y);
    PostEngineMessage(s, move);
  }
}

// The right click or Escape outside menu mode: the system action the script chose. True when
// the choice must end.
bool RightClickEndsChoice(ChoiceRun& r) {
  EngineState& s = r.s;
  // The highlight goes out before the action runs, and with -1 stored the next mouse move lights a
  // choice afresh.
  DrawChoice(r, r.highlighted, r.off_colour);
  r.highlighted = -1;
  s.subroutines.last_wait = 2;
  SystemAction(s, kRightClickAction);
  // TODO(save): a game loaded by the action ends the choice too.
  if (s.subroutines.right_click_pending || s.run.title_return_request) return true;
  // The action may have covered the choices (the history): they are shown again.
  DrawAll(r);
  s.input.click = 0;
  s.input.right_click = 0;
  return false;
}

}  // namespace

void PlayChoiceSound(EngineState& s, const std::string& name) {
  if (name.empty()) return;
  PlaySystemSound(s, name);
}

ChoiceResult RunChoice(EngineState& s, const std::vector<std::string>& texts, bool menu) {
  if (texts.empty()) FatalErrorf(s, "エラー", "選択肢がありません。");
  ChoiceRun r{s, texts, menu};
  const int32_t previous_menu_mode = s.text.menu_mode;
  Prepare(r);
  ChoiceResult result;
  uint32_t last_arrow = 0;
  bool arrow_used = false;
  bool escape_down = false;
  while (!WaitGivenUp(s)) {
    const bool up = ButtonKeyDown(s, kVkUp), down = ButtonKeyDown(s, kVkDown);
    // The first press acts at once; after that the arrows step at most once in 125 ms.
    if ((up || down) && (!arrow_used || NowMs(s) - last_arrow >= kKeyRepeatMs)) {
      arrow_used = true;
      last_arrow = NowMs(s);
      const int32_t n = r.count();
      // With nothing lit, Up starts from 0 and wraps to the last choice, Down from -1 to the
      // first. Adding n mends the negative remainder: with three choices, -1 % 3 is -1, then 2.
      const int32_t from = r.highlighted < 0 ? (up ? 0 : -1) : r.highlighted;
      PointAtChoice(r, ((from + (up ? -1 : 1)) % n + n) % n);
    }
    const bool pumped = PumpMessageOrSleep(s) != 0;
    if (pumped && s.app.last_message == MessageKind::MouseMove) Highlight(r, ChoiceAt(r, s.app.mouse_x, s.app.mouse_y));
    if (s.input.click) {
      s.input.click = 0;
      if (r.highlighted >= 0) {
        PlayChoiceSound(s, menu ? s.choices.menu_sounds.clicked : s.choices.sounds.clicked);
        DrawChoice(r, r.highlighted, r.off_colour);
        result.index = r.highlighted;
        break;
      }
    }
    if (!menu && pumped && s.app.last_message == MessageKind::MouseWheel && s.app.last_wheel_delta > 0) {
      s.app.last_wheel_delta = 0;
      s.subroutines.last_wait = 2;
      OpenHistoryView(s);
      DrawAll(r);
      r.highlighted = -1;
    }
    bool cancel = false;
    if (s.input.right_click) {
      s.input.right_click = 0;
      cancel = true;
    }
    // Escape counts on release: while it is held, only escape_down is set.
    if (ButtonKeyDown(s, kVkEscape)) {
      escape_down = true;
    } else if (escape_down) {
      escape_down = false;
      cancel = true;
    }
    if (cancel) {
      if (menu) {
        PlayChoiceSound(s, s.choices.menu_sounds.cancelled);
        DrawChoice(r, r.highlighted, r.off_colour);
        break;
      }
      if (RightClickEndsChoice(r)) {
        result.ended_by_action = true;
        break;
      }
    }
    if (!menu) RunAnimationTick(s);
  }
  // A wait given up wins even over a choice clicked in the same pass.
  if (WaitGivenUp(s)) result.index = -1;
  s.text.menu_mode = previous_menu_mode;
  return result;
}
