/*
 * Feeds one queue from back-end events, the housekeeping timer and posted messages, and takes
 * messages from its front one at a time. PumpMessage turns Alt+Enter into a menu command, queues
 * the character a key types, and hands the message to WindowProcedure. Loops that call TakeMessage
 * directly get neither of those translations. TakeMessage and SleepMs also run the termination and
 * time-limit checks, so a wait built on them can end by an EngineExit exception instead of
 * returning.
 */
#include "app/message_pump.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_model.h"
#include "app/termination.h"
#include "app/screenshots.h"
#include "app/window_proc.h"
#include "gfx/present_pacing.h"
#include "platform/headless_backend.h"

namespace {

void CheckTimeLimit(EngineState& s) {
  // A negative limit means none. With a limit of 1000, an elapsed time of 1000 goes on and 1001
  // ends the run; RunEngineWithState catches the exception and still writes its final output.
  if (s.options.max_time_ms >= 0 && s.platform->IsHeadless() && HeadlessElapsedMs(*s.platform) > s.options.max_time_ms)
    throw EngineExit{kExitTimeLimit};
}

// The accelerator table: Alt+Enter is the full-screen toggle.
bool TranslateAccelerator(PlatformMessage& m) {
  if (m.kind == MessageKind::KeyDown && m.key == kVkReturn && (m.lparam & kKeyAltContext) != 0) {
    // Replaces the key press in place, so the window procedure sees only the command and no
    // character is typed.
    m = PlatformMessage{};
    m.kind = MessageKind::MenuCommand;
    m.id = kMenuToggleFullScreen;
    return true;
  }
  return false;
}

}  // namespace

int32_t TypedCharacter(int32_t vk, bool shift, bool ctrl_or_alt) {
  if (ctrl_or_alt) return 0;
  // Letter keys arrive as upper-case codes, so without Shift 'A' (65) becomes 'a' (97).
  if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk + ('a' - 'A');
  if (vk >= '0' && vk <= '9') return shift ? 0 : vk;
  switch (vk) {
    case kVkSpace: return ' ';
    case kVkReturn: return '\r';
    case kVkEscape: return 0x1B;
    case kVkTab: return '\t';
    case kVkBack: return '\b';
    default: return 0;
  }
}

void FillMessageQueue(EngineState& s) {
  PlatformMessage m;
  while (s.platform->PollEvent(m)) s.messages.pending.push_back(m);
  MessageQueue& q = s.messages;
  if (q.timer_on && !q.timer_pending) {
    uint32_t now = s.platform->NowMs();
    // The signed difference survives the clock's wrap: due at 0xFFFFFFF0 and now at 0x10 gives 32,
    // which counts as due.
    if (static_cast<int32_t>(now - q.timer_next_due) >= 0) {
      PlatformMessage t;
      t.kind = MessageKind::Timer;
      q.pending.push_back(t);
      q.timer_pending = true;
      // Counted from now, so missed ticks are not made up: due at 100 but seen at 250 gives one
      // message, and the next is due at 280.
      q.timer_next_due = now + q.timer_period_ms;
    }
  }
}

bool TakeMessage(EngineState& s, PlatformMessage& out) {
  CheckTermination(s);
  CheckTimeLimit(s);
  FillMessageQueue(s);
  if (s.messages.pending.empty()) return false;
  out = s.messages.pending.front();
  s.messages.pending.pop_front();
  // Lets FillMessageQueue queue the next tick; while the flag is set it adds none.
  if (out.kind == MessageKind::Timer) s.messages.timer_pending = false;
  return true;
}

int32_t PumpMessage(EngineState& s) {
  PresentWindowIfDueAtPump(s);
  PlatformMessage m;
  if (!TakeMessage(s, m)) {
    s.platform->IdleTick();
    TakeDueScreenshots(s);
    return 0;
  }
  if (TranslateAccelerator(m)) {
    // Alt was held for the accelerator, so releasing it later must not open the menu bar, even
    // when the window missed the Enter key's release (a full-screen switch can take the focus
    // for a moment).
    s.app.alt_alone = 0;
  } else if (m.kind == MessageKind::KeyDown) {
    const bool ctrl_or_alt = s.platform->IsKeyDown(kVkControl) || (m.lparam & kKeyAltContext) != 0;
    if (int32_t c = TypedCharacter(m.key, s.platform->IsKeyDown(kVkShift), ctrl_or_alt)) {
      PlatformMessage typed;
      typed.kind = MessageKind::Char;
      typed.key = c;
      // Goes to the front so that the character directly follows its key press, ahead of input
      // already waiting. The key press itself is dispatched first, below.
      s.messages.pending.push_front(typed);
    }
  }
  WindowProcedure(s, m);
  return 1;
}

int32_t PumpMessageOrSleep(EngineState& s) {
  if (PumpMessage(s)) return 1;
  SleepMs(s, 5);
  return 0;
}

int32_t SleepThenPumpMessage(EngineState& s) {
  SleepMs(s, 2);
  return PumpMessage(s);
}

uint32_t NowMs(EngineState& s) { return s.platform->NowMs(); }

void SleepMs(EngineState& s, uint32_t ms) {
  // Long sleeps go in steps so that a termination signal is answered within a few milliseconds.
  constexpr uint32_t kStep = 20;
  // A sleep of 500 takes 24 steps here and leaves 20 for the call after the loop, so the checks
  // run after every step.
  while (ms > kStep) {
    s.platform->SleepMs(kStep);
    ms -= kStep;
    CheckTermination(s);
    TakeDueScreenshots(s);
    CheckTimeLimit(s);
  }
  s.platform->SleepMs(ms);
  CheckTermination(s);
  TakeDueScreenshots(s);
  CheckTimeLimit(s);
}

void PostEngineMessage(EngineState& s, const PlatformMessage& message) { s.messages.pending.push_back(message); }

void PostMenuCommand(EngineState& s, int32_t id) {
  PlatformMessage m;
  m.kind = MessageKind::MenuCommand;
  m.id = id;
  PostEngineMessage(s, m);
}

void RemovePendingMessages(EngineState& s, MessageKind kind) {
  // Brings in events the back end still holds, so that they are removed as well.
  FillMessageQueue(s);
  auto& q = s.messages.pending;
  for (auto it = q.begin(); it != q.end();) {
    if (it->kind == kind) {
      // Without this the flag would outlive its message and no further tick would be queued.
      if (kind == MessageKind::Timer) s.messages.timer_pending = false;
      it = q.erase(it);
    } else {
      ++it;
    }
  }
}

void SetHousekeepingTimer(EngineState& s, bool on) {
  s.messages.timer_on = on;
  // Starting an already running timer also restarts its period from now.
  s.messages.timer_next_due = s.platform->NowMs() + s.messages.timer_period_ms;
  if (!on) RemovePendingMessages(s, MessageKind::Timer);
}
