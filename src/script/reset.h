#pragma once
struct EngineState;

// Script-engine state given its defaults at each reset cycle (labels, aliases, arrays, user
// commands, intlimit bounds) and at each start of execution (call stack, dispatch flags).
void ResetScriptStateForCycle(EngineState& s);
void ResetScriptStateForExecution(EngineState& s);
