/*
 * Glyphs are made on demand. GlyphsOf finds or adds a font's map, and GlyphOf looks the character
 * up there; on a miss it draws the character at triple size into the scratch map, which the fonts
 * share, and FilterScratch reduces that to coverage. PrepareGlyph then derives the inked rows and
 * the padded rows the blenders read. Since the scratch is reused, it must be black again before
 * another character is drawn.
 */
#include "text/glyph_cache.h"

#include <algorithm>

namespace {

GlyphSource& SourceOf(const GlyphCache& cache) { return cache.source ? *cache.source : SystemGlyphSource(); }

}  // namespace

GlyphFont SourceFontOf(const CellFont& font) {
  GlyphFont f;
  f.face_sjis = font.face_sjis;
  // Vertical writing turns the cell: the font's height runs across the column.
  f.height = 3 * (font.vertical ? font.glyph_width : font.glyph_height);
  // Multiplying before halving keeps the half pixel of odd sizes: a 25-wide cell gives 75 / 2 =
  // 37, where halving first would give 36.
  f.width = (3 * (font.vertical ? font.glyph_height : font.glyph_width)) / 2;
  f.weight = font.weight;
  f.vertical = font.vertical;
  return f;
}

void FilterScratch(const CoverageMap& scratch, int32_t width, int32_t height, FilteredGlyph& out) {
  out.width = width;
  out.height = height;
  out.coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const size_t stride = static_cast<size_t>(scratch.width);
  for (int32_t j = 0; j < height; ++j) {
    // Rows step by the scratch's own width, which may exceed 3 * width after a larger font. The
    // scratch must hold at least 3 * width by 3 * height.
    const uint8_t* r0 = scratch.coverage.data() + static_cast<size_t>(3 * j) * stride;
    const uint8_t* r1 = r0 + stride;
    const uint8_t* r2 = r1 + stride;
    uint8_t* dst = out.coverage.data() + static_cast<size_t>(j) * static_cast<size_t>(width);
    for (int32_t i = 0; i < width; ++i) {
      const size_t c = static_cast<size_t>(3 * i);
      const uint32_t sum = r0[c] + 2u * r0[c + 1] + r0[c + 2] + 2u * r1[c] + 4u * r1[c + 1] + 2u * r1[c + 2] + r2[c] +
                           2u * r2[c + 1] + r2[c + 2];
      // The weights add up to 16, so a full block gives 4080 >> 4 = 255 and cannot overflow the
      // byte.
      dst[i] = static_cast<uint8_t>(sum >> 4);
    }
  }
  PrepareGlyph(out);
}

void PrepareGlyph(FilteredGlyph& out) {
  const int32_t width = out.width, height = out.height;
  out.ink_top = height;
  out.ink_bottom = 0;
  for (int32_t j = 0; j < height; ++j) {
    const uint8_t* a = out.row(j);
    if (std::any_of(a, a + width, [](uint8_t v) { return v != 0; })) {
      out.ink_top = std::min(out.ink_top, j);
      out.ink_bottom = j + 1;
    }
  }
  // A blank glyph ends with the empty range [0, 0) instead of [height, 0).
  if (out.ink_bottom == 0) out.ink_top = 0;
  out.spread.assign(out.spread_stride() * static_cast<size_t>(height), 0);
  for (int32_t j = 0; j < height; ++j) {
    // The 3 skips the empty leading pixel. At width 26 a row has 84 bytes: ink in 3 to 80, zeros
    // on both sides.
    uint8_t* d = out.spread.data() + static_cast<size_t>(j) * out.spread_stride() + 3;
    const uint8_t* a = out.row(j);
    for (int32_t i = 0; i < width; ++i) d[3 * i] = d[3 * i + 1] = d[3 * i + 2] = a[i];
  }
}

FontGlyphs& GlyphsOf(GlyphCache& cache, const CellFont& font) {
  for (auto& f : cache.fonts)
    if (f->font == font) return *f;
  // Fonts are held by pointer, so references handed out earlier survive growth of the vector.
  cache.fonts.push_back(std::make_unique<FontGlyphs>());
  cache.fonts.back()->font = font;
  return *cache.fonts.back();
}

const FilteredGlyph& GlyphOf(GlyphCache& cache, FontGlyphs& glyphs, unsigned char first, unsigned char second) {
  const uint32_t code = (uint32_t{first} << 8) | second;
  auto it = glyphs.glyphs.find(code);
  if (it != glyphs.glyphs.end()) return it->second;
  // The entry exists before drawing, so a bad size or failed draw leaves an empty glyph that later
  // calls return without trying again.
  FilteredGlyph& out = glyphs.glyphs[code];
  const CellFont& font = glyphs.font;
  if (!GlyphSizeValid(font.glyph_width, font.glyph_height)) return out;
  const int32_t sw = 3 * font.glyph_width;
  const int32_t sh = 3 * font.glyph_height;
  // GlyphScratch: at least 3 x glyph width by 3 x glyph height, black.
  if (cache.scratch.width < sw || cache.scratch.height < sh)
    cache.scratch.Reset(std::max(sw, cache.scratch.width), std::max(sh, cache.scratch.height));
  else
    std::fill(cache.scratch.coverage.begin(), cache.scratch.coverage.end(), uint8_t{0});
  const char text[2] = {static_cast<char>(first), static_cast<char>(second)};
  const std::string_view cell(text, second ? 2 : 1);
  const GlyphFont source_font = SourceFontOf(font);
  GlyphSource& source = SourceOf(cache);
  if (!source.DrawText(source_font, cell, 0, 0, cache.scratch)) return out;
  // One scratch pixel is a third of an output pixel. The scratch is not cleared in between, and a
  // failure here still leaves the first drawing to be filtered.
  if (font.double_draw) source.DrawText(source_font, cell, 1, 0, cache.scratch);
  FilterScratch(cache.scratch, font.glyph_width, font.glyph_height, out);
  return out;
}

// References from GlyphsOf and GlyphOf dangle after this; the chosen source stays.
void ClearGlyphCache(GlyphCache& cache) {
  cache.fonts.clear();
  cache.scratch = CoverageMap{};
}
