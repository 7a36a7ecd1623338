/*
 * Builds a double-width 24-bit picture row by row, reading 8-bit and 24-bit sources through one
 * pixel accessor, and moves it into the Surface only once complete.
 */
#include "gfx/picture_mask.h"

#include <algorithm>

namespace {

// Blue, green, red of pixel x of row y, 8-bit pictures read through the palette.
const uint8_t* PixelBytesAt(const DibImage& dib, int32_t x, int32_t y) {
  const uint8_t* row = dib.row(y);
  if (dib.bits_per_pixel() == 24) return row + 3 * x;
  const size_t entry = static_cast<size_t>(row[x]) * 4;
  static const uint8_t kBlack[3] = {0, 0, 0};
  // An index past the palette's end reads as black: with 16 entries (64 bytes), index 16 gives
  // entry 64, and 66 is out of range.
  return entry + 2 < dib.palette.size() ? dib.palette.data() + entry : kBlack;
}

bool Readable(const DibImage& dib) { return !dib.empty() && (dib.bits_per_pixel() == 24 || dib.bits_per_pixel() == 8); }

}  // namespace

bool CombineWithMask(Surface& surface, const Surface& mask) {
  const DibImage& colour = surface.dib;
  const int32_t w = colour.width;
  const int32_t h = colour.height;
  DibImage combined;
  if (!Readable(colour) || !AllocateDib(combined, 2 * w, h, 24)) return false;
  const bool has_mask = Readable(mask.dib);
  // An unreadable mask gives limits of 0; mask pixels outside the limits are not written, so they
  // rely on AllocateDib having left 0 there.
  const int32_t mask_w = has_mask ? std::min(w, mask.dib.width) : 0;
  const int32_t mask_h = has_mask ? std::min(h, mask.dib.height) : 0;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* out = combined.row(y);
    for (int32_t x = 0; x < w; ++x) std::copy_n(PixelBytesAt(colour, x, y), 3, out + 3 * x);
    if (y >= mask_h) continue;
    for (int32_t x = 0; x < mask_w; ++x) std::copy_n(PixelBytesAt(mask.dib, x, y), 3, out + 3 * (w + x));
  }
  // `colour` refers to surface.dib, so this move must follow the last read through it.
  surface.dib = std::move(combined);
  surface.cells = 1;
  surface.cell = 0;
  surface.name.clear();
  surface.trans_mode = TransMode::ALPHA;
  return true;
}
