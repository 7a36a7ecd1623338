#pragma once
// The destination walk shared by the rotated and the matrix blit.
#include <cstdint>

#include "gfx/blit_transformed.h"
#include "gfx/surface.h"

struct TransformedWalk {
  // Destination box, already cut to the destination; right and bottom exclusive.
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
  // 16.16 source position of the box's top-left pixel, and the steps per pixel and per row.
  int64_t u = 0;
  int64_t v = 0;
  int64_t du_dx = 0;
  int64_t dv_dx = 0;
  int64_t du_dy = 0;
  int64_t dv_dy = 0;
};

// A double converted to a 16.16 value, truncated toward zero; values far outside any picture are
// held at +-2^40 so that the stepping never overflows.
int64_t ToFixed(double value);

// Draws through the walk: a destination pixel whose source position lies inside the visible cell
// (width x height) takes that source pixel of `cell`. A pixel mapping to the same source pixel as
// the previous mapped one repeats the previous bytes (or is skipped again when that source was
// the key). alpha is 0..255.
void DrawTransformed(const Surface& source, int32_t cell, int32_t visible_width, DibImage& destination,
                     const TransformedWalk& walk, RotatedBlend blend, int32_t alpha);

// Cuts [start, end) to [0, limit).
inline void CutToRange(int64_t& start, int64_t& end, int64_t limit) {
  if (start < 0) start = 0;
  if (end > limit) end = limit;
}
