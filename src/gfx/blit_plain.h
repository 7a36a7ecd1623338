#pragma once
// The plain blit: draws the current cell of a Surface onto a 24-bit Surface at (x, y), with the
// source's transparency mode, opacity and premultiplied flag.
#include <cstdint>

#include "app/engine_state.h"
#include "gfx/pixel_rect.h"
#include "gfx/surface.h"

// A clip rectangle given by its corners, both inclusive.
using ClipRect = PixelRect;

// Clip: the given rectangle (or the whole destination), cut to the screen and the destination.
// A current cell at or above the cell count becomes the last cell (and stays so in `source`).
// Draws nothing for an empty Surface, a depth other than 24 or 8 bits (8-bit ALPHA pictures
// included), a destination that is not 24-bit, or an empty clip.
void DrawSurface(const ScreenSize& screen, Surface& source, Surface& destination, const ClipRect* clip, int32_t x,
                 int32_t y);
inline void DrawSurface(EngineState& s, Surface& source, Surface& destination, const ClipRect* clip, int32_t x,
                        int32_t y) {
  DrawSurface(s.screen, source, destination, clip, x, y);
}
