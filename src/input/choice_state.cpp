/*
 * Resets the choice state, either wholly from a default-constructed value or just its csel list.
 */
#include "input/choice_state.h"

#include "app/engine_state.h"

void ResetChoicesForCycle(EngineState& s) { s.choices = ChoiceState{}; }

void ResetChoicesForExecution(EngineState& s) { s.choices.custom.clear(); }
