#pragma once
// Coalescing of window presents: changes to the window image are sent to the real window at
// most once per display refresh. A change that comes sooner waits, and every message pump sends
// it once its time has come, so a burst of small copies reaches the screen as one frame.
#include <cstdint>

struct EngineState;

// Milliseconds between two frames for a display refreshing at refresh_hz (unknown or absurd
// rates count as 60 Hz).
uint32_t PresentIntervalMs(int32_t refresh_hz);
// Sends the window image when something is unshown and a refresh interval has passed since the
// last frame. Called by ShowWindowArea and by every message pump.
void PresentWindowIfDue(EngineState& s);
// The same from a message pump: it also ends a hold of HoldPresentsUntilNextPump.
void PresentWindowIfDueAtPump(EngineState& s);
