/*
 * Resets display text at two depths: a cycle restores every default, while an execution clears
 * only what running texts left and keeps the script's settings.
 */
#include "text/display_state.h"

#include "app/engine_state.h"

void ResetDisplayTextForCycle(EngineState& s) {
  s.display = DisplayTextState{};
  s.textgosub = TextgosubState{};
}

void ResetDisplayTextForExecution(EngineState& s) {
  DisplayTextState& d = s.display;
  d.skip_to_page_end = 0;
  d.wait_kind = 0;
  d.text_length = 0;
  d.deferred_new_page = 0;
  d.restart_interpreter = 0;
  d.text_buttons.clear();
  d.next_text_button_number = d.first_text_button_number;
  TextgosubState& g = s.textgosub;
  g.wait_pending = 0;
  g.pending_wait_kind = 0;
  g.newline_after_wait = 0;
  g.in_textgosub = 0;
  g.textgosub_depth = 0;
  // Offset 0 is a valid line start, so -1 stands for none.
  g.pre_ran_for = -1;
}
