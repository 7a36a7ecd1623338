#include "text/text_waits.h"

#include "app/engine_state.h"
#include "app/message_pump.h"
#include "gfx/window_image.h"
#include "save/system_action.h"
#include "text/animation_tick.h"
#include "text/history_view.h"
#include "text/name_log_file.h"
#include "text/wait_cursor.h"
#include "sound/music_player.h"
#include "sound/sound_channels.h"

namespace {

// A right click (or Escape) in a click or page wait: once Escape is up, the system action the
// script chose. True when the wait must end there.
bool RightClickEndsWait(EngineState& s) {
  while (s.platform->IsKeyDown(kVkEscape) && !WaitGivenUp(s)) PumpMessageOrSleep(s);
  s.input.right_click = 0;
  // TODO(save): with the right-click subroutine as the action, the cursor background goes back
  // and the wait kind becomes 0 before the routine is called.
  SystemAction(s, kRightClickAction);
  // TODO(save): a game loaded by the action ends the wait too.
  return s.subroutines.right_click_pending != 0 || s.run.title_return_request != 0;
}

// A wheel movement away from the player opens the history. The message is used up here: with
// no pages the view returns at once, and the same message must not open it again at every poll.
void WheelOpensHistory(EngineState& s) {
  if (s.app.last_message != MessageKind::MouseWheel || s.app.last_wheel_delta <= 0) return;
  s.app.last_wheel_delta = 0;
  OpenHistoryView(s);
}

void PlayWaitEndSound(EngineState& s, int32_t kind) {
  const std::string& sound = kind == 1 ? s.wait_cursor.click_sound : s.wait_cursor.page_sound;
  if (kind == 0 || sound.empty() || s.waits.skip_mode) return;
  PlaySystemSound(s, sound);
}

}  // namespace

bool WaitGivenUp(const EngineState& s) {
  return s.run.restart_request != 0 || s.run.title_return_request != 0 || s.run.quitting != 0;
}

bool IsSkipKeyDown(EngineState& s) {
  if (!s.platform->IsForeground() || !s.platform->IsKeyDown(kVkControl)) return false;
  return !s.waits.skip_key_needs_alt || s.platform->IsKeyDown(kVkMenu);
}

bool SkipActive(EngineState& s) { return s.waits.skip_mode != 0 || IsSkipKeyDown(s); }

bool AutoModeWaitOver(EngineState& s, uint32_t start_ms) {
  // The automode time counts from the end of the voice.
  if (VoicePlaying(s)) return false;
  const int64_t waited = static_cast<uint32_t>(NowMs(s) - start_ms);
  const int64_t time = s.waits.automode_time;
  const int64_t needed = time >= 0 ? time : int64_t{s.display.text_length} * -time;
  return waited >= needed;
}

TextWaitResult RunClickWait(EngineState& s, int32_t kind, int32_t x, int32_t y) {
  DisplayTextState& d = s.display;
  const WaitModes& w = s.waits;
  s.subroutines.right_click_pending = 0;
  RemovePendingMessages(s, MessageKind::LButtonUp);
  RemovePendingMessages(s, MessageKind::Char);
  s.input.click = 0;
  s.input.right_click = 0;
  if (!w.auto_click && SkipActive(s)) return TextWaitResult::Continue;
  d.wait_kind = kind;
  d.wait_x = x;
  d.wait_y = y;
  if (kind != 0) BeginCursorWait(s, kind, x, y);

  const uint32_t start = NowMs(s);
  bool globals_written = false;
  bool ended_by_action = false;
  while (!WaitGivenUp(s)) {
    const int64_t waited = static_cast<uint32_t>(NowMs(s) - start);
    if (!globals_written && waited >= 1000) {
      globals_written = true;
      // TODO(save): the global variables and the read flags are written here, once a wait, so
      // that a player who stops reading loses nothing; the name logs come after them.
      StoreNameLogs(s);
    }
    if (w.auto_mode && AutoModeWaitOver(s, start)) break;
    if (w.auto_click && waited >= w.auto_click_time) break;
    PumpMessageOrSleep(s);
    if (!w.auto_click) {
      if (s.input.click || IsSkipKeyDown(s)) {
        s.input.click = 0;
        break;
      }
      if (w.skip_mode) break;
      if (kind != 0) {
        if ((s.input.right_click || s.platform->IsKeyDown(kVkEscape)) && RightClickEndsWait(s)) {
          ended_by_action = true;
          break;
        }
        WheelOpensHistory(s);
      }
    }
    RunAnimationTick(s);
    if (kind != 0) AnimateWaitCursor(s, kind, NowMs(s));
  }

  const bool given_up = WaitGivenUp(s) || ended_by_action;
  // What the player asked for (the cursor gone, the page cleared, the next text) goes out as one
  // frame at the next pump.
  HoldPresentsUntilNextPump(s);
  if (!given_up) PlayWaitEndSound(s, kind);
  if (kind != 0) EndCursorWait(s);
  d.wait_kind = 0;
  return given_up ? TextWaitResult::EndText : TextWaitResult::Continue;
}

void RunClickCommandWait(EngineState& s) {
  // TODO(save): the right-click action is "nothing" while this wait runs.
  RunClickWait(s, 0, 0, 0);
  s.input.click = 0;
  s.input.right_click = 0;
  // TODO(save): the game-loaded flag is cleared here.
}

bool RunCharacterDelay(EngineState& s, uint32_t start_ms, int32_t delay_ms) {
  while (static_cast<int32_t>(NowMs(s) - start_ms) < delay_ms) {
    if (WaitGivenUp(s)) return false;
    if (PumpMessageOrSleep(s)) {
      // The click is used up here: it shows the rest of the text and ends no later wait.
      if (s.input.click || s.platform->IsKeyDown(kVkControl) || s.platform->IsKeyDown(kVkReturn)) {
        s.input.click = 0;
        return true;
      }
    } else {
      RunAnimationTick(s);
    }
  }
  return false;
}

void RunTimedWait(EngineState& s, int32_t ms, bool skippable) {
  RemovePendingMessages(s, MessageKind::LButtonUp);
  RemovePendingMessages(s, MessageKind::Char);
  const uint32_t end = NowMs(s) + static_cast<uint32_t>(ms);
  bool enter_seen = false;
  while (static_cast<int32_t>(NowMs(s) - end) < 0) {
    if (WaitGivenUp(s)) return;
    if (SleepThenPumpMessage(s)) {
      if (skippable && (s.app.last_message == MessageKind::LButtonUp || IsSkipKeyDown(s))) return;
      if (s.platform->IsKeyDown(kVkReturn)) {
        enter_seen = true;
      } else if (enter_seen) {
        return;
      }
    }
    if (skippable && s.waits.skip_mode) return;
    RunAnimationTick(s);
  }
}
