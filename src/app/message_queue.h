#pragma once
#include <cstdint>
#include <deque>

#include "platform/backend.h"

// The engine's message queue, fed from the back end's events and from posted messages.
struct MessageQueue {
  std::deque<PlatformMessage> pending;
  bool timer_on = false;
  uint32_t timer_period_ms = 30;
  uint32_t timer_next_due = 0;
  bool timer_pending = false;  // a Timer message is queued (timers coalesce)
};
