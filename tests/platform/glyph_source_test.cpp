// Glyphs from the installed fonts: where they land and how large they are, not their bytes.
#include <gtest/gtest.h>

#include "platform/glyph_source.h"
#include "support/engine_harness.h"

namespace {

struct Box {
  int32_t x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;  // inclusive; x2 < 0: no ink
  int32_t width() const { return x2 - x1 + 1; }
  int32_t height() const { return y2 - y1 + 1; }
};

Box InkBox(CoverageMap& map) {
  Box b;
  for (int32_t y = 0; y < map.height; ++y)
    for (int32_t x = 0; x < map.width; ++x)
      if (map.row(y)[x] >= 64) {
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
      }
  return b;
}

Box Draw(const std::string& face_utf8, const std::string& text_utf8, int32_t height, int32_t width, bool vertical,
         int32_t x = 10, int32_t y = 10, CoverageMap* keep = nullptr) {
  GlyphFont font;
  font.face_sjis = SjisOf(face_utf8);
  font.height = height;
  font.width = width;
  font.vertical = vertical;
  CoverageMap map;
  map.Reset(200, 200);
  EXPECT_TRUE(SystemGlyphSource().DrawText(font, SjisOf(text_utf8), x, y, map));
  if (keep) *keep = map;
  return InkBox(map);
}

TEST(SystemGlyphs, AFullWidthCharacterFillsItsCellFromTheDrawingPosition) {
  // Cell height 78, half-width 39: a full-width character is 78 wide; its ink lies inside the
  // cell whose top-left is the drawing position, and reaches most of it.
  Box b = Draw("ＭＳ ゴシック", "■", 78, 39, false);
  ASSERT_GE(b.x2, 0);
  EXPECT_GE(b.x1, 10);
  EXPECT_GE(b.y1, 10);
  EXPECT_LT(b.x2, 10 + 78);
  EXPECT_LT(b.y2, 10 + 78);
  EXPECT_GT(b.width(), 50);
  EXPECT_GT(b.height(), 50);
  // The glyph's box ends at the baseline, the cell's ascent: 1802 / 2203 of 78 for this face
  // (about 64 pixels), with the descent below it.
  Box under = Draw("ＭＳ ゴシック", "_", 78, 39, false);
  EXPECT_NEAR(under.y1, 10 + 64, 8);
}

TEST(SystemGlyphs, HalfWidthCharactersTakeHalfTheAdvance) {
  Box a = Draw("ＭＳ ゴシック", "A", 78, 39, false);
  EXPECT_LT(a.x2, 10 + 39);
  Box two = Draw("ＭＳ ゴシック", "AA", 78, 39, false);
  EXPECT_GE(two.x2, 10 + 39);
  EXPECT_LT(two.x2, 10 + 78);
  EXPECT_EQ(two.x1, a.x1);
}

TEST(SystemGlyphs, UsualFaceNamesResolveToJapaneseFaces) {
  CoverageMap gothic, alias, mincho;
  Draw("IPAGothic", "永", 60, 30, false, 0, 0, &gothic);
  Draw("ＭＳ ゴシック", "永", 60, 30, false, 0, 0, &alias);
  Draw("ＭＳ 明朝", "永", 60, 30, false, 0, 0, &mincho);
  EXPECT_EQ(gothic.coverage, alias.coverage);
  EXPECT_NE(gothic.coverage, mincho.coverage);
  // A face that does not exist still shows Japanese text.
  EXPECT_GT(Draw("No Such Face 42", "永", 60, 30, false).width(), 30);
}

TEST(SystemGlyphs, VerticalFacesUseVerticalFormsAndTurnHalfWidthCharacters) {
  // The long-vowel mark is a horizontal bar on a line and a vertical bar in a column.
  Box level = Draw("ＭＳ ゴシック", "ー", 78, 39, false);
  Box upright = Draw("ＭＳ ゴシック", "ー", 78, 39, true);
  EXPECT_GT(level.width(), 3 * level.height());
  EXPECT_GT(upright.height(), 3 * upright.width());
  // A half-width "l" is tall on a line and lies across the column when turned.
  Box tall = Draw("ＭＳ ゴシック", "l", 78, 39, false);
  Box turned = Draw("ＭＳ ゴシック", "l", 78, 39, true);
  EXPECT_GT(tall.height(), 2 * tall.width());
  EXPECT_GT(turned.width(), 2 * turned.height());
  EXPECT_GE(turned.x1, 10);
  EXPECT_LT(turned.x2, 10 + 78);
  // Cells go down the column: the second character starts below the first.
  Box pair = Draw("ＭＳ ゴシック", "ll", 78, 39, true);
  EXPECT_GE(pair.y2, 10 + 39);
}

TEST(SystemGlyphs, RefusesAbsurdSizes) {
  GlyphFont font;
  CoverageMap map;
  map.Reset(4, 4);
  for (int32_t h : {0, -1, kMaxGlyphPixels + 1}) {
    font.height = h;
    EXPECT_FALSE(SystemGlyphSource().DrawText(font, "A", 0, 0, map)) << h;
  }
}

}  // namespace
