/*
 * Puts script state back to its defaults at two depths. The cycle reset drops what the script has
 * defined, such as labels, aliases, arrays and limits. The execution reset touches only the call
 * depth, subroutine state, saving flag and open CSV file, so those definitions survive it.
 */
#include "script/reset.h"

#include "app/engine_state.h"
#include "gfx/picture_load_state.h"
#include "archive/archive_open.h"
#include "script/csv_file.h"

void ResetScriptStateForCycle(EngineState& s) {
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
  ResetPictureLoadSettings(s.pictures);
  s.diagnostics.debug_log = 0;
  ResetArchiveStateForCycle(s);
  CloseCsvFile(s);
}

void ResetScriptStateForExecution(EngineState& s) {
  s.calls.depth = 0;
  s.subroutines = SubroutineState{};
  s.dispatch.saving_on = 0;
  CloseCsvFile(s);
}
