/*
 * Measures, scrolls, draws and hit-tests one line of Shift_JIS text on a fixed cell grid. One
 * width rule, a half_width for a single-byte character and two for a pair, is repeated in the
 * measuring, drawing and hit-testing loops; changing it in just one of them moves the caret away
 * from the glyphs. DrawEditField uses view.scroll as it finds it, so ScrollToCaret has to run
 * first after an edit. CaretAtPoint applies the same margin and scroll in reverse.
 */
#include "input/text_field_draw.h"

#include <algorithm>

#include "app/engine_state.h"
#include "platform/sjis.h"
#include "text/glyph_cache.h"

namespace {

constexpr int32_t kMargin = 2;

const std::string& FieldFace() {
  static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
  return face;
}

// The glyph cell is sized for a two-byte character, so half_width 6 gives a glyph_width of 12.
CellFont CellFontOf(const FieldFont& font) {
  CellFont cell;
  cell.face_sjis = FieldFace();
  cell.glyph_width = 2 * font.half_width;
  cell.glyph_height = font.height;
  cell.weight = 400;
  return cell;
}

// Blends black over a channel by coverage: 255 gives 0, and d = 200 with a = 128 gives 200 * 127 /
// 255 = 99.
uint8_t Darken(uint8_t d, uint8_t a) { return static_cast<uint8_t>(d * (255 - a) / 255); }

// Black text with its cell's top-left at (x, y), cut to the clip.
void DrawCharacter(UiImage& image, const FilteredGlyph& g, int32_t x, int32_t y, int32_t width, const UiRect& clip) {
  for (int32_t row = 0; row < g.height; ++row) {
    const int32_t py = y + row;
    // The clip may reach past the image, so both bounds are tested before a pixel is addressed.
    if (py < clip.y || py >= clip.y + clip.h || py < 0 || py >= image.height) continue;
    const uint8_t* coverage = g.row(row);
    for (int32_t col = 0; col < width && col < g.width; ++col) {
      const int32_t px = x + col;
      const uint8_t a = coverage[col];
      if (a == 0 || px < clip.x || px >= clip.x + clip.w || px < 0 || px >= image.width) continue;
      uint8_t* p = image.bgra.data() + (static_cast<size_t>(py) * static_cast<size_t>(image.width) + static_cast<size_t>(px)) * 4;
      p[0] = Darken(p[0], a);
      p[1] = Darken(p[1], a);
      p[2] = Darken(p[2], a);
      // Overlay pixels with alpha 0 are transparent; text has to be opaque to show over the frame.
      p[3] = 255;
    }
  }
}

// Draws the text from x; returns the x after it.
int32_t DrawText(EngineState& s, UiImage& image, int32_t x, int32_t y, const std::string& sjis, const FieldFont& font,
                 const UiRect& clip) {
  const CellFont cell = CellFontOf(font);
  if (!GlyphSizeValid(cell.glyph_width, cell.glyph_height)) return x;
  GlyphCache& cache = s.text.glyphs;
  FontGlyphs& glyphs = GlyphsOf(cache, cell);
  for (size_t i = 0; i < sjis.size();) {
    const size_t end = NextCharacterEnd(sjis, i);
    const bool pair = end - i == 2;
    const int32_t width = pair ? 2 * font.half_width : font.half_width;
    // A character wholly outside the clip needs no glyph lookup, but x still advances past it.
    if (x + width > clip.x && x < clip.x + clip.w) {
      const unsigned char first = static_cast<unsigned char>(sjis[i]);
      const unsigned char second = pair ? static_cast<unsigned char>(sjis[i + 1]) : 0;
      DrawCharacter(image, GlyphOf(cache, glyphs, first, second), x, y, width, clip);
    }
    x += width;
    i = end;
  }
  return x;
}

}  // namespace

int32_t FieldTextWidth(const std::string& sjis, const FieldFont& font) {
  int64_t width = 0;
  for (size_t i = 0; i < sjis.size();) {
    const size_t end = NextCharacterEnd(sjis, i);
    width += (end - i == 2 ? 2 : 1) * int64_t{font.half_width};
    i = end;
  }
  // Half of INT32_MAX, so that ScrollToCaret can add two such widths without overflow.
  return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX / 2));
}

void ScrollToCaret(const TextEdit& edit, const FieldFont& font, int32_t box_width, FieldView& view) {
  const int32_t inner = std::max(1, box_width - 2 * kMargin);
  const int32_t caret = FieldTextWidth(edit.text.substr(0, edit.caret), font) +
                        FieldTextWidth(Utf8ToSjis(edit.composition), font);
  // Scrolls just far enough to put the caret on the last inner column: with box_width 100, inner
  // is 96, and a caret at 120 gives scroll 25, which shows it at column 95.
  if (caret - view.scroll > inner - 1) view.scroll = caret - inner + 1;
  if (caret < view.scroll) view.scroll = caret;
  view.scroll = std::max(0, view.scroll);
}

void DrawEditField(EngineState& s, UiImage& image, const UiRect& box, const TextEdit& edit, const FieldFont& font,
                   const FieldView& view, bool frame) {
  FillUiRect(image, box, 0xFFFFFF);
  if (frame) FrameUiRect(image, box, 0x7A7A7A);
  const UiRect inner{box.x + kMargin, box.y, std::max(0, box.w - 2 * kMargin), box.h};
  const int32_t y = box.y + std::max(0, (box.h - font.height) / 2);
  int32_t x = inner.x - view.scroll;
  x = DrawText(s, image, x, y, edit.text.substr(0, edit.caret), font, inner);
  // Taken before the composition is drawn, because x moves on with it; the caret stands after the
  // unfinished text.
  const int32_t caret_x = x + FieldTextWidth(Utf8ToSjis(edit.composition), font);
  if (!edit.composition.empty()) {
    const int32_t start = x;
    x = DrawText(s, image, x, y, Utf8ToSjis(edit.composition), font, inner);
    // The underline is cut to the inner box by hand, since FillUiRect is not given the clip.
    const int32_t left = std::max(start, inner.x), right = std::min(x, inner.x + inner.w);
    if (right > left) FillUiRect(image, {left, y + font.height - 1, right - left, 1}, 0x000000);
  }
  DrawText(s, image, x, y, edit.text.substr(edit.caret), font, inner);
  if (caret_x >= inner.x && caret_x < inner.x + inner.w) FillUiRect(image, {caret_x, y, 1, font.height}, 0x000000);
}

size_t CaretAtPoint(const TextEdit& edit, const FieldFont& font, const FieldView& view, int32_t x) {
  int32_t at = kMargin - view.scroll;
  for (size_t i = 0; i < edit.text.size();) {
    const size_t end = NextCharacterEnd(edit.text, i);
    const int32_t width = (end - i == 2 ? 2 : 1) * font.half_width;
    // The middle of a character divides the two positions: unscrolled, a 12-pixel pair at 2 gives
    // the place before it for x up to 7 and moves on from 8.
    if (x < at + width / 2) return i;
    at += width;
    i = end;
  }
  return edit.text.size();
}
