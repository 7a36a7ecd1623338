/*
 * Turns a pending termination signal into a program end, unless the end-of-program steps have
 * already begun.
 */
#include "app/termination.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/termination_signals.h"

void CheckTermination(EngineState& s) {
  int32_t signal_number = PendingTerminationSignal();
  if (signal_number == 0 || s.run.program_ended) return;
  EndProgram(s, 128 + signal_number);
}
