/*
 * Blends prepared glyphs and stored text into 24-bit images, with or without a shadow.
 * MakeGlyphInk and TextInk turn a colour and the shade settings into the lookup tables and byte
 * pattern that BlendGlyph reads. BlendGlyph can also keep a glyph's coverage and colour in a
 * TextLayer, which DrawTextLayerPixels later composes onto a surface, choosing the shadow at that
 * point. The row kernels receive bare pointers and sizes, so ranges are cut to the images before a
 * kernel is called.
 */
#include "text/glyph_blend.h"

#include <algorithm>
#include <cstring>

#include "gfx/mul_table.h"
#include "text/glyph_rows.h"

namespace {

// The table has 256 entries for each factor, so a coverage of 55 uses the row for 200, starting at
// entry 51200. Higher coverage leaves less of the pixel.
inline void Darken(uint8_t* p, uint32_t a) {
  const uint8_t* m = &kMulTable[(255 - a) << 8];
  p[0] = m[p[0]];
  p[1] = m[p[1]];
  p[2] = m[p[2]];
}

// Stops at 255: 200 + 100 gives 255, where a plain byte would wrap to 44.
inline uint8_t Add(uint32_t a, uint32_t b) { return static_cast<uint8_t>(std::min<uint32_t>(255, a + b)); }

// The pixel arithmetic here steps 3 bytes per pixel, so other depths are refused.
bool Drawable(const Surface& s) { return !s.dib.empty() && s.dib.bits_per_pixel() == 24; }

// Coverage of no pixel and a colour of black, as long as any spread row.
const uint8_t* Zeros() {
  static const std::vector<uint8_t> zeros(3 * (static_cast<size_t>(kMaxGlyphSize) + 2) + kColourPatternBytes, 0);
  return zeros.data();
}

// The glyph's rows [j0, j1) over pixels [i0, i1) of the glyph (i may reach the width: the
// pixel after the glyph, where only the shadow falls), with its top-left at (x, y) of the
// target. Rows and pixels are already cut to the target.
void BlendRows(DibImage& dib, int64_t x, int64_t y, const FilteredGlyph& g, int32_t j0, int32_t j1, int64_t i0,
               int64_t i1, bool own_shadow, bool black, const GlyphInk& ink) {
  if (i0 >= i1 || j0 >= j1) return;
  GlyphRows r;
  r.dst = dib.row(static_cast<int32_t>(y + j0)) + 3 * (x + i0);
  // The stride is negative because the next row down lies at a lower address in the image.
  r.dst_stride = -static_cast<ptrdiff_t>(dib.stride);
  r.cover = g.spread_row(j0) + 3 * i0;
  r.cover_stride = static_cast<ptrdiff_t>(g.spread_stride());
  // One pixel is 3 spread bytes, so this is the coverage of the pixel to the left. At i0 = 0 it
  // points before the row, and with i1 = width + 1 the coverage is read past the glyph, so spread
  // rows need a margin pixel at both ends.
  r.shadow = own_shadow ? r.cover - 3 : Zeros();
  // Zeros() is a single row, so a stride of 0 makes every glyph row read it again.
  r.shadow_stride = own_shadow ? r.cover_stride : 0;
  r.colour = black ? Zeros() : ink.pattern;
  r.white = !black && ink.white;
  r.bytes = static_cast<size_t>(3 * (i1 - i0));
  r.rows = j1 - j0;
  GlyphRowKernelsInUse().blend(r);
}

// Replaces what the layer held in the glyph's box instead of blending with it, zero coverage
// included. The ink's shadow is not stored.
void StoreInLayer(const FilteredGlyph& g, int32_t x, int32_t y, const GlyphInk& t, TextLayer& layer) {
  if (!Drawable(layer.colour) || layer.colour.dib.width < layer.width || layer.colour.dib.height < layer.height)
    return;
  // For x = -4, a 24-pixel glyph and a layer 640 wide, this keeps glyph pixels 4 to 23.
  const int32_t i0 = std::max(0, -x);
  const int32_t i1 = std::min(g.width, layer.width - x);
  if (i0 >= i1) return;
  const int32_t j0 = std::max(0, -y);
  const int32_t j1 = std::min(g.height, layer.height - y);
  const size_t bytes = 3 * static_cast<size_t>(i1 - i0);
  for (int32_t j = j0; j < j1; ++j) {
    CopyGlyphBytes(layer.mask_row(y + j) + x + i0, g.row(j) + i0, static_cast<size_t>(i1 - i0));
    // Rows above and below the ink are not given to the kernel, so their old colour is cleared
    // here to match the coverage just copied.
    if (j < g.ink_top || j >= g.ink_bottom)
      std::memset(layer.colour.dib.row(y + j) + 3 * static_cast<size_t>(x + i0), 0, bytes);
  }
  const int32_t k0 = std::max(j0, g.ink_top), k1 = std::min(j1, g.ink_bottom);
  if (k0 >= k1) return;
  GlyphRows r{};
  r.dst = layer.colour.dib.row(y + k0) + 3 * static_cast<size_t>(x + i0);
  r.dst_stride = -static_cast<ptrdiff_t>(layer.colour.dib.stride);
  r.cover = g.spread_row(k0) + 3 * static_cast<size_t>(i0);
  r.cover_stride = static_cast<ptrdiff_t>(g.spread_stride());
  r.colour = t.pattern;
  r.white = t.white;
  r.bytes = bytes;
  r.rows = k1 - k0;
  GlyphRowKernelsInUse().premultiply(r);
}

}  // namespace

