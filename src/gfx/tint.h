#pragma once
// TintRect: multiplies every pixel of a rectangle of a 24-bit Surface by a colour.
#include <cstdint>

#include "app/engine_state.h"
#include "gfx/surface.h"

// Corners inclusive, cut to the screen (and the destination). colour: red in bits 16-23, green in
// 8-15, blue in 0-7; each byte becomes T(component, byte). White changes nothing.
void TintRect(const ScreenSize& screen, Surface& destination, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              uint32_t colour);
inline void TintRect(EngineState& s, Surface& destination, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     uint32_t colour) {
  TintRect(s.screen, destination, x1, y1, x2, y2, colour);
}
