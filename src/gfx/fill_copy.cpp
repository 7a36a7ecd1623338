/*
 * Writes solid colour, copied blocks and stretched blocks into 24-bit pictures. Each function
 * first turns away pictures it cannot handle, then cuts the request to the bounds before it
 * touches pixels, so a request lying partly or wholly outside is legal and writes less or nothing.
 * None of them reports whether it wrote. Sources with 8 bits are turned into 24-bit pixels through
 * their palette on the way.
 */
#include "gfx/fill_copy.h"

#include <algorithm>
#include <cstring>

void FillSurfaceRect(Surface& destination, const PixelRect& rect, uint32_t colour) {
  DibImage& dib = destination.dib;
  if (dib.empty() || dib.bits_per_pixel() != 24) return;
  const int32_t left = std::max(rect.x1, 0);
  const int32_t top = std::max(rect.y1, 0);
  // From here right and bottom are exclusive. The sum is made in 64 bits so that x2 at the int32
  // maximum does not overflow; on a picture 640 wide, x2 = 639 and x2 = 5000 both give 640.
  const int32_t right = static_cast<int32_t>(std::min(int64_t{rect.x2} + 1, int64_t{dib.width}));
  const int32_t bottom = static_cast<int32_t>(std::min(int64_t{rect.y2} + 1, int64_t{dib.height}));
  if (left >= right || top >= bottom) return;

  const uint8_t pixel[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour >> 16)};
  const size_t bytes = 3 * static_cast<size_t>(right - left);
  // Only the top row is built pixel by pixel; it then serves as the pattern for the rows below.
  uint8_t* first = dib.row(top) + 3 * static_cast<size_t>(left);
  for (size_t i = 0; i < bytes; i += 3) std::memcpy(first + i, pixel, 3);
  for (int32_t y = top + 1; y < bottom; ++y) std::memcpy(dib.row(y) + 3 * static_cast<size_t>(left), first, bytes);
}

void CopySurfaceRect(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Surface& source,
                     int32_t source_x, int32_t source_y) {
  DibImage& dst = destination.dib;
  const DibImage& src = source.dib;
  if (dst.empty() || src.empty() || dst.bits_per_pixel() != 24) return;
  // A full 256 entries are required, so every byte value in the source has a palette entry and the
  // index needs no check.
  const bool palette_source = src.bits_per_pixel() == 8 && src.palette_count == 256;
  if (src.bits_per_pixel() != 24 && !palette_source) return;

  // Cut the block to both pictures, moving both corners together.
  int64_t dx = x, dy = y, sx = source_x, sy = source_y, w = width, h = height;
  // A negative start on either side moves both starts, so pixels keep their partners: dx = -5, sx
  // = 2, w = 10 become 0, 7 and 5.
  auto cut_low = [](int64_t& a, int64_t& b, int64_t& extent) {
    const int64_t shift = std::max<int64_t>({0, -a, -b});
    a += shift;
    b += shift;
    extent -= shift;
  };
  cut_low(dx, sx, w);
  cut_low(dy, sy, h);
  w = std::min({w, dst.width - dx, src.width - sx});
  h = std::min({h, dst.height - dy, src.height - sy});
  if (w <= 0 || h <= 0) return;

  const size_t bytes = 3 * static_cast<size_t>(w);
  // Within one picture, copy rows in the order that never reads a row already overwritten.
  const bool bottom_first = &src == &dst && dy > sy;
  for (int64_t i = 0; i < h; ++i) {
    const int64_t r = bottom_first ? h - 1 - i : i;
    uint8_t* d = dst.row(static_cast<int32_t>(dy + r)) + 3 * dx;
    const uint8_t* s_row = src.row(static_cast<int32_t>(sy + r));
    if (palette_source) {
      for (int64_t k = 0; k < w; ++k) std::memcpy(d + 3 * k, src.palette.data() + 4 * size_t{s_row[sx + k]}, 3);
    } else {
      // With dy == sy in one picture the two spans lie in the same row and may overlap, which
      // memcpy does not allow.
      std::memmove(d, s_row + 3 * sx, bytes);
    }
  }
}

void StretchSurfaceRect(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height,
                        const Surface& source, int32_t source_x, int32_t source_y, int32_t source_width,
                        int32_t source_height) {
  DibImage& dst = destination.dib;
  const DibImage& src = source.dib;
  if (dst.empty() || src.empty() || dst.bits_per_pixel() != 24) return;
  const bool palette_source = src.bits_per_pixel() == 8 && src.palette_count == 256;
  if (src.bits_per_pixel() != 24 && !palette_source) return;
  if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return;
  if (&source == &destination) return;  // a stretch within one picture would read its own output

  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + width, dst.width);
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, dst.height);
  for (int64_t dy = top; dy < bottom; ++dy) {
    // The offset counts from the uncut y, so cutting the top does not shift the image. Division
    // rounds down: 2 source rows over 4 destination rows give 0, 0, 1, 1, and 4 over 2 give 0, 2.
    const int64_t sy = source_y + (dy - y) * source_height / height;
    if (sy < 0 || sy >= src.height) continue;
    const uint8_t* s_row = src.row(static_cast<int32_t>(sy));
    uint8_t* d = dst.row(static_cast<int32_t>(dy));
    for (int64_t dx = left; dx < right; ++dx) {
      const int64_t sx = source_x + (dx - x) * source_width / width;
      if (sx < 0 || sx >= src.width) continue;
      const uint8_t* p = palette_source ? src.palette.data() + 4 * size_t{s_row[sx]} : s_row + 3 * sx;
      std::memcpy(d + 3 * dx, p, 3);
    }
  }
}
