#pragma once
// The display update that ends every scene-changing command: the DirtyRect composed into the
// CompositionBuffer and brought to the screen by the effect.
#include "gfx/effect.h"

struct EngineState;

// Kind 0 does nothing at all: the scene stays undrawn and the DirtyRect keeps its area.
void DisplayUpdate(EngineState& s, const EffectArgument& effect);
// Reads the effect argument at the cursor, then runs the display update.
void ReadEffectAndDisplayUpdate(EngineState& s);
