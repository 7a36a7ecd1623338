#pragma once
struct EngineState;

// Gives the define-block settings their defaults before the define block runs again: switches
// off, folders and plug-in tables empty, Mv2Index cleared. MvaIndex, once built, is kept for the
// life of the process.
void ResetArchivesForCycle(EngineState& s);
// At each start of execution: builds MvaIndex if MVA is on and it was not built yet, then, when
// "00.mv2" exists, switches MV2 on and reads the MV2 indices.
void OpenArchivesForExecution(EngineState& s);
