/*
 * Copies the rows in reverse order, widening each three-byte pixel to a 32-bit value whose top
 * byte is zero.
 */
#include "platform/frame_convert.h"

#include <cstddef>
#include <cstring>

void ConvertBottomUpBgr24ToXrgb32(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride,
                                  uint8_t* dst, int32_t dst_pitch) {
  for (int32_t y = 0; y < height; ++y) {
    // For height 3, output row 0 reads source row 2.
    const uint8_t* in = src + static_cast<ptrdiff_t>(height - 1 - y) * src_stride;
    uint8_t* out = dst + static_cast<ptrdiff_t>(y) * dst_pitch;
    for (int32_t x = 0; x < width; ++x, in += 3) {
      uint32_t pixel = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                       static_cast<uint32_t>(in[2]) << 16;
      std::memcpy(out + static_cast<ptrdiff_t>(x) * 4, &pixel, 4);
    }
  }
}
