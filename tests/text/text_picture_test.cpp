// Text drawn into pictures: the ":s" image tag.
#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "gfx/load_picture.h"
#include "text/text_test_support.h"

namespace {

TEST(TextPicture, OneAlphaCellPerColourWithItsShadowInTheMask) {
  GameRun run = RunText("");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EngineState& s = *run.state;
  Surface p;
  LoadPicture(s, p, SjisOf(":s/6,6,0;#ff0000#0000ffあい"));
  // Two characters of 6 with advance 6, one pixel for the shadow: 13 wide; two halves per
  // cell, two cells.
  ASSERT_EQ(p.dib.width, 52);
  ASSERT_EQ(p.dib.height, 6);
  EXPECT_EQ(p.cells, 2);
  EXPECT_EQ(p.trans_mode, TransMode::ALPHA);
  EXPECT_TRUE(p.premultiplied);
  // Bold synthetic glyphs: columns 1 to 4 full, column 5 at 12 x 255 / 16 = 191.
  EXPECT_EQ(GetPixel(p, 1, 1), (Bgr{0, 0, 255}));
  EXPECT_EQ(GetPixel(p, 5, 1), (Bgr{0, 0, 191}));
  EXPECT_EQ(GetPixel(p, 0, 0), Bgr{});
  // The mask half: 0 where the text is opaque, 255 where nothing is; the shadow right of
  // column 5 leaves T(255, 64) = 64 of the background.
  EXPECT_EQ(GetPixel(p, 13 + 1, 1), Bgr{});
  EXPECT_EQ(GetPixel(p, 13 + 0, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(GetPixel(p, 13 + 6, 1), (Bgr{64, 64, 64}));
  EXPECT_EQ(GetPixel(p, 13 + 12, 1), (Bgr{64, 64, 64}));  // the last shadow column
  // The second cell is the same text in blue.
  EXPECT_EQ(GetPixel(p, 26 + 1, 1), (Bgr{255, 0, 0}));
  EXPECT_EQ(GetPixel(p, 26 + 13 + 1, 1), Bgr{});
}

// Half-width characters share a cell two by two; one next to a two-byte character takes a
// cell alone, so that the two-byte character keeps its own cell.
TEST(TextPicture, HalfWidthCharactersNeverSplitATwoByteOne) {
  struct Case {
    const char* text;
    int32_t cells;
    int32_t full_width_cell;  // a cell holding a two-byte character, or -1
  } cases[] = {{"Start", 3, -1}, {"a漢", 2, 1}, {"漢ab", 2, 0}, {"ab漢c", 3, 1}};
  GameRun run = RunText("");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  for (const Case& c : cases) {
    Surface p;
    LoadPicture(*run.state, p, SjisOf(std::string(":s/6,6,0;#ffffff") + c.text));
    EXPECT_EQ(p.dib.width, 2 * (6 * c.cells + 1)) << c.text;
    // A two-byte glyph inks its cell's right part too ([1, 5) of 6); a half-width one does not.
    if (c.full_width_cell >= 0) {
      EXPECT_EQ(GetPixel(p, 6 * c.full_width_cell + 4, 3), (Bgr{255, 255, 255})) << c.text;
    }
  }
}

TEST(TextPicture, OutlineModeDrawsABlackRing) {
  GameRun run = RunText("");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  Surface p;
  LoadPicture(*run.state, p, SjisOf(":s/6,6,0,2;#ffffffあ"));
  // Mode 2: two pixels more each way; the plain 6 x 6 glyph (inked over [1, 5) both ways, one
  // wider for bold) in white one right and one down, black around it.
  ASSERT_EQ(p.dib.width, 2 * (6 + 2));
  ASSERT_EQ(p.dib.height, 8);
  EXPECT_EQ(GetPixel(p, 2, 2), (Bgr{255, 255, 255}));
  EXPECT_EQ(GetPixel(p, 1, 2), Bgr{});
  EXPECT_EQ(GetPixel(p, 8 + 1, 2), Bgr{});                   // the ring is opaque black
  EXPECT_EQ(GetPixel(p, 8 + 0, 0), (Bgr{255, 255, 255}));    // outside it, transparent
}

}  // namespace
