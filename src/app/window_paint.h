#pragma once
struct EngineState;

// A paint request: the window gets its image again, unless a movie or a plug-in owns it.
void PaintWindow(EngineState& s);
