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
  WaitModes& w = s.waits;
  RemovePendingMessages(s, MessageKind::LButtonUp);
  RemovePendingMessages(s, MessageKind::Char);
  s.input.click = 0;
  s.input.right_click = 0;
  if (!w.auto_click && SkipActive(s)) return TextWaitResult::Continue;
  d.wait_kind = kind;
  d.wait_x = x;
  d.wait_y = y;
  // TODO(waits): the animated wait cursor at (x, y) plus its offset, the right-click action, the
  // wheel's history view, the click and page sounds and the animation tick.
  const uint32_t start = NowMs(s);
  while (!Restarting(s)) {
    const uint32_t waited = NowMs(s) - start;
    if (w.auto_mode) {
      // TODO(sound): auto mode also waits for the voice to end.
      const int64_t needed = w.automode_time >= 0 ? w.automode_time
                                                  : int64_t{d.text_length} * -int64_t{w.automode_time};
      if (waited >= needed) break;
    }
    if (w.auto_click && waited >= static_cast<uint32_t>(w.auto_click_time)) break;
    PumpMessageOrSleep(s);
    if (!w.auto_click) {
      if (s.input.click || SkipActive(s)) {
        s.input.click = 0;
        break;
      }
    }
  }
  d.wait_kind = 0;
  return Restarting(s) ? TextWaitResult::EndText : TextWaitResult::Continue;
}

bool RunCharacterDelay(EngineState& s, uint32_t start_ms, int32_t delay_ms) {
  while (static_cast<int32_t>(NowMs(s) - start_ms) < delay_ms) {
    if (Restarting(s)) return false;
    if (PumpMessageOrSleep(s)) {
      if (s.input.click || s.platform->IsKeyDown(kVkControl) || s.platform->IsKeyDown(kVkReturn)) return true;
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
