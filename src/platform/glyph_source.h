#pragma once
// Glyphs as coverage maps (0 = background, 255 = ink), from installed fonts or from a small
// synthetic source for exact tests. The font is named and sized the way the original platform's
// font call takes it: a face name (Shift_JIS), the character cell height (ascent + descent) and
// the half-width character width in pixels, a weight from 0 to 1000 (600 and above draw bold),
// and the vertical form of the face (the "@" faces).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GlyphFont {
  std::string face_sjis;    // without the "@" of the vertical faces
  int32_t height = 16;      // cell height in pixels: the glyph's top at the drawing position,
                            // its baseline at the ascent
  int32_t width = 8;        // half-width character width in pixels; 0: the face's own proportions
  int32_t weight = 0;
  bool vertical = false;    // cells go downwards, each `height` pixels wide; two-byte characters
                            // stand upright in their vertical forms, single-byte characters are
                            // turned a quarter turn clockwise
  bool monochrome = false;  // two-level ink (0 or 255), as the unfiltered drawing modes want it
};

// Sizes a GlyphSource accepts; anything outside is refused (DrawText returns false).
constexpr int32_t kMaxGlyphPixels = 4096;

struct CoverageMap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // width * height, top row first
  void Reset(int32_t w, int32_t h) {
    width = w;
    height = h;
    coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  }
  uint8_t* row(int32_t y) { return coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // Draws the Shift_JIS text with the top-left of its first cell at (x, y), clipped to the map.
  // Ink is combined with what the map holds by taking the larger value. A lead byte without its
  // trail byte ends the text. False when no font could be opened or the size is refused.
  virtual bool DrawText(const GlyphFont& font, std::string_view text_sjis, int32_t x, int32_t y,
                        CoverageMap& target) = 0;
};

// The installed fonts (FreeType, faces found through fontconfig). Shared by the whole process
// and safe to call from any thread.
GlyphSource& SystemGlyphSource();

// A font-free source whose glyphs are plain rectangles, so that tests can state every pixel:
// a character's advance is the width (single-byte) or twice the width (two-byte; the width is
// height / 2 when 0), and its ink is the rectangle of its cell inset by advance / 6 on the left
// and right and height / 6 at the top and bottom, one pixel wider on the right when bold. The
// spaces (0x20 and the full-width space) have no ink. Vertical text stacks the same cells
// downwards, each `height` wide and `advance` tall, with the insets turned the same way.
GlyphSource& SyntheticGlyphSource();
