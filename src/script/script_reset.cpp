/*
 * Puts script state back to its defaults in separate steps: definitions and dispatch, execution
 * state, then the variables on either side of global_boundary. The cycle reset leaves variable
 * values alone; clearing them takes the last two functions.
 */
#include "script/script_reset.h"

#include "app/engine_state.h"
#include "app/message_pump.h"
#include "script/csv_file.h"

void ResetScriptForCycle(EngineState& s) {
  // Kept items depend on the aliases, labels and user commands cleared here.
  ClearStatementCache(s.script.cache);
  s.labels.entries.clear();
  s.labels.by_name.clear();
  Variables& v = s.vars;
  v.arrays.clear();
  v.array_by_number.clear();
  v.num_aliases.clear();
  v.num_alias_by_name.clear();
  v.str_aliases.clear();
  v.str_alias_by_name.clear();
  for (int32_t i = 0; i < kVariableCount; ++i) v.limit_lower[i] = v.limit_upper[i] = -1;
  v.limited.clear();
  s.dispatch = DispatchState{};
  s.calls.depth = 0;
  s.diagnostics.debug_log = 0;
  CloseCsvFile(s);
  s.random.state = NowMs(s);
}

void ResetScriptForExecution(EngineState& s) {
  CloseCsvFile(s);
  s.calls.depth = 0;
  s.subroutines = SubroutineState{};
  // The other dispatch fields keep their values here, while ResetScriptForCycle replaces the whole
  // struct.
  s.dispatch.saving_on = 0;
}

void ClearLocalVariables(EngineState& s) {
  Variables& v = s.vars;
  // With global_boundary at 200, numbers 0 to 199 are cleared here and 200 upward in
  // ClearGlobalVariables; at 0 this loop clears nothing.
  for (int32_t i = 0; i < v.global_boundary && i < kVariableStorage; ++i) {
    v.num[i] = 0;
    v.str[i].clear();
  }
}

void ClearGlobalVariables(EngineState& s) {
  Variables& v = s.vars;
  for (int32_t i = v.global_boundary; i < kVariableCount; ++i) {
    v.num[i] = 0;
    v.str[i].clear();
  }
}
