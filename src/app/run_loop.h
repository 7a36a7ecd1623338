#pragma once
#include "app/engine_options.h"

struct EngineState;

// Runs the engine for one game folder until it ends; returns the process exit status.
int RunEngine(const EngineOptions& options);
// The same on a state the caller owns and can inspect afterwards (tests, tools).
int RunEngine(const EngineOptions& options, EngineState& state);
// Runs the engine on an already prepared state (the back end set, the folder entered).
int RunEngineWithState(EngineState& s);

// Step one of every reset cycle: each subsystem's record back to its defaults, in order.
void ResetSubsystemsForCycle(EngineState& s);
// One pass of the reset cycle up to and including the define block.
void ResetCycle(EngineState& s);
// Start or restart of the game: clears the game state and jumps to *start.
void StartExecution(EngineState& s);
