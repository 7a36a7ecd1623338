#pragma once
// The pixel part of a Surface: a device-independent bitmap with the byte layout of a BMP file.
// Rows are stored bottom-up with a stride rounded up to 4 bytes; a 24-bit pixel is blue, green,
// red; an 8-bit pixel indexes a 256-entry palette of blue, green, red, reserved.
//
// The pixel memory is heap memory owned by the record (zero when new, see pixel_bytes.h). There is no bitmap handle and no
// device context: every drawing operation works on `bits` directly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/pixel_bytes.h"

constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpInfoHeaderSize = 40;
constexpr uint16_t kBmpSignature = 19778;  // "BM"

// Pictures larger than this are refused (by the BMP reader and by CreateSurface alike).
constexpr int32_t kMaxDibDimension = 65535;
constexpr int64_t kMaxDibBytes = int64_t{256} << 20;

struct BmpFileHeader {
  uint16_t type = 0;
  uint32_t size = 0;
  uint16_t reserved1 = 0;
  uint16_t reserved2 = 0;
  uint32_t off_bits = 0;
};

struct BmpInfoHeader {
  uint32_t size = kBmpInfoHeaderSize;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows bottom-up
  uint16_t planes = 1;
  uint16_t bit_count = 0;
  uint32_t compression = 0;
  uint32_t size_image = 0;
  int32_t x_pels_per_meter = 0;
  int32_t y_pels_per_meter = 0;
  uint32_t clr_used = 0;
  uint32_t clr_important = 0;
};

struct DibImage {
  BmpFileHeader file_header;     // as read, or as built for writing
  BmpInfoHeader info_header;     // the header the pixels follow (bit_count is the depth)
  std::vector<uint8_t> palette;  // palette_count entries of 4 bytes: blue, green, red, reserved
  PixelBytes bits;               // stride * height bytes; empty when there is no picture
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  int32_t image_size = 0;     // stride * height
  int32_t palette_count = 0;  // 2, 16 or 256 for 1, 4 and 8 bits; 0 for 16, 24 and 32 bits

  bool empty() const { return bits.empty(); }
  int32_t bits_per_pixel() const { return info_header.bit_count; }
  // Image row y, 0 being the top row.
  uint8_t* row(int32_t y) { return bits.data() + static_cast<size_t>(stride) * static_cast<size_t>(height - 1 - y); }
  const uint8_t* row(int32_t y) const {
    return bits.data() + static_cast<size_t>(stride) * static_cast<size_t>(height - 1 - y);
  }
};

// ((bits per pixel * width + 31) / 32) * 4.
int64_t DibStride(int32_t bits_per_pixel, int32_t width);
// 2, 16, 256 for 1, 4, 8 bits; 0 for 16, 24, 32 bits; -1 for any other depth.
int32_t PaletteCountForDepth(int32_t bits_per_pixel);
// Replaces the picture with a zero-filled one of that size and depth (palette entries zero,
// info header: size 40, planes 1, compression 0, colours used 0). False, leaving the image
// empty, when the size or depth is unusable or larger than the limits above.
bool AllocateDib(DibImage& dib, int32_t width, int32_t height, int32_t bits_per_pixel);
