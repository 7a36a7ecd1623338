/*
 * Puts single characters onto 24-bit surfaces. The filtered path takes a glyph from the cache and
 * hands it to BlendGlyph; modes 1 and 2 rasterise a two-level map on each call and paint it in
 * solid colour; mode 3 lets a loaded module fill a pixel buffer that is blended here. DrawGlyph
 * works on the engine's screen buffer and text layer and can show the result at once, while
 * DrawCellCharacter picks the path by mode and draws into the caller's target. Both rely on the
 * glyph cache in the engine state, and CharacterRect also reads the shade setting there.
 */
#include "text/glyph_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/engine_state.h"
#include "gfx/mul_table.h"
#include "gfx/scene_state.h"
#include "gfx/window_image.h"

namespace {

// The "Font" entry of a font module: the character (zero-terminated), a buffer of width x height
// 32-bit pixels, the size, the colour and the face name.
using FontModuleEntry = void (*)(const char* character, uint32_t* pixels, int32_t width, int32_t height, int32_t red,
                                 int32_t green, int32_t blue, const char* face);

// The pixel loops write three bytes at 3 * x, so a surface that is empty or of another depth is
// skipped.
bool Drawable(const Surface& s) { return !s.dib.empty() && s.dib.bits_per_pixel() == 24; }

// Writes the colour wherever the map has ink, with the map's top-left at (x, y).
void Paint(const ScreenSize& bounds, Surface& target, const CoverageMap& map, int32_t x, int32_t y, uint8_t red,
           uint8_t green, uint8_t blue) {
  if (!Drawable(target)) return;
  // The smaller of both sizes limits the loops, so bounds larger than the bitmap cannot lead to
  // writes past its rows.
  const int32_t w = std::min(bounds.width, target.dib.width);
  const int32_t h = std::min(bounds.height, target.dib.height);
  for (int32_t j = 0; j < map.height; ++j) {
    // Added in 64 bits, so a position near the int32_t limit cannot overflow before it is clipped.
    const int64_t ty = int64_t{y} + j;
    if (ty < 0 || ty >= h) continue;
    const uint8_t* cov = map.coverage.data() + static_cast<size_t>(j) * static_cast<size_t>(map.width);
    uint8_t* row = target.dib.row(static_cast<int32_t>(ty));
    for (int32_t i = 0; i < map.width; ++i) {
      const int64_t tx = int64_t{x} + i;
      // Coverage is only tested for zero here: any other value paints the full colour, with no
      // blending.
      if (!cov[i] || tx < 0 || tx >= w) continue;
      uint8_t* p = row + 3 * tx;
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
}

// The plain font of modes 1 and 2: height = glyph height, width = glyph width / 2, two-level.
GlyphFont PlainFont(const CellFont& font, const GlyphStyle& style) {
  GlyphFont f;
  f.face_sjis = font.face_sjis;
  // For vertical writing the sides of the cell swap: a cell 20 wide and 26 high asks for height 20
  // and width 26 / 2 = 13.
  f.height = font.vertical ? style.glyph_width : style.glyph_height;
  f.width = (font.vertical ? style.glyph_height : style.glyph_width) / 2;
  f.weight = font.weight;
  f.vertical = font.vertical;
  f.monochrome = true;
  return f;
}

GlyphSource& SourceOf(EngineState& s) {
  return s.text.glyphs.source ? *s.text.glyphs.source : SystemGlyphSource();
}

// Keeps no result between calls: the character is rasterised anew into a map of one cell. An
// invalid size or a failed draw leaves the target as it was.
void DrawPlain(EngineState& s, const ScreenSize& bounds, Surface& target, const CellFont& font, const GlyphStyle& style, bool outline,
               const char* cell, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
  if (!GlyphSizeValid(style.glyph_width, style.glyph_height)) return;
  CoverageMap ink;
  ink.Reset(style.glyph_width, style.glyph_height);
  if (!SourceOf(s).DrawText(PlainFont(font, style), std::string_view(cell, 2), 0, 0, ink)) return;
  if (outline) {
    // Black at the four neighbours of the character's place (one right and one down), then
    // the character in its colour there.
    CoverageMap ring;
    // Two pixels larger each way, so that the largest offset still fits: column 25 of a 26-pixel
    // cell lands in column 27 of 28.
    ring.Reset(ink.width + 2, ink.height + 2);
    const int32_t offsets[4][2] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}};
    for (const auto& o : offsets)
      for (int32_t j = 0; j < ink.height; ++j)
        for (int32_t i = 0; i < ink.width; ++i)
          if (ink.row(j)[i]) ring.row(j + o[1])[i + o[0]] = 255;
    // The ring must come first, because its four copies also cover much of the character itself;
    // the coloured copy then overwrites them at the centre, (1, 1).
    Paint(bounds, target, ring, x, y, 0, 0, 0);
    Paint(bounds, target, ink, x + 1, y + 1, static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
    return;
  }
  Paint(bounds, target, ink, x, y, static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
}

void DrawWithModule(const ScreenSize& bounds, Surface& target, FontModuleEntry entry, const CellFont& font,
                    const GlyphStyle& style, const char* cell, int32_t x, int32_t y, int32_t red, int32_t green,
                    int32_t blue) {
  if (!GlyphSizeValid(style.glyph_width, style.glyph_height)) return;
  const int32_t w = style.glyph_width, h = style.glyph_height;
  // A pixel the module leaves at zero counts as opaque black, because the low byte is inverted
  // below. A transparent pixel needs 255 there.
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  const char character[3] = {cell[0], cell[1], 0};
  // The module gets plain pointers to storage owned by this function and by the font, so the
  // buffer is valid only during the call and must not be written past w x h pixels.
  entry(character, pixels.data(), w, h, red, green, blue, font.face_sjis.c_str());
  if (!Drawable(target)) return;
  const int32_t sw = std::min(bounds.width, target.dib.width);
  const int32_t sh = std::min(bounds.height, target.dib.height);
  // Bytes 1 to 3 of a pixel are its colour (blue, green, red); byte 0 inverted is its coverage.
  for (int32_t j = 0; j < h; ++j) {
    const int64_t ty = int64_t{y} + j;
    if (ty < 0 || ty >= sh) continue;
    uint8_t* row = target.dib.row(static_cast<int32_t>(ty));
    for (int32_t i = 0; i < w; ++i) {
      const int64_t tx = int64_t{x} + i;
      if (tx < 0 || tx >= sw) continue;
      const uint32_t v = pixels[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
      const uint32_t a = 255 - (v & 0xFF);
      // A low byte of 255 gives a = 0 and the target pixel stays untouched; a low byte of 0 gives
      // a = 255 and the target's weight 255 - a becomes 0.
      if (!a) continue;
      uint8_t* p = row + 3 * tx;
      // The shift is 8, 16 and 24 for k = 0, 1 and 2, which matches the target's blue, green, red
      // byte order. The sum is capped so that it cannot wrap when stored in a byte.
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<uint8_t>(std::min<uint32_t>(255, MulTableAt(p[k], 255 - a) + MulTableAt((v >> (8 * (k + 1))) & 0xFF, a)));
    }
  }
}

}  // namespace

void DrawGlyph(EngineState& s, FontGlyphs& glyphs, const GlyphInk& ink, unsigned char lead, unsigned char trail,
               int32_t x, int32_t y, bool show) {
  const FilteredGlyph& g = GlyphOf(s.text.glyphs, glyphs, lead, trail);
  BlendGlyph(g, x, y, ink, s.screen, s.scene.screen_buffer, &s.text.layer);
  if (!show) return;
  const TextWindow& w = s.text.window;
  // The shadow flag follows the ink that was passed in, not the window's own setting, so the
  // copied area fits what was drawn.
  ShowScreenBufferArea(s, CharacterRect(s, GlyphStyle{w.glyph_width, w.glyph_height, w.advance_x, w.advance_y, w.bold,
                                                      ink.shadow == GlyphShadow::None ? 0 : 1},
                                        x, y));
}

// Corners are inclusive: a 26-pixel cell at x = 100 spans 100 to 125, and the plain shadow extends
// it to 126. With shade on, a negative distance extends the area to the left or upwards, hence the
// union.
PixelRect CharacterRect(const EngineState& s, const GlyphStyle& style, int32_t x, int32_t y) {
  PixelRect r{x, y, x + style.glyph_width - 1, y + style.glyph_height - 1};
  if (!style.shadow) return r;
  const ShadeDistance& shade = s.text.shade;
  if (!shade.on) return PixelRect{r.x1, r.y1, r.x2 + 1, r.y2};
  return UniteRects(r, PixelRect{r.x1 + shade.dx, r.y1 + shade.dy, r.x2 + shade.dx, r.y2 + shade.dy});
}

void DrawCellCharacter(EngineState& s, const CellFont& font, const GlyphStyle& style, int32_t mode,
                       unsigned char lead, unsigned char trail, int32_t x, int32_t y, int32_t red, int32_t green,
                       int32_t blue, Surface& target, TextLayer* layer) {
  const char cell[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  // Pictures are drawn whole, whatever their size; the screen bounds only the screen buffer.
  const ScreenSize bounds = layer ? s.screen : ScreenSize{target.dib.width, target.dib.height};
  if (mode == 1 || mode == 2) {
    DrawPlain(s, bounds, target, font, style, mode == 2, cell, x, y, red, green, blue);
    return;
  }
  // Without a loaded entry, mode 3 falls through to the filtered path, as does every mode value
  // other than 1 and 2.
  if (mode == 3 && s.text.font_dll_entry) {
    DrawWithModule(bounds, target, reinterpret_cast<FontModuleEntry>(s.text.font_dll_entry), font, style, cell, x, y, red,
                   green, blue);
    return;
  }
  FontGlyphs& glyphs = GlyphsOf(s.text.glyphs, font);
  const FilteredGlyph& g = GlyphOf(s.text.glyphs, glyphs, lead, trail);
  // The shadow setting of the style takes effect only on this path; the plain and module paths do
  // not read it.
  BlendGlyph(g, x, y, TextInk(s, red, green, blue, style.shadow != 0), bounds, target, layer);
}

void ClearLayerArea(TextLayer& layer, const PixelRect& rect) {
  // Cutting first keeps both fills inside their rows; a rectangle wholly outside leaves nothing to
  // clear.
  const PixelRect r = IntersectRects(rect, FullRect(layer.width, layer.height));
  if (IsEmptyRect(r) || layer.colour.dib.empty()) return;
  for (int32_t y = r.y1; y <= r.y2; ++y) {
    // Mask and colour are cleared together, with one and three bytes per pixel: columns 10 to 19
    // take 10 mask bytes from byte 10 and 30 colour bytes from byte 30.
    std::memset(layer.mask_row(y) + r.x1, 0, static_cast<size_t>(RectWidth(r)));
    std::memset(layer.colour.dib.row(y) + 3 * static_cast<size_t>(r.x1), 0, 3 * static_cast<size_t>(RectWidth(r)));
  }
}
