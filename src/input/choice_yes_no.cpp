/*
 * Draws a question with two fixed answers in the middle of the screen and runs its own message
 * loop until one is taken or the box is cancelled. The answers' positions are computed once and
 * shared by drawing and hit testing. Arrow keys only move the pointer; the highlight follows from
 * MouseMove messages, and a click takes the highlighted answer.
 */
#include "input/choice_yes_no.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "gfx/display_update.h"
#include "input/button_wait.h"
#include "input/choice_menu.h"
#include "text/text_waits.h"
#include "text/text_window.h"

namespace {

constexpr uint32_t kKeyRepeatMs = 125;

// The index into x doubles as the answer returned, so the two must keep the same numbering.
struct YesNoBox {
  EngineState& s;
  int32_t x[2] = {0, 0};  // [0] no, [1] yes
  int32_t y = 0;
  int32_t highlighted = -1;  // 1 yes, 0 no
};

const std::string& ChoiceText(int32_t choice) { return Sjis(choice == 1 ? "はい　" : "いいえ"); }

void DrawChoice(YesNoBox& b, int32_t choice, bool on) {
  if (choice < 0) return;
  const ChoiceState& c = b.s.choices;
  int32_t column = -b.x[choice], line = -b.y;
  DrawTextString(b.s, ChoiceText(choice), column, line, on ? c.menu_on_colour : c.menu_off_colour);
}

// Both answers are three full-width characters, the yes padded with a full-width space, so one
// width of three cells fits either. The gap between them gives -1.
int32_t ChoiceAt(const YesNoBox& b, int32_t px, int32_t py) {
  const MenuWindowStyle& m = b.s.text.menu_style;
  if (py < b.y || py >= b.y + m.advance_y) return -1;
  for (int32_t choice = 0; choice < 2; ++choice)
    if (px >= b.x[choice] && px < b.x[choice] + 3 * m.advance_x) return choice;
  return -1;
}

void Highlight(YesNoBox& b, int32_t choice) {
  if (choice == b.highlighted) return;
  if (choice >= 0) PlayChoiceSound(b.s, b.s.choices.menu_sounds.hovered);
  DrawChoice(b, b.highlighted, false);
  b.highlighted = choice;
  DrawChoice(b, b.highlighted, true);
}

}  // namespace

int32_t RunYesNoBox(EngineState& s, const std::string& question) {
  TextWindow& w = s.text.window;
  const MenuWindowStyle& m = s.text.menu_style;
  const int32_t width = s.screen.width, height = s.screen.height;
  s.waits.skip_mode = 0;
  if (!s.text.menu_mode) {
    MarkTextWindow(s);
    DisplayUpdate(s, EffectArgument{1, 0, std::string()});
  }
  w.window_shown = 1;
  w.window_on = 1;

  // A quarter of bytes times advance is half the question's width: 20 bytes at 26 on a 640-pixel
  // screen give 130, hence -190. The lower limit of 1 keeps the negated pixel position below zero
  // for a question wider than the screen.
  int32_t column = -std::max(1, width / 2 - static_cast<int32_t>(question.size()) * m.advance_x / 4);
  int32_t line = -(height / 2 - m.advance_y);
  DrawTextString(s, question, column, line, (w.red << 16) | (w.green << 8) | w.blue);
  PlayChoiceSound(s, s.choices.menu_sounds.shown);
  YesNoBox b{s};
  // With a width of 640 and cells of 26, yes covers x 216 to 293 and no 372 to 449.
  b.x[1] = width / 2 - 4 * m.advance_x;
  b.x[0] = width / 2 + 2 * m.advance_x;
  b.y = height / 2 + m.advance_y;
  DrawChoice(b, 1, false);
  DrawChoice(b, 0, false);

  // Clicks from before the box appeared must not answer it.
  s.input.click = 0;
  s.input.right_click = 0;
  uint32_t last_arrow = 0;
  bool arrow_used = false;
  bool escape_down = false;
  while (!WaitGivenUp(s)) {
    const bool towards_yes = ButtonKeyDown(s, kVkLeft) || ButtonKeyDown(s, kVkUp);
    const bool towards_no = ButtonKeyDown(s, kVkRight) || ButtonKeyDown(s, kVkDown);
    if ((towards_yes || towards_no) && (!arrow_used || NowMs(s) - last_arrow >= kKeyRepeatMs)) {
      arrow_used = true;
      last_arrow = NowMs(s);
      // Once an answer is lit, an arrow in either direction goes to the other one.
      const int32_t target = b.highlighted < 0 ? (towards_yes ? 1 : 0) : 1 - b.highlighted;
      s.platform->SetMousePosition(b.x[target] + 1, b.y + 1);
    }
    const bool pumped = PumpMessageOrSleep(s) != 0;
    if (pumped && s.app.last_message == MessageKind::MouseMove) Highlight(b, ChoiceAt(b, s.app.mouse_x, s.app.mouse_y));
    // A left-button release, or Enter, with a choice highlighted; with none they do nothing.
    if (s.input.click) {
      s.input.click = 0;
      if (b.highlighted >= 0) {
        const MenuSounds& sounds = s.choices.menu_sounds;
        PlayChoiceSound(s, b.highlighted == 1 ? sounds.yes : sounds.no);
        DrawChoice(b, b.highlighted, false);
        return b.highlighted;
      }
    }
    bool cancel = false;
    if (s.input.right_click) {
      s.input.right_click = 0;
      cancel = true;
    }
    // While held, Escape only sets the flag; its release cancels.
    if (ButtonKeyDown(s, kVkEscape)) {
      escape_down = true;
    } else if (escape_down) {
      cancel = true;
    }
    if (cancel) {
      if (!s.choices.menu_sounds.cancelled.empty()) {
        PlayChoiceSound(s, s.choices.menu_sounds.cancelled);
        DrawChoice(b, b.highlighted, false);
      }
      return -1;
    }
  }
  return -1;
}
