#pragma once
// Filtered glyphs: each character is drawn three times larger into the GlyphScratch, white on
// black (twice, one pixel apart, when bold), and every 3 x 3 block of the scratch becomes one
// coverage value with the weights 1 2 1 / 2 4 2 / 1 2 1 (sum shifted right by 4). The results
// are kept per font and character, so a character is rasterised once per face, size and weight.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/glyph_source.h"

// Glyph sizes the text code accepts (pixels of the output cell).
constexpr int32_t kMaxGlyphSize = 1024;
inline bool GlyphSizeValid(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kMaxGlyphSize && height <= kMaxGlyphSize;
}

// A font as the text window creates it: the output cell size; the source font is three times
// that (height 3 x glyph height, half-width 3 x glyph width / 2, or turned for vertical writing).
struct CellFont {
  std::string face_sjis;  // the face in use, without "@"
  int32_t glyph_width = 26;
  int32_t glyph_height = 26;
  int32_t weight = 0;        // 700 for bold text and for ruby
  bool double_draw = false;  // bold: drawn a second time one pixel to the right
  bool vertical = false;
  bool operator==(const CellFont&) const = default;
};

struct FilteredGlyph {
  int32_t width = 0;   // glyph width x glyph height; 0 when the glyph could not be drawn
  int32_t height = 0;
  int32_t ink_top = 0;     // rows [ink_top, ink_bottom) hold every non-zero value
  int32_t ink_bottom = 0;
  std::vector<uint8_t> coverage;  // width * height, top row first
  // The coverage spread over the three bytes of each pixel for the row blenders: per row one
  // empty pixel, the width's pixels, one more empty pixel (where the last one's shadow falls).
  std::vector<uint8_t> spread;
  const uint8_t* row(int32_t y) const { return coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  size_t spread_stride() const { return 3 * (static_cast<size_t>(width) + 2); }
  // Coverage bytes of row y from pixel 0; the pixel before pixel 0 is at spread_row(y) - 3.
  const uint8_t* spread_row(int32_t y) const { return spread.data() + static_cast<size_t>(y) * spread_stride() + 3; }
};

// The glyphs of one font, by character code (lead byte << 8 | trail byte).
struct FontGlyphs {
  CellFont font;
  std::unordered_map<uint32_t, FilteredGlyph> glyphs;
};

struct GlyphCache {
  GlyphSource* source = nullptr;  // null: the installed fonts
  std::vector<std::unique_ptr<FontGlyphs>> fonts;
  CoverageMap scratch;            // GlyphScratch: grown, never shrunk
};

// The glyphs of a font, created on first use. Stable while the cache lives.
FontGlyphs& GlyphsOf(GlyphCache& cache, const CellFont& font);
// The filtered glyph of a two-byte character (or a pair of single-byte characters).
const FilteredGlyph& GlyphOf(GlyphCache& cache, FontGlyphs& glyphs, unsigned char first, unsigned char second);
// Forgets every glyph (a new glyph source, or the memory is wanted back).
void ClearGlyphCache(GlyphCache& cache);

// The source font of a cell font: what the supersampled drawing asks the glyph source for.
GlyphFont SourceFontOf(const CellFont& font);
// The 3 x 3 filter of a scratch map drawn at three times the output size (exposed for tests).
void FilterScratch(const CoverageMap& scratch, int32_t width, int32_t height, FilteredGlyph& out);
// The inked rows and the spread rows of a glyph whose size and coverage are set.
void PrepareGlyph(FilteredGlyph& glyph);
