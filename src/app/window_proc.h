#pragma once
#include "platform/backend.h"

struct EngineState;

// Turns one window message into input flags and window actions. Runs re-entrantly inside any
// message pump; it never runs script commands itself.
void WindowProcedure(EngineState& s, const PlatformMessage& m);
