#pragma once
// How a Surface's pixels are made transparent when it is drawn. The values are stored in save
// files and read from scripts, so they are fixed.
#include <cstdint>

enum class TransMode : int32_t {
  LEFTUP = 0,   // pixels equal to the top-left pixel are transparent
  ALPHA = 1,    // each cell is a colour half followed by a grey mask half (0 opaque, 255 clear)
  SELECT = 2,   // pixels equal to the key colour (key index on 8-bit pictures) are transparent
  COPY = 3,     // opaque
  RIGHTUP = 4,  // pixels equal to the top-right pixel are transparent
};
