/*
 * Tests the active trap's condition and turns it into a jump or, for a stopped trap, into a
 * remembered firing. The timer trap goes first, and the click trap is looked at only when no timer
 * trap is set. An empty label marks a trap as spent, so the label is moved to a local and cleared
 * before JumpToLabel.
 */
#include "input/traps.h"

#include "app/message_pump.h"
#include "script/labels.h"

namespace {

// Takes the first left-button release out of the message queue, if one is waiting.
bool TakePendingLeftRelease(EngineState& s) {
  const uint32_t now = NowMs(s);
  if (now != s.traps.last_queue_fill_ms) {
    s.traps.last_queue_fill_ms = now;
    FillMessageQueue(s);
  }
  auto& q = s.messages.pending;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (it->kind == MessageKind::LButtonUp) {
      q.erase(it);
      return true;
    }
  }
  return false;
}

void ServiceTimerTrap(EngineState& s) {
  TrapState& t = s.traps;
  // A signed difference, so that the trap still fires across a wrap of the 32-bit clock.
  if (static_cast<int32_t>(NowMs(s) - t.timer_due_ms) < 0) return;
  // Already remembered; the state stays until a trap command changes it.
  if (t.timer_state == kTrapStoppedAndFired) return;
  if (t.timer_state == kTrapStopped) {
    t.timer_state = kTrapStoppedAndFired;
    return;
  }
  const std::string label = std::move(t.timer_label);
  t.timer_label.clear();
  JumpToLabel(s, label);
}

bool ClickTrapFires(EngineState& s) {
  const TrapState& t = s.traps;
  InputFlags& in = s.input;
  // A right-only trap skips this block, so left releases stay queued and skip mode has no effect
  // on it.
  if (!t.click_right_only) {
    if (TakePendingLeftRelease(s)) return true;
    if (!t.click_also_skip && in.click) return true;
    if (t.click_also_skip && (s.waits.skip_mode || in.click)) return true;
  }
  return (t.click_also_right || t.click_right_only) && in.right_click;
}

void ServiceClickTrap(EngineState& s) {
  TrapState& t = s.traps;
  // This test comes before the state checks, so a queued left release can be taken even while the
  // trap is stopped.
  if (!ClickTrapFires(s)) return;
  if (t.click_state == kTrapStoppedAndFired) return;
  // The click is used up here, also for a stopped trap, so the same flags cannot fire it again at
  // the next check.
  s.input.click = 0;
  s.input.right_click = 0;
  if (t.click_state == kTrapStopped) {
    t.click_state = kTrapStoppedAndFired;
    return;
  }
  const std::string label = std::move(t.click_label);
  t.click_label.clear();
  JumpToLabel(s, label);
}

}  // namespace

void ServiceTrapsNow(EngineState& s) {
  if (s.traps.timer_on && !s.traps.timer_label.empty()) {
    ServiceTimerTrap(s);
  } else if (!s.traps.click_label.empty()) {
    ServiceClickTrap(s);
  }
}

void ResetTrapsForCycle(EngineState& s) { s.traps = TrapState{}; }

void ResetTrapsForExecution(EngineState& s) { s.traps = TrapState{}; }
