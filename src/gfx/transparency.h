#pragma once
// Transparent-pixel keys of the key modes (LEFTUP, RIGHTUP, SELECT) and the hit test.
#include <cstdint>

#include "gfx/surface.h"

struct TransparentKey {
  bool active = false;    // false: no pixel is transparent by key
  bool by_index = false;  // 8-bit picture: palette indices are compared
  uint8_t index = 0;
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
};

// The key of the plain blit and the hit test: LEFTUP and RIGHTUP take the top-left or top-right
// pixel of the whole picture, SELECT the stored key colour (or index on an 8-bit picture).
TransparentKey PictureKey(const Surface& surface);
// The key of the rotated blit: LEFTUP and RIGHTUP take the top-left or top-right pixel of the
// given cell.
TransparentKey CellKey(const Surface& surface, int32_t cell);

inline bool MatchesKey24(const TransparentKey& key, const uint8_t* pixel) {
  return key.active && pixel[0] == key.blue && pixel[1] == key.green && pixel[2] == key.red;
}
inline bool MatchesKeyIndex(const TransparentKey& key, uint8_t index) { return key.active && index == key.index; }

// The cell the blitters draw: the current cell limited to 0 .. cells - 1.
int32_t ClampedCell(const Surface& surface);

// True when pixel (x, y) of the current cell is transparent under the Surface's mode: ALPHA when
// the mask byte exceeds 240, the key modes when the pixel equals the key. COPY, pictures other
// than 24 and 8 bits, and positions outside the cell answer false.
bool IsTransparentAt(const Surface& surface, int32_t x, int32_t y);
