#include "app/message_pump.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/screenshots.h"
#include "app/window_proc.h"
#include "gfx/present_pacing.h"
#include "platform/headless_backend.h"

namespace {

// Moves every due back-end event and the timer into the queue.
void FillQueue(EngineState& s) {
  PlatformMessage m;
  while (s.platform->PollEvent(m)) s.messages.pending.push_back(m);
  MessageQueue& q = s.messages;
  if (q.timer_on && !q.timer_pending) {
    uint32_t now = s.platform->NowMs();
    if (static_cast<int32_t>(now - q.timer_next_due) >= 0) {
      PlatformMessage t;
      t.kind = MessageKind::Timer;
      q.pending.push_back(t);
      q.timer_pending = true;
      q.timer_next_due = now + q.timer_period_ms;
    }
  }
}

void CheckTimeLimit(EngineState& s) {
  if (s.options.max_time_ms >= 0 && s.platform->IsHeadless() && HeadlessElapsedMs(*s.platform) > s.options.max_time_ms)
    throw EngineExit{kExitTimeLimit};
}

}  // namespace

int32_t PumpMessage(EngineState& s) {
  CheckTimeLimit(s);
  PresentWindowIfDue(s);
  FillQueue(s);
  if (s.messages.pending.empty()) {
    s.platform->IdleTick();
    TakeDueScreenshots(s);
    return 0;
  }
  PlatformMessage m = s.messages.pending.front();
  s.messages.pending.pop_front();
  if (m.kind == MessageKind::Timer) s.messages.timer_pending = false;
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
  s.platform->SleepMs(ms);
  TakeDueScreenshots(s);
  CheckTimeLimit(s);
}

void PostEngineMessage(EngineState& s, const PlatformMessage& message) { s.messages.pending.push_back(message); }

void RemovePendingMessages(EngineState& s, MessageKind kind) {
  auto& q = s.messages.pending;
  for (auto it = q.begin(); it != q.end();) {
    if (it->kind == kind) {
      if (kind == MessageKind::Timer) s.messages.timer_pending = false;
      it = q.erase(it);
    } else {
      ++it;
    }
  }
}

void SetHousekeepingTimer(EngineState& s, bool on) {
  s.messages.timer_on = on;
  s.messages.timer_next_due = s.platform->NowMs() + s.messages.timer_period_ms;
  if (!on) RemovePendingMessages(s, MessageKind::Timer);
}
