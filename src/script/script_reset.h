#pragma once
struct EngineState;

// The script engine's state given its defaults at each reset cycle: labels, aliases, arrays,
// intlimit bounds, user commands, the call stack, the dispatch flags, the debug log setting and
// the CSV file (closed); the random generator is reseeded.
void ResetScriptForCycle(EngineState& s);
// At each start of execution: an open CSV file is closed, the call stack emptied, the
// subroutine and saving flags cleared.
void ResetScriptForExecution(EngineState& s);

// Variables below GlobalBoundary cleared (StartExecution and every reset cycle).
void ClearLocalVariables(EngineState& s);
// Variables from GlobalBoundary to 4095 cleared (a reset cycle without a global save file).
void ClearGlobalVariables(EngineState& s);
