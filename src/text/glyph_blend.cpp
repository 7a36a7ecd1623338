/*
 * Draws antialiased characters into 24-bit pictures and can redraw them later from a stored layer.
 * An ink is prepared first, holding the colour multiplied by each possible coverage, so that
 * blending needs only table lookups and additions. BlendGlyph copies the glyph into the layer, if
 * one is given, and then mixes it into the target with its shadow. DrawTextLayerPixels repeats
 * that mixing from the layer's mask and colours, without needing the glyphs or the ink. In both,
 * shadows must reach the background before the ink that covers them.
 */
#include "text/glyph_blend.h"

#include <algorithm>
#include <cstring>

#include "gfx/mul_table.h"

namespace {

// Row 255 - a of the table scales by what the coverage leaves: with d = 200 and a = 51, 200 * 204
// / 255 gives 160. The coverage must not exceed 255, or the row index wraps.
inline void Darken(uint8_t* p, uint32_t a) {
  const uint8_t* m = &kMulTable[(255 - a) << 8];
  p[0] = m[p[0]];
  p[1] = m[p[1]];
  p[2] = m[p[2]];
}

inline uint8_t Add(uint32_t a, uint32_t b) { return static_cast<uint8_t>(std::min<uint32_t>(255, a + b)); }

// The pixel loops step three bytes at a time, so other depths are refused.
bool Drawable(const Surface& s) { return !s.dib.empty() && s.dib.bits_per_pixel() == 24; }

void StoreInLayer(const FilteredGlyph& g, int32_t x, int32_t y, const GlyphInk& t, TextLayer& layer) {
  // The colour picture must cover the whole layer, since the cuts below test only the layer's own
  // size.
  if (!Drawable(layer.colour) || layer.colour.dib.width < layer.width || layer.colour.dib.height < layer.height)
    return;
  // At x = -3 the first three glyph columns are skipped, and i0 = 3 lands on layer column 0.
  const int32_t i0 = std::max(0, -x);
  const int32_t i1 = std::min(g.width, layer.width - x);
  if (i0 >= i1) return;
  for (int32_t j = 0; j < g.height; ++j) {
    const int32_t ty = y + j;
    if (ty < 0 || ty >= layer.height) continue;
    const uint8_t* cov = g.row(j);
    // Coverage is replaced, not blended, so a later glyph wipes whatever the layer held under its
    // cell.
    std::memcpy(layer.mask_row(ty) + x + i0, cov + i0, static_cast<size_t>(i1 - i0));
    uint8_t* c = layer.colour.dib.row(ty) + 3 * static_cast<size_t>(x + i0);
    for (int32_t i = i0; i < i1; ++i, c += 3) {
      const uint8_t a = cov[i];
      c[0] = t.blue[a];
      c[1] = t.green[a];
      c[2] = t.red[a];
    }
  }
}

}  // namespace

GlyphInk MakeGlyphInk(int32_t red, int32_t green, int32_t blue, GlyphShadow shadow, int32_t dx, int32_t dy) {
  GlyphInk ink;
  ink.shadow = shadow;
  ink.dx = dx;
  ink.dy = dy;
  for (uint32_t a = 0; a < 256; ++a) {
    // The casts keep the low eight bits, so components are expected in 0 to 255. A component of
    // 200 at coverage 51 is stored as 40.
    ink.blue[a] = MulTableAt(static_cast<uint8_t>(blue), a);
    ink.green[a] = MulTableAt(static_cast<uint8_t>(green), a);
    ink.red[a] = MulTableAt(static_cast<uint8_t>(red), a);
  }
  return ink;
}

GlyphInk TextInk(const EngineState& s, int32_t red, int32_t green, int32_t blue, bool shadow) {
  const ShadeDistance& shade = s.text.shade;
  // The shade distance matters only when the shadow switch is on; Ruby is never chosen here.
  const GlyphShadow form = !shadow ? GlyphShadow::None : shade.on ? GlyphShadow::Shade : GlyphShadow::Default;
  return MakeGlyphInk(red, green, blue, form, shade.dx, shade.dy);
}

