/*
 * Sizes and allocates bitmaps: the depth gives the palette length and, with the width, the row
 * stride, which times the height gives the pixel block.
 */
#include "gfx/dib_image.h"

int64_t DibStride(int32_t bits_per_pixel, int32_t width) {
  // Rounds up to whole 32-bit words: 5 pixels at 24 bits give (120 + 31) / 32 = 4 words, 16 bytes.
  return (static_cast<int64_t>(bits_per_pixel) * width + 31) / 32 * 4;
}

int32_t PaletteCountForDepth(int32_t bits_per_pixel) {
  switch (bits_per_pixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 16:
    case 24:
    case 32: return 0;
    default: return -1;
  }
}

bool AllocateDib(DibImage& dib, int32_t width, int32_t height, int32_t bits_per_pixel) {
  // Cleared before the checks, so each early return leaves an empty image.
  dib = DibImage{};
  const int32_t palette_count = PaletteCountForDepth(bits_per_pixel);
  if (palette_count < 0) return false;
  if (width <= 0 || height <= 0 || width > kMaxDibDimension || height > kMaxDibDimension) return false;
  const int64_t stride = DibStride(bits_per_pixel, width);
  const int64_t image_size = stride * height;
  // This cap also keeps stride and image_size within int32_t for the narrowing casts below.
  if (image_size > kMaxDibBytes) return false;

  dib.info_header.width = width;
  dib.info_header.height = height;
  dib.info_header.bit_count = static_cast<uint16_t>(bits_per_pixel);
  dib.palette.assign(static_cast<size_t>(palette_count) * 4, 0);
  dib.bits = PixelBytes(static_cast<size_t>(image_size));  // zero, untouched until drawn
  dib.width = width;
  dib.height = height;
  dib.stride = static_cast<int32_t>(stride);
  dib.image_size = static_cast<int32_t>(image_size);
  dib.palette_count = palette_count;
  return true;
}
