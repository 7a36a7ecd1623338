/*
 * Recolours pixels matching a key colour with a vertical gradient that runs from the first row
 * holding that colour to the last. Two scans find those rows, then Blend gives one colour per row.
 * In an ALPHA picture, each replaced pixel also has its mask pixel set.
 */
#include "gfx/rgb_gradation.h"

#include <algorithm>

namespace {

uint8_t Blend(int64_t top, int64_t bottom, int64_t k, int64_t span) {
  // A single key row has span 0 and takes the top colour. Otherwise top 0, bottom 100, k 1 and
  // span 4 give 25.
  const int64_t v = span == 0 ? top : (top * (span - k) + bottom * k) / span;
  return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}

}  // namespace

bool ApplyRgbGradation(Surface& picture, const RgbGradation& g) {
  DibImage& dib = picture.dib;
  if (dib.empty() || dib.bits_per_pixel() != 24) return false;
  const int32_t width = std::min(VisibleCellWidth(picture), dib.width);
  const bool has_mask = picture.trans_mode == TransMode::ALPHA;
  auto is_key = [&](const uint8_t* p) { return p[0] == g.key_blue && p[1] == g.key_green && p[2] == g.key_red; };
  auto row_has_key = [&](int32_t y) {
    const uint8_t* p = dib.row(y);
    for (int32_t x = 0; x < width; ++x, p += 3)
      if (is_key(p)) return true;
    return false;
  };
  int32_t first = 0;
  while (first < dib.height && !row_has_key(first)) ++first;
  if (first == dib.height) return true;  // no key colour: nothing to recolour
  // The scan needs no lower bound, since it stops at row first at the latest.
  int32_t last = dib.height - 1;
  while (!row_has_key(last)) --last;
  const int64_t span = last - first;
  const uint8_t mask = static_cast<uint8_t>(std::clamp(g.mask, 0, 255));
  for (int32_t y = first; y <= last; ++y) {
    const int64_t k = y - first;
    const uint8_t colour[3] = {Blend(g.top_blue, g.bottom_blue, k, span), Blend(g.top_green, g.bottom_green, k, span),
                               Blend(g.top_red, g.bottom_red, k, span)};
    uint8_t* p = dib.row(y);
    for (int32_t x = 0; x < width; ++x, p += 3) {
      if (!is_key(p)) continue;
      p[0] = colour[0];
      p[1] = colour[1];
      p[2] = colour[2];
      // The mask pixel lies width pixels to the right, so the row must hold both halves: width 100
      // needs 200 pixels.
      if (has_mask && 2 * width <= dib.width) {
        uint8_t* m = p + 3 * static_cast<size_t>(width);
        m[0] = m[1] = m[2] = mask;
      }
    }
  }
  return true;
}
