#pragma once
// Small pixel helpers shared by the effect routines. Every Surface here is 24-bit and of one
// size, and every rectangle lies inside it.
#include <cstdint>
#include <cstring>

#include "gfx/effect_frames.h"

inline uint8_t* PixelAt(Surface& surface, int32_t x, int32_t y) { return surface.dib.row(y) + 3 * static_cast<size_t>(x); }
inline const uint8_t* PixelAt(const Surface& surface, int32_t x, int32_t y) {
  return surface.dib.row(y) + 3 * static_cast<size_t>(x);
}

// The rectangle of `source` into the same place of `destination`.
inline void CopyArea(Surface& destination, const Surface& source, const PixelRect& rect) {
  const size_t bytes = 3 * static_cast<size_t>(RectWidth(rect));
  for (int32_t y = rect.y1; y <= rect.y2; ++y) std::memcpy(PixelAt(destination, rect.x1, y), PixelAt(source, rect.x1, y), bytes);
}

// Column x, rows y1 ... y2, of `source` into the same place of `destination`.
inline void CopyColumn(Surface& destination, const Surface& source, int32_t x, int32_t y1, int32_t y2) {
  for (int32_t y = y1; y <= y2; ++y) std::memcpy(PixelAt(destination, x, y), PixelAt(source, x, y), 3);
}

inline void CopyRow(Surface& destination, const Surface& source, int32_t y, int32_t x1, int32_t x2) {
  std::memcpy(PixelAt(destination, x1, y), PixelAt(source, x1, y), 3 * static_cast<size_t>(x2 - x1 + 1));
}

// Waits until the step that ends `ms` after the effect began is over.
inline bool WaitForStep(EffectRun& run, uint32_t start, int64_t ms) { return run.pace.wait_until(start, ms); }

// The level of a threshold effect (crossfade opacity, mask threshold) follows the time since the
// effect began: it is 1 at the start and `top` once the duration has passed. Each frame moves it
// up by at least 1; when the clock has not moved it that far, this sleeps until it has. The
// level is taken from the total time rather than summed frame by frame, so rounding never
// accumulates and the effect lasts its duration however long its frames take. Returns -1 when
// the pace ended the effect.
int64_t NextEffectLevel(EffectRun& run, uint32_t start, int64_t current, int64_t top);
