#pragma once
// Turning the engine's frame (bottom-up rows of blue, green, red bytes) into top-down 32-bit
// pixels 0x00RRGGBB, the layout a display texture takes without further conversion.
#include <cstdint>

// dst_pitch is in bytes and must be at least width * 4; src_stride at least width * 3.
void ConvertBottomUpBgr24ToXrgb32(const uint8_t* src, int32_t width, int32_t height, int32_t src_stride,
                                  uint8_t* dst, int32_t dst_pitch);
