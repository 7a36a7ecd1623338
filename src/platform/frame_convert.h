#pragma once
// Turning the engine's frame (bottom-up rows of blue, green, red bytes) into top-down 32-bit
// pixels 0x00RRGGBB, the layout a display texture takes without further conversion.
#include <cstdint>

// dst_pitch is in bytes and must be at least width * 4; src_stride at least width * 3.
void ConvertBottomUpBgr24ToXrgb32(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride,
                                  uint8_t* dst, int32_t dst_pitch);

// The smallest rectangle holding every pixel of a top-down B, G, R, A picture whose alpha is not
// 0, as x, y, width, height; width 0 when all of it is transparent. The overlay is drawn only
// there, so a menu bar over a large window costs the bar's area, not the window's.
struct PixelBounds {
  int32_t x = 0, y = 0, width = 0, height = 0;
};
PixelBounds OpaqueBounds(const uint8_t* bgra, int32_t width, int32_t height);