// Works out each channel's share for all 256 coverages once, so that blending a pixel takes only
// lookups.
GlyphInk MakeGlyphInk(int32_t red, int32_t green, int32_t blue, GlyphShadow shadow, int32_t dx, int32_t dy) {
  GlyphInk ink;
  ink.shadow = shadow;
  ink.dx = dx;
  ink.dy = dy;
  for (uint32_t a = 0; a < 256; ++a) {
    ink.blue[a] = MulTableAt(static_cast<uint8_t>(blue), a);
    ink.green[a] = MulTableAt(static_cast<uint8_t>(green), a);
    ink.red[a] = MulTableAt(static_cast<uint8_t>(red), a);
  }
  const uint8_t bgr[3] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)};
  // Bytes repeat in the image's blue, green, red order: red 10, green 20, blue 30 gives 30, 20,
  // 10, 30 and so on.
  for (size_t k = 0; k < sizeof ink.pattern; ++k) ink.pattern[k] = bgr[k % 3];
  ink.white = blue == 255 && green == 255 && red == 255;
  return ink;
}

// Never picks the Ruby form; that has to be passed to MakeGlyphInk directly. The distances are
// always copied, but BlendGlyph reads them only for Shade.
GlyphInk TextInk(const EngineState& s, int32_t red, int32_t green, int32_t blue, bool shadow) {
  const ShadeDistance& shade = s.text.shade;
  const GlyphShadow form = !shadow ? GlyphShadow::None : shade.on ? GlyphShadow::Shade : GlyphShadow::Default;
  return MakeGlyphInk(red, green, blue, form, shade.dx, shade.dy);
}

void BlendGlyph(const FilteredGlyph& g, int32_t x, int32_t y, const GlyphInk& ink, const ScreenSize& screen,
                Surface& target, TextLayer* layer) {
  // A glyph comes prepared (PrepareGlyph): its spread rows are what the row blenders read.
  if (g.width <= 0 || g.height <= 0 || g.spread.size() != g.spread_stride() * static_cast<size_t>(g.height)) return;
  const GlyphInk& t = ink;
  // Comes before the target is checked, so the layer receives the glyph even when the target can't
  // be drawn on.
  if (layer) StoreInLayer(g, x, y, t, *layer);
  if (!Drawable(target)) return;
  DibImage& dib = target.dib;
  const int32_t w = std::min(screen.width, dib.width);
  const int32_t h = std::min(screen.height, dib.height);

  if (ink.shadow == GlyphShadow::Shade) {
    // The moved character darkens first: black ink under its coverage, no shadow of its own.
    const int64_t sx = int64_t{x} + ink.dx, sy = int64_t{y} + ink.dy;
    // Only rows with ink are visited, cut to the target. The sums are 64-bit so that a far-off
    // position can't overflow.
    const int64_t j0 = std::max<int64_t>(g.ink_top, -sy), j1 = std::min<int64_t>(g.ink_bottom, h - sy);
    BlendRows(dib, sx, sy, g, static_cast<int32_t>(j0), static_cast<int32_t>(std::max(j0, j1)),
              std::max<int64_t>(0, -sx), std::min<int64_t>(g.width, w - sx), false, true, ink);
  }

  if (ink.shadow != GlyphShadow::Ruby) {
    // The default shadow is the coverage of the pixel before, spread one pixel to the right.
    const bool shadow = ink.shadow == GlyphShadow::Default;
    const int64_t j0 = std::max<int64_t>(g.ink_top, -int64_t{y}), j1 = std::min<int64_t>(g.ink_bottom, int64_t{h} - y);
    BlendRows(dib, x, y, g, static_cast<int32_t>(j0), static_cast<int32_t>(std::max(j0, j1)),
              std::max<int64_t>(0, -int64_t{x}), std::min<int64_t>(shadow ? g.width + 1 : g.width, int64_t{w} - x),
              shadow, false, ink);
    return;
  }

  // Ruby: a neighbour of a pixel above 64 is quartered before the next pixel is blended over it.
  for (int32_t j = g.ink_top; j < g.ink_bottom; ++j) {
    const int32_t ty = y + j;
    if (ty < 0 || ty >= h) continue;
    const uint8_t* cov = g.row(j);
    uint8_t* row = dib.row(ty);
    uint32_t prev = 0;
    // Runs one step past the glyph with coverage 0, so that the last pixel can still darken its
    // right neighbour.
    for (int32_t i = 0; i <= g.width; ++i) {
      const uint32_t a = i < g.width ? cov[i] : 0;
      const int64_t tx = int64_t{x} + i;
      if ((a | prev) != 0 && tx >= 0 && tx < w) {
        uint8_t* p = row + 3 * tx;
        if (prev) {
          // A quarter of the byte remains: 200 becomes 50.
          p[0] >>= 2;
          p[1] >>= 2;
          p[2] >>= 2;
        }
        if (a) {
          const uint8_t* m = &kMulTable[(255 - a) << 8];
          p[0] = Add(m[p[0]], t.blue[a]);
          p[1] = Add(m[p[1]], t.green[a]);
          p[2] = Add(m[p[2]], t.red[a]);
        }
      }
      // Updated for columns outside the target as well, so a glyph cut at the left edge still
      // shades its first visible pixel. Coverage 64 casts nothing, 65 does.
      prev = a > 64 ? a : 0;
    }
  }
}

