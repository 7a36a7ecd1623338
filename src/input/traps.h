#pragma once
// The trap check the interpreter runs before every statement, and what other waits need to know
// of the traps.
#include "app/engine_state.h"

// Fires the timer trap or the click trap when its moment has come: an armed trap jumps to its
// label (a plain jump) and is used up; a stopped one remembers that it fired.
void ServiceTrapsNow(EngineState& s);

inline void ServiceTraps(EngineState& s) {
  if (!s.traps.click_label.empty() || (s.traps.timer_on && !s.traps.timer_label.empty())) ServiceTrapsNow(s);
}

// A click trap is set (and not displaced by the timer trap): a click that ends an effect stays
// pending for it.
inline bool ClickTrapSet(const EngineState& s) { return !s.traps.click_label.empty() && !s.traps.timer_on; }
