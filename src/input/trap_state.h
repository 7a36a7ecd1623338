#pragma once
// The traps' part of EngineState: the click trap (trap, lr_trap, r_trap, trap2, lr_trap2) and
// the timer trap (timertrap). The two exclude each other: arming one switches the other off.
#include <cstdint>
#include <string>

enum : int32_t { kTrapArmed = 0, kTrapStopped = 1, kTrapStoppedAndFired = 2 };

struct TrapState {
  std::string click_label;    // empty: no click trap
  bool click_also_right = false;  // lr_trap, lr_trap2: a right click fires it too
  bool click_right_only = false;  // r_trap
  bool click_also_skip = false;   // trap2, lr_trap2: skip mode fires it too
  int32_t click_state = kTrapArmed;

  int32_t timer_on = 0;       // the timer trap is the active kind
  std::string timer_label;
  int32_t timer_state = kTrapArmed;
  uint32_t timer_due_ms = 0;

  // The click trap looks for a left-button release still in the message queue; the back end is
  // asked for new events at most once a clock tick, not at every statement.
  uint32_t last_queue_fill_ms = 0;
};

struct EngineState;
void ResetTrapsForCycle(EngineState& s);
void ResetTrapsForExecution(EngineState& s);