// Layer and target share one coordinate system. Both rectangles include their last row and column;
// `area` bounds what is drawn, while `source` is consulted only for where shadow coverage may come
// from.
void DrawTextLayerPixels(const TextLayer& layer, Surface& target, const ClipRect& area, const ClipRect& source,
                         bool shadow, const ShadeDistance& shade) {
  if (!Drawable(target) || !Drawable(layer.colour) || layer.mask.empty()) return;
  const int32_t w = std::min({layer.width, target.dib.width, layer.colour.dib.width});
  const int32_t h = std::min({layer.height, target.dib.height, layer.colour.dib.height});
  const int32_t x1 = std::max(area.x1, 0), y1 = std::max(area.y1, 0);
  const int32_t x2 = std::min(area.x2, w - 1), y2 = std::min(area.y2, h - 1);
  if (x1 > x2 || y1 > y2) return;
  const int32_t sx1 = std::max(source.x1, 0), sy1 = std::max(source.y1, 0);
  const int32_t sx2 = std::min(source.x2, w - 1), sy2 = std::min(source.y2, h - 1);

  // This pass finishes before any text is composed, so a moved shadow never darkens characters
  // drawn by this call.
  if (shadow && shade.on) {
    // Each pixel of the area is darkened by the coverage (dx, dy) before it.
    for (int32_t ty = y1; ty <= y2; ++ty) {
      const int64_t sy = int64_t{ty} - shade.dy;
      if (sy < sy1 || sy > sy2) continue;
      const uint8_t* mask = layer.mask_row(static_cast<int32_t>(sy));
      uint8_t* row = target.dib.row(ty);
      // Keeps tx - dx inside the source window, and so inside the mask row: with sx1 = 0 and dx =
      // 3 the shadow starts at column 3 at the earliest.
      const int64_t t0 = std::max<int64_t>(x1, int64_t{sx1} + shade.dx);
      const int64_t t1 = std::min<int64_t>(x2, int64_t{sx2} + shade.dx);
      for (int64_t tx = t0; tx <= t1; ++tx) {
        const uint8_t a = mask[tx - shade.dx];
        if (a) Darken(row + 3 * tx, a);
      }
    }
  }

  const bool trailing = shadow && !shade.on;
  const GlyphRowKernels& kernels = GlyphRowKernelsInUse();
  for (int32_t ty = y1; ty <= y2; ++ty) {
    const uint8_t* mask = layer.mask_row(ty);
    const uint8_t* colour = layer.colour.dib.row(ty);
    uint8_t* row = target.dib.row(ty);
    // A null previous row means no shadow: either none was asked for or the pass above has drawn
    // it.
    if (!trailing) {
      kernels.compose(row + 3 * static_cast<size_t>(x1), mask + x1, nullptr, colour + 3 * static_cast<size_t>(x1),
                      x2 - x1 + 1);
      continue;
    }
    // The first pixel takes the shadow of the one before only when that one lies in the window.
    const uint8_t before = x1 - 1 >= sx1 && ty >= sy1 && ty <= sy2 ? mask[x1 - 1] : 0;
    const uint8_t first_prev[1] = {before};
    // The first pixel goes alone because its left coverage comes from `before`. The rest use the
    // mask itself shifted by one: columns 100 to 109 are composed as 1 and then 9 pixels.
    kernels.compose(row + 3 * static_cast<size_t>(x1), mask + x1, first_prev, colour + 3 * static_cast<size_t>(x1), 1);
    if (x2 > x1)
      kernels.compose(row + 3 * static_cast<size_t>(x1 + 1), mask + x1 + 1, mask + x1,
                      colour + 3 * static_cast<size_t>(x1 + 1), x2 - x1);
  }
}
