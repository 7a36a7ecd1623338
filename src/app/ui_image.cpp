/*
 * Draws rectangles, text and small marks into a four-byte-per-pixel image held in memory. Shapes
 * go through FillUiRect, which clips to the image and overwrites, while text goes through Blend,
 * which mixes by glyph coverage. Reset must size the image first, as drawing outside its bounds is
 * dropped.
 */
#include "app/ui_image.h"

#include <algorithm>

#include "platform/glyph_source.h"
#include "platform/sjis.h"

namespace {

void Blend(UiImage& image, int32_t x, int32_t y, uint32_t rgb, int32_t coverage) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0) return;
  uint8_t* p = image.bgra.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  const int32_t colour[3] = {static_cast<int32_t>(rgb & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
                             static_cast<int32_t>((rgb >> 16) & 0xFF)};
  // Weighted mean with integer division: old 100, colour 200 and coverage 51 give (20400 + 10200)
  // / 255 = 120.
  for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * (255 - coverage) + colour[c] * coverage) / 255);
  // Alpha never drops, so text over an opaque fill stays opaque.
  p[3] = static_cast<uint8_t>(std::max<int32_t>(p[3], coverage));
}

}  // namespace

void UiImage::Reset(int32_t w, int32_t h) {
  // Negative sizes become 0; cast to size_t they would ask for a huge buffer.
  width = std::max(w, 0);
  height = std::max(h, 0);
  bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

void FillUiRect(UiImage& image, const UiRect& r, uint32_t rgb) {
  const int32_t x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  // The right and bottom edges are exclusive: x -3 with width 10 fills columns 0 to 6, and an
  // empty rectangle fills nothing.
  const int32_t x1 = std::min(r.x + r.w, image.width), y1 = std::min(r.y + r.h, image.height);
  for (int32_t y = y0; y < y1; ++y) {
    uint8_t* p = image.bgra.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x0)) * 4;
    for (int32_t x = x0; x < x1; ++x, p += 4) {
      p[0] = static_cast<uint8_t>(rgb & 0xFF);
      p[1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
      p[2] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
      p[3] = 255;
    }
  }
}

void FrameUiRect(UiImage& image, const UiRect& r, uint32_t rgb) {
  FillUiRect(image, {r.x, r.y, r.w, 1}, rgb);
  // The last row inside the rectangle: y 10 with height 5 gives row 14.
  FillUiRect(image, {r.x, r.y + r.h - 1, r.w, 1}, rgb);
  FillUiRect(image, {r.x, r.y, 1, r.h}, rgb);
  FillUiRect(image, {r.x + r.w - 1, r.y, 1, r.h}, rgb);
}

int32_t UiTextWidth(const std::string& text_sjis) {
  int32_t width = 0;
  for (size_t i = 0; i < text_sjis.size(); ++i) {
    // A lead byte with nothing after it counts as one half-width cell, so the loop never reads
    // past the end.
    if (IsSjisLeadByte(static_cast<unsigned char>(text_sjis[i])) && i + 1 < text_sjis.size()) {
      width += 2 * kUiHalfWidth;
      ++i;
    } else {
      width += kUiHalfWidth;
    }
  }
  return width;
}

void DrawUiText(UiImage& image, int32_t x, int32_t y, const std::string& text_sjis, uint32_t rgb, const UiRect& clip) {
  const int32_t w = UiTextWidth(text_sjis) + kUiHalfWidth;
  if (w <= 0) return;
  CoverageMap map;
  map.Reset(w, kUiFontHeight + 2);
  GlyphFont font;
  font.face_sjis = "IPAGothic";
  font.height = kUiFontHeight;
  font.width = kUiHalfWidth;
  if (!SystemGlyphSource().DrawText(font, text_sjis, 0, 0, map)) return;
  for (int32_t row = 0; row < map.height; ++row) {
    for (int32_t col = 0; col < map.width; ++col) {
      const int32_t px = x + col, py = y + row;
      // The clip is tested per pixel, so a glyph can be cut part-way; Blend then checks the image
      // bounds.
      if (!clip.Contains(px, py)) continue;
      Blend(image, px, py, rgb, map.coverage[static_cast<size_t>(row) * static_cast<size_t>(map.width) + static_cast<size_t>(col)]);
    }
  }
}

void DrawUiCheckMark(UiImage& image, int32_t x, int32_t y, uint32_t rgb) {
  // A short stroke down to the right, then a long one up to the right, two pixels thick.
  for (int32_t i = 0; i < 4; ++i) {
    FillUiRect(image, {x + 1 + i, y + 5 + i, 2, 2}, rgb);
  }
  for (int32_t i = 0; i < 7; ++i) {
    // Starts on the square where the first stroke ended, (x + 4, y + 8), so the two join.
    FillUiRect(image, {x + 4 + i, y + 8 - i, 2, 2}, rgb);
  }
}

void DrawUiArrow(UiImage& image, int32_t x, int32_t y, uint32_t rgb) {
  // Columns of height 8, 6, 4 and 2, each starting one pixel lower, make a triangle pointing
  // right.
  for (int32_t col = 0; col < 4; ++col) FillUiRect(image, {x + 2 + col, y + col, 1, 8 - 2 * col}, rgb);
}
