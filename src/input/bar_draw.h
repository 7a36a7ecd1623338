#pragma once
// Drawing the bars and printed numbers into the CompositionBuffer, and the areas they cover.
#include "gfx/pixel_rect.h"
#include "input/bar_state.h"

struct EngineState;

// The bars, then the numbers, in slot order, cut to the area (inclusive corners).
void DrawBarsAndPrintedNumbers(EngineState& s, const PixelRect& area);
// What a slot may draw into, for the DirtyRect: the bar's whole width; three digits.
void AddBarDirty(EngineState& s, const Bar& bar);
void AddPrintedNumberDirty(EngineState& s, const PrintedNumber& number);
