/*
 * Converts bottom-up 24-bit frames to top-down 32-bit pixels, and separately finds the
 * non-transparent area of a 32-bit picture.
 */
#include "platform/frame_convert.h"

#include <algorithm>

#include <cstddef>
#include <cstring>

void ConvertBottomUpBgr24ToXrgb32(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride,
                                  uint8_t* dst, int32_t dst_pitch) {
  for (int32_t y = 0; y < height; ++y) {
    // Output row 0 takes the last source row: with height 3, y = 0 reads row 2. Widening before
    // the multiplication keeps large offsets from overflowing 32 bits.
    const uint8_t* in = src + static_cast<ptrdiff_t>(height - 1 - y) * src_stride;
    uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dst_pitch;
    for (int32_t x = 0; x < width; ++x, in += 3) {
      uint32_t pixel = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                       static_cast<uint32_t>(in[2]) << 16;
      // memcpy puts no alignment demand on dst.
      std::memcpy(out + static_cast<ptrdiff_t>(x) * 4, &pixel, 4);
    }
  }
}

PixelBounds OpaqueBounds(const uint8_t* bgra, int32_t width, int32_t height) {
  // Inverted start values: x2 stays -1 unless a pixel with non-zero alpha is found.
  int32_t x1 = width, y1 = height, x2 = -1, y2 = -1;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = bgra + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int32_t x = 0; x < width; ++x) {
      if (row[4 * x + 3] == 0) continue;
      x1 = std::min(x1, x);
      x2 = std::max(x2, x);
      y1 = std::min(y1, y);
      y2 = y;
    }
  }
  if (x2 < 0) return PixelBounds{};
  // Both edges are inclusive, so x1 = 2 and x2 = 5 give width 4.
  return PixelBounds{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}
