/*
 * Resolves the character delay and resets the wait settings on two levels. The cycle reset
 * restores the define-block settings and then runs the execution reset, which covers the state
 * every game start clears.
 */
#include "text/wait_modes.h"

#include "app/engine_state.h"
#include "text/wait_cursor.h"

int32_t EffectiveTextSpeed(const EngineState& s) {
  const WaitModes& w = s.waits;
  if (w.text_speed != -1) return w.text_speed;
  int32_t index = w.menu_speed_index;
  // An index outside the table counts as normal: with {40, 10, 0}, index 7 gives 10.
  if (index < 0 || index > 2) index = 1;
  return w.menu_speed_table[index];
}

void ResetWaitModesForCycle(EngineState& s) {
  WaitModes& w = s.waits;
  // Takes the values from the member initialisers, so defaults are changed there.
  const WaitModes defaults;
  w.text_speed_dialog_min = defaults.text_speed_dialog_min;
  w.text_speed_dialog_max = defaults.text_speed_dialog_max;
  w.automode_time = defaults.automode_time;
  w.automode_dialog_min = defaults.automode_dialog_min;
  w.automode_dialog_max = defaults.automode_dialog_max;
  w.skip_key_needs_alt = 0;
  w.read_skip_only = 0;
  w.effect_skip = defaults.effect_skip;
  ResetWaitCursorsForCycle(s);
  ResetWaitModesForExecution(s);
}

void ResetWaitModesForExecution(EngineState& s) {
  WaitModes& w = s.waits;
  w.text_speed = 20;
  w.skip_mode = 0;
  w.auto_mode = 0;
  w.auto_click = 0;
  w.auto_click_time = 0;
  w.timer_base = 0;
}
