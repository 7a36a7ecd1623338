#pragma once
struct EngineState;

// Ends the program the normal way (exit status 128 + the signal) once a termination signal has
// arrived; returns at once otherwise. Called from every message pump, sleep and modal loop and
// from the interpreter's periodic check.
void CheckTermination(EngineState& s);
