/*
 * Paints the used bar and number slots into the composition buffer and reports the areas they
 * cover. Bars are plain filled rectangles, while numbers are blended pixel by pixel from cached
 * glyphs. Both are cut to the area being redrawn, so a partial redraw touches nothing outside it.
 * The dirty functions build their rectangles with the same helper as the drawing, and the two must
 * stay in step when a size changes.
 */
#include "input/bar_draw.h"

#include <algorithm>
#include <cstdio>

#include "app/engine_state.h"
#include "gfx/fill_copy.h"
#include "gfx/scene_state.h"
#include "platform/sjis.h"
#include "text/glyph_cache.h"

namespace {

// The face of the printed numbers: the gothic face of the original platform (Shift_JIS).
const std::string& NumberFace() {
  // Converted once, on the first call, and then kept for the life of the program.
  static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
  return face;
}

PixelRect SlotRect(int32_t x, int32_t y, int64_t width, int64_t height) {
  // Corners are inclusive, hence the - 1: x = 10 with width 30 ends at 39. The sums are made in 64
  // bits so that large script values do not wrap.
  return ClampedRect(x, y, int64_t{x} + width - 1, int64_t{y} + height - 1);
}

void DrawBar(EngineState& s, const Bar& bar, const PixelRect& area) {
  if (bar.maximum == 0) return;  // no scale to draw against
  // Multiplied before dividing, in 64 bits: width 200, value 30 and maximum 120 give 6000 / 120 =
  // 50 pixels.
  const int64_t filled = int64_t{bar.width} * bar.value / bar.maximum;
  if (filled <= 0 || bar.height <= 0) return;
  const PixelRect part = IntersectRects(area, SlotRect(bar.x, bar.y, filled, bar.height));
  if (IsEmptyRect(part)) return;
  FillSurfaceRect(s.scene.composition_buffer, part, static_cast<uint32_t>(bar.colour) & 0xFFFFFF);
}

// d = min(255, T(d, 255 - a) + T(c, a)) with T(a, b) = a * b / 255, as the text is blended.
uint8_t BlendByte(uint8_t d, uint8_t c, uint8_t a) {
  // Each product is truncated by itself: d = 100, c = 200, a = 128 gives 49 + 100 = 149. Full
  // coverage gives exactly c.
  const int32_t v = d * (255 - a) / 255 + c * a / 255;
  return static_cast<uint8_t>(std::min(255, v));
}

void DrawNumber(EngineState& s, const PrintedNumber& number, const PixelRect& area) {
  // A digit is the left half of a cell twice its width: the source font is then 3 x the digit
  // width wide and 3 x its height high, as the number is supersampled.
  CellFont font;
  font.face_sjis = NumberFace();
  font.glyph_width = 2 * number.digit_width;
  font.glyph_height = number.digit_height;
  font.weight = 400;
  if (!GlyphSizeValid(font.glyph_width, font.glyph_height)) return;
  char digits[8];
  // Padding to three places aligns the number to the right: 42 becomes a blank, 4 and 2, so the 4
  // starts one digit width after number.x.
  std::snprintf(digits, sizeof digits, "%3d", number.value);
  GlyphCache& cache = s.text.glyphs;
  FontGlyphs& glyphs = GlyphsOf(cache, font);
  DibImage& dib = s.scene.composition_buffer.dib;
  const uint8_t blue = static_cast<uint8_t>(number.colour & 255);
  const uint8_t green = static_cast<uint8_t>((number.colour >> 8) & 255);
  const uint8_t red = static_cast<uint8_t>((number.colour >> 16) & 255);
  for (int32_t k = 0; k < 3; ++k) {
    if (digits[k] == ' ') continue;
    const FilteredGlyph& g = GlyphOf(cache, glyphs, static_cast<unsigned char>(digits[k]), 0);
    if (g.width == 0) continue;
    // Kept in 64 bits and clamped only for SlotRect; the coverage lookup below uses the unclamped
    // value.
    const int64_t left = int64_t{number.x} + int64_t{k} * number.digit_width;
    const PixelRect cell = IntersectRects(area, SlotRect(static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)),
                                                         number.y, number.digit_width, g.height));
    if (IsEmptyRect(cell)) continue;
    for (int32_t y = cell.y1; y <= cell.y2; ++y) {
      // The cell may have been cut at the top, so the glyph row counts from number.y: with y = 10
      // and an area starting at 14, drawing begins at row 4.
      const uint8_t* coverage = g.row(y - number.y);
      uint8_t* p = dib.row(y) + 3 * static_cast<size_t>(cell.x1);
      for (int32_t x = cell.x1; x <= cell.x2; ++x, p += 3) {
        const uint8_t a = coverage[x - left];
        if (a == 0) continue;
        p[0] = BlendByte(p[0], blue, a);
        p[1] = BlendByte(p[1], green, a);
        p[2] = BlendByte(p[2], red, a);
      }
    }
  }
}

}  // namespace

void DrawBarsAndPrintedNumbers(EngineState& s, const PixelRect& area) {
  for (const Bar& bar : s.bars.bars) {
    if (bar.x != -1) DrawBar(s, bar, area);
  }
  for (const PrintedNumber& number : s.bars.numbers) {
    if (number.x != -1) DrawNumber(s, number, area);
  }
}

void AddBarDirty(EngineState& s, const Bar& bar) {
  if (bar.x == -1 || bar.width <= 0 || bar.height <= 0) return;
  const PixelRect r = SlotRect(bar.x, bar.y, bar.width, bar.height);
  AddDirty(s, r.x1, r.y1, r.x2, r.y2);
}

void AddPrintedNumberDirty(EngineState& s, const PrintedNumber& number) {
  if (number.x == -1 || number.digit_width <= 0 || number.digit_height <= 0) return;
  // Three digit widths whatever the value, because shorter numbers are padded to three places.
  const PixelRect r = SlotRect(number.x, number.y, int64_t{3} * number.digit_width, number.digit_height);
  AddDirty(s, r.x1, r.y1, r.x2, r.y2);
}

void ResetBarsForCycle(EngineState& s) { s.bars = BarState{}; }
void ResetBarsForExecution(EngineState& s) { s.bars = BarState{}; }