void BlendGlyph(const FilteredGlyph& g, int32_t x, int32_t y, const GlyphInk& ink, const ScreenSize& screen,
                Surface& target, TextLayer* layer) {
  if (g.width <= 0 || g.height <= 0) return;
  const GlyphInk& t = ink;
  // The layer is filled before the target is checked, so it receives the glyph even if the target
  // cannot be drawn on.
  if (layer) StoreInLayer(g, x, y, t, *layer);
  if (!Drawable(target)) return;
  DibImage& dib = target.dib;
  const int32_t w = std::min(screen.width, dib.width);
  const int32_t h = std::min(screen.height, dib.height);

  // The shade needs a full pass of its own: done pixel by pixel with the character, it would
  // darken ink already drawn.
  if (ink.shadow == GlyphShadow::Shade) {
    // 64-bit sums keep a large offset from overflowing.
    const int64_t sx = int64_t{x} + ink.dx;
    const int64_t sy = int64_t{y} + ink.dy;
    for (int32_t j = g.ink_top; j < g.ink_bottom; ++j) {
      const int64_t ty = sy + j;
      if (ty < 0 || ty >= h) continue;
      const uint8_t* cov = g.row(j);
      uint8_t* row = dib.row(static_cast<int32_t>(ty));
      const int64_t i0 = std::max<int64_t>(0, -sx);
      const int64_t i1 = std::min<int64_t>(g.width, w - sx);
      for (int64_t i = i0; i < i1; ++i)
        if (cov[i]) Darken(row + 3 * (sx + i), cov[i]);
    }
  }

  // Shadow left by the previous pixel of the row onto the next one.
  const GlyphShadow trailing = ink.shadow == GlyphShadow::Default || ink.shadow == GlyphShadow::Ruby ? ink.shadow
                                                                                                       : GlyphShadow::None;
  // A trailing shadow needs one column past the glyph: at width 24 the loop reaches i = 24, where
  // coverage counts as 0 and only the shadow falls.
  const int32_t last = trailing == GlyphShadow::None ? g.width - 1 : g.width;
  for (int32_t j = g.ink_top; j < g.ink_bottom; ++j) {
    const int32_t ty = y + j;
    if (ty < 0 || ty >= h) continue;
    const uint8_t* cov = g.row(j);
    uint8_t* row = dib.row(ty);
    uint32_t prev = 0;
    for (int32_t i = 0; i <= last; ++i) {
      const uint32_t a = i < g.width ? cov[i] : 0;
      const int64_t tx = int64_t{x} + i;
      if ((a | prev) != 0 && tx >= 0 && tx < w) {
        uint8_t* p = row + 3 * tx;
        // The left neighbour's shadow goes on before this pixel's own ink, so it dims the
        // background and not the character.
        if (prev) {
          if (trailing == GlyphShadow::Default) {
            Darken(p, prev);
          } else {
            p[0] >>= 2;
            p[1] >>= 2;
            p[2] >>= 2;
          }
        }
        if (a) {
          const uint8_t* m = &kMulTable[(255 - a) << 8];
          p[0] = Add(m[p[0]], t.blue[a]);
          p[1] = Add(m[p[1]], t.green[a]);
          p[2] = Add(m[p[2]], t.red[a]);
        }
      }
      // Updated even for pixels off the screen, so a glyph cut at the left edge still shadows
      // column 0. For Ruby, coverage 64 leaves no shadow and 65 does.
      prev = trailing == GlyphShadow::Default ? a : (trailing == GlyphShadow::Ruby && a > 64) ? a : 0;
    }
  }
}

void DrawTextLayerPixels(const TextLayer& layer, Surface& target, const ClipRect& area, const ClipRect& source,
                         bool shadow, const ShadeDistance& shade) {
  if (!Drawable(target) || !Drawable(layer.colour) || layer.mask.empty()) return;
  const int32_t w = std::min({layer.width, target.dib.width, layer.colour.dib.width});
  const int32_t h = std::min({layer.height, target.dib.height, layer.colour.dib.height});
  // Corners are inclusive, hence the limits w - 1 and h - 1 and the <= loops.
  const int32_t x1 = std::max(area.x1, 0), y1 = std::max(area.y1, 0);
  const int32_t x2 = std::min(area.x2, w - 1), y2 = std::min(area.y2, h - 1);
  if (x1 > x2 || y1 > y2) return;
  const int32_t sx1 = std::max(source.x1, 0), sy1 = std::max(source.y1, 0);
  const int32_t sx2 = std::min(source.x2, w - 1), sy2 = std::min(source.y2, h - 1);

  if (shadow && shade.on) {
    // Each pixel of the area is darkened by the coverage (dx, dy) before it.
    for (int32_t ty = y1; ty <= y2; ++ty) {
      const int64_t sy = int64_t{ty} - shade.dy;
      if (sy < sy1 || sy > sy2) continue;
      const uint8_t* mask = layer.mask_row(static_cast<int32_t>(sy));
      uint8_t* row = target.dib.row(ty);
      // Target columns are the source columns moved by dx: source 10 to 100 with dx = 2 allows 12
      // to 102. This keeps the mask index below inside the source.
      const int64_t t0 = std::max<int64_t>(x1, int64_t{sx1} + shade.dx);
      const int64_t t1 = std::min<int64_t>(x2, int64_t{sx2} + shade.dx);
      for (int64_t tx = t0; tx <= t1; ++tx) {
        const uint8_t a = mask[tx - shade.dx];
        if (a) Darken(row + 3 * tx, a);
      }
    }
  }

  const bool trailing = shadow && !shade.on;
  for (int32_t ty = y1; ty <= y2; ++ty) {
    const uint8_t* mask = layer.mask_row(ty);
    const uint8_t* colour = layer.colour.dib.row(ty);
    uint8_t* row = target.dib.row(ty);
    // The pixel just left of the area is not redrawn, but its shadow falls into the first column.
    // Starting from 0 would leave a seam when only part of the window is redrawn.
    uint32_t prev = trailing && x1 - 1 >= sx1 && ty >= sy1 && ty <= sy2 ? mask[x1 - 1] : 0;
    for (int32_t tx = x1; tx <= x2; ++tx) {
      const uint32_t a = mask[tx];
      if ((a | prev) != 0) {
        uint8_t* p = row + 3 * static_cast<size_t>(tx);
        if (prev) Darken(p, prev);
        if (a) {
          const uint8_t* m = &kMulTable[(255 - a) << 8];
          const uint8_t* c = colour + 3 * static_cast<size_t>(tx);
          // The stored colour is already multiplied by its coverage, so only the background is
          // scaled here.
          p[0] = Add(m[p[0]], c[0]);
          p[1] = Add(m[p[1]], c[1]);
          p[2] = Add(m[p[2]], c[2]);
        }
      }
      prev = trailing ? a : 0;
    }
  }
}
