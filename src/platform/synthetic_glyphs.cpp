// The synthetic glyph source: rectangles in place of letters, for tests that pin pixels.
#include <algorithm>

#include "platform/glyph_source.h"
#include "platform/sjis.h"

namespace {

// Clips a half-open box to the map, so x2 and y2 are not painted.
void FillRect(CoverageMap& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, target.width);
  y2 = std::min(y2, target.height);
  // Clipping a box wholly off the left or right edge leaves x2 below x1; the max makes that an
  // empty range, since std::fill needs an end not before its start.
  for (int32_t y = y1; y < y2; ++y) std::fill(target.row(y) + x1, target.row(y) + std::max(x1, x2), uint8_t{255});
}

class SyntheticSource final : public GlyphSource {
 public:
  bool DrawText(const GlyphFont& font, std::string_view text, int32_t x, int32_t y, CoverageMap& target) override {
    if (font.height <= 0 || font.height > kMaxGlyphPixels || font.width < 0 || font.width > kMaxGlyphPixels)
      return false;
    // Width 0 takes half the height: height 24 gives 12 for a one-byte character and 24 for a
    // two-byte one.
    const int32_t half = font.width > 0 ? font.width : font.height / 2;
    const int32_t grow = font.weight >= 600 ? 1 : 0;
    int64_t pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(text[i]);
      bool two_byte = IsSjisLeadByte(b);
      // A lead byte with no trail byte ends the drawing, and the call still returns true.
      if (two_byte && i + 1 >= text.size()) break;
      const unsigned char trail = two_byte ? static_cast<unsigned char>(text[i + 1]) : 0;
      const int32_t advance = two_byte ? 2 * half : half;
      // Both spaces, 0x20 and the full-width 0x81 0x40, paint nothing but still move the pen.
      const bool blank = (!two_byte && b == 0x20) || (b == 0x81 && trail == 0x40);
      if (two_byte) ++i;
      if (!blank) {
        if (font.vertical) {
          const int32_t top = static_cast<int32_t>(y + pen);
          FillRect(target, x + font.height / 6, top + advance / 6, x + font.height - font.height / 6 + grow,
                   top + advance - advance / 6);
        } else {
          // With width 0 and height 24, a two-byte cell at 0,0 is filled from 4 to 20 both ways;
          // weight 600 stretches x to 21 and leaves the advance alone.
          const int32_t left = static_cast<int32_t>(x + pen);
          FillRect(target, left + advance / 6, y + font.height / 6, left + advance - advance / 6 + grow,
                   y + font.height - font.height / 6);
        }
      }
      pen += advance;
    }
    return true;
  }
};

}  // namespace

GlyphSource& SyntheticGlyphSource() {
  static SyntheticSource source;
  return source;
}
