#pragma once
struct EngineState;

// Full-screen mode: the desktop's own mode (no video-mode change) with the frame scaled to fit;
// the menu bar is drawn over the top edge while the mouse is there or after Alt is released.
void EnterFullScreenMode(EngineState& s);
// Window mode: the window centred on the desktop with the menu strip above the screen area.
void EnterWindowMode(EngineState& s);
