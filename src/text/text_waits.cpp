#include "text/text_waits.h"

#include "app/engine_state.h"
#include "app/message_pump.h"

namespace {

bool Restarting(const EngineState& s) { return s.run.restart_request || s.run.title_return_request || s.run.quitting; }

}  // namespace

bool SkipActive(EngineState& s) {
  if (s.waits.skip_mode) return true;
  const bool ctrl = s.platform->IsKeyDown(kVkControl);
  return ctrl && (!s.waits.skip_key_needs_alt || s.platform->IsKeyDown(kVkMenu));
}

TextWaitResult RunClickWait(EngineState& s, int32_t kind, int32_t x, int32_t y) {
  DisplayTextState& d = s.display;
  d.wait_kind = kind;
  d.wait_x = x;
  d.wait_y = y;
  // TODO(waits): the click and page waits themselves (clearing the click flags, the animated
  // cursor at (x, y) plus its offset, auto click and auto mode, skip, the right-click action,
  // the wheel's history view, the click and page sounds). Until then a wait ends at once.
  d.wait_kind = 0;
  return Restarting(s) ? TextWaitResult::EndText : TextWaitResult::Continue;
}

bool RunCharacterDelay(EngineState& s, uint32_t start_ms, int32_t delay_ms) {
  while (static_cast<int32_t>(NowMs(s) - start_ms) < delay_ms) {
    if (Restarting(s)) return false;
    if (PumpMessageOrSleep(s)) {
      // The click is used up here: it shows the rest of the text and ends no later wait.
      if (s.input.click || s.platform->IsKeyDown(kVkControl) || s.platform->IsKeyDown(kVkReturn)) {
        s.input.click = 0;
        return true;
      }
    } else {
      // TODO(waits): the animation tick runs here between messages.
    }
  }
  return false;
}

void RunTimedWait(EngineState& s, int32_t ms, bool skippable) {
  RemovePendingMessages(s, MessageKind::LButtonUp);
  const uint32_t end = NowMs(s) + static_cast<uint32_t>(ms);
  bool enter_seen = false;
  while (static_cast<int32_t>(NowMs(s) - end) < 0) {
    if (Restarting(s)) return;
    const int32_t clicked_before = s.input.click;
    s.input.click = 0;
    const bool got = SleepThenPumpMessage(s) != 0;
    const bool clicked = s.input.click != 0;
    s.input.click = clicked_before | s.input.click;
    if (got) {
      if (skippable && (clicked || SkipActive(s))) return;
      if (s.platform->IsKeyDown(kVkReturn)) enter_seen = true;
      else if (enter_seen) return;
    }
    if (skippable && s.waits.skip_mode) return;
    // TODO(waits): the animation tick runs here.
  }
}
