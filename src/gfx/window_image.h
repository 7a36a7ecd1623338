#pragma once
// The window's own image: what the main window shows, kept as a screen-sized picture of its own
// apart from the ScreenBuffer. Glyph copies, effect frames, blt and the quakes write into it,
// ofscpy and bgcpy read it back, a paint of the real window copies it out, and screenshots are
// taken from it.
//
// After writing into it, call ShowWindowArea with what changed. The engine changes small areas
// far more often than a display refreshes, so the real window is sent a frame at most once per
// display refresh (gfx/present_pacing.h); the rest waits for the next message pump.
#include <cstdint>

#include "gfx/pixel_rect.h"
#include "gfx/surface.h"

struct EngineState;

struct WindowImage {
  Surface image;         // 24-bit, screen size
  DirtyRect unshown;     // changed since the last frame was sent to the window
  bool ever_presented = false;
  uint32_t last_present_ms = 0;
  uint32_t present_interval_ms = 16;  // one refresh of the display, read at each reset cycle
  bool held_until_pump = false;  // changes wait for the next message pump (HoldPresentsUntilNextPump)
};

// Recreated black at the current screen size (nothing is sent to the window); the display's
// refresh interval is read again.
void ResetWindowImage(EngineState& s);
// The area of the window image has changed: the window shows it with the next frame.
void ShowWindowArea(EngineState& s, const PixelRect& rect);
// Copies the rectangle (cut to the screen) of the ScreenBuffer into the window image and shows
// it: the engine's "invalidate and update" of a window area.
void ShowScreenBufferArea(EngineState& s, const PixelRect& rect);
// Until the next message pump, changes are not sent at once: for the end of a wait for the
// player, after which the engine takes the cursor away, clears the page and draws the next text
// in one go. Sending the first of those changes at once would show a half-made frame and hold
// the finished one back for a refresh interval.
void HoldPresentsUntilNextPump(EngineState& s);
// Sends the whole window image to the window now (a paint of the window, a message box about to
// block, the end of the run).
void PresentWindowNow(EngineState& s);
