/*
 * Checks which part of a picture the plain blit draws when edges, clip rectangles, cells or
 * unusable surfaces limit it. Source pictures carry their own coordinates in the blue byte, so a
 * pixel read back from the destination tells where it came from. Destinations are first filled
 * with a background colour, and a pixel that still has it counts as untouched.
 */
#include <gtest/gtest.h>

#include "gfx/blit_plain.h"
#include "gfx_test_support.h"

namespace {

// Numbered pixels have blue 11 or more and green 0, so none can be mistaken for this colour.
constexpr Bgr kBack{1, 2, 3};

// Pixel (c, r) of the numbered picture has blue 10 * r + c + 11.
Surface NumberedPicture(int32_t width, int32_t height) {
  // ShownPixels can undo the numbering only up to 10 columns, and the blue value must stay within
  // a byte.
  Surface s = MakeSurface(width, height);
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) SetPixel(s, c, r, {static_cast<uint8_t>(10 * r + c + 11), 0, 0});
  return s;
}

// The source pixel (column, row) shown at each destination pixel, or (-1, -1) where untouched.
std::vector<std::pair<int, int>> ShownPixels(const Surface& dest) {
  std::vector<std::pair<int, int>> out;
  for (int32_t y = 0; y < dest.dib.height; ++y)
    for (int32_t x = 0; x < dest.dib.width; ++x) {
      const Bgr p = GetPixel(dest, x, y);
      // For example, blue 34 is 23 above the base: column 3, row 2.
      if (p == kBack) out.emplace_back(-1, -1);
      else out.emplace_back((p.b - 11) % 10, (p.b - 11) / 10);
    }
  return out;
}

}  // namespace

TEST(PlainBlitClip, PartlyLeftAndAboveStartsWithTheRightSourcePixels) {
  Surface source = NumberedPicture(4, 3);
  Surface dest = MakeSurface(5, 5);
  FillAll(dest, kBack);
  // Destination (0, 0) shows source (2, 1). Two columns and two rows stay visible, so (2, 0) and
  // (0, 2) lie just beyond the picture.
  DrawSurface(ScreenSize{5, 5}, source, dest, nullptr, -2, -1);
  EXPECT_EQ(GetPixel(dest, 0, 0).b, 10 * 1 + 2 + 11);
  EXPECT_EQ(GetPixel(dest, 1, 1).b, 10 * 2 + 3 + 11);
  EXPECT_EQ(GetPixel(dest, 2, 0), kBack);
  EXPECT_EQ(GetPixel(dest, 0, 2), kBack);

  // The same against a clip rectangle inside the destination.
  FillAll(dest, kBack);
  // Both corners are inclusive: column 4 is still drawn. Clipping moves the first drawn source
  // pixel to (1, 1), since the picture starts one pixel before the clip on both axes.
  const ClipRect clip{2, 2, 4, 4};
  DrawSurface(ScreenSize{5, 5}, source, dest, &clip, 1, 1);
  EXPECT_EQ(GetPixel(dest, 1, 1), kBack);
  EXPECT_EQ(GetPixel(dest, 2, 2).b, 10 * 1 + 1 + 11);
  EXPECT_EQ(GetPixel(dest, 4, 3).b, 10 * 2 + 3 + 11);
  EXPECT_EQ(GetPixel(dest, 4, 4), kBack);  // below the picture
}

// The screen bounds the drawing even on a larger destination; a clip rectangle larger than the
// destination is cut to it.
TEST(PlainBlitClip, ScreenAndDestinationEdges) {
  Surface source = NumberedPicture(4, 3);
  Surface dest = MakeSurface(8, 8);
  FillAll(dest, kBack);
  // The picture would cover columns 3 to 6 and rows 2 to 4; the 5 x 4 screen leaves columns 3 and
  // 4 of rows 2 and 3.
  DrawSurface(ScreenSize{5, 4}, source, dest, nullptr, 3, 2);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const bool inside = x >= 3 && x <= 4 && y >= 2 && y <= 3;
      EXPECT_EQ(GetPixel(dest, x, y) != kBack, inside) << x << "," << y;
    }
  EXPECT_EQ(GetPixel(dest, 4, 3).b, 10 * 1 + 1 + 11);

  Surface small = MakeSurface(3, 2);
  FillAll(small, kBack);
  const ClipRect huge{-100, -100, 1000, 1000};
  // Here the 3 x 2 destination is the tightest limit, and (2, 1) shows source (1, 0), blue 12.
  DrawSurface(ScreenSize{640, 480}, source, small, &huge, 1, 1);
  EXPECT_EQ(GetPixel(small, 2, 1).b, 1 + 11);
  EXPECT_EQ(GetPixel(small, 0, 0), kBack);

  FillAll(dest, kBack);
  const ClipRect inverted{4, 4, 3, 3};
  // These calls share one destination, so the check after them covers the whole group: an inverted
  // clip, positions exactly one picture or screen size outside, and positions near both ends of
  // the int32_t range.
  DrawSurface(ScreenSize{8, 8}, source, dest, &inverted, 0, 0);
  DrawSurface(ScreenSize{8, 8}, source, dest, nullptr, 8, 0);
  DrawSurface(ScreenSize{8, 8}, source, dest, nullptr, -4, 0);
  DrawSurface(ScreenSize{8, 8}, source, dest, nullptr, 0, -3);
  DrawSurface(ScreenSize{8, 8}, source, dest, nullptr, 2147483600, 2147483600);
  DrawSurface(ScreenSize{8, 8}, source, dest, nullptr, -2147483600, -2147483600);
  for (const auto& p : ShownPixels(dest)) EXPECT_EQ(p, std::make_pair(-1, -1));
}

TEST(PlainBlitClip, CellsAndTheirLimits) {
  Surface source = NumberedPicture(9, 2);
  source.cells = 3;
  Surface dest = MakeSurface(3, 2);
  const ScreenSize screen{3, 2};
  struct Case {
    int32_t cell, drawn, stored;
  };
  // Each cell is 9 / 3 = 3 columns wide. A cell past the last becomes 2, a negative one becomes 0,
  // and the limited value is written back to the source.
  for (const Case c : {Case{1, 1, 1}, Case{3, 2, 2}, Case{50, 2, 2}, Case{-4, 0, 0}}) {
    source.cell = c.cell;
    FillAll(dest, kBack);
    DrawSurface(screen, source, dest, nullptr, 0, 0);
    EXPECT_EQ(source.cell, c.stored);
    EXPECT_EQ(GetPixel(dest, 0, 0).b, 3 * c.drawn + 11) << c.cell;
    EXPECT_EQ(GetPixel(dest, 2, 1).b, 10 + 3 * c.drawn + 2 + 11) << c.cell;
  }

  // ALPHA cells: each cell is colour then mask; only the colour half is drawn.
  Surface alpha = MakeSurface(8, 1);
  // Cells are 4 wide, so cell 1 has its colours in columns 4 and 5 and its masks in 6 and 7. Just
  // the first mask byte counts, and the third destination column stays untouched.
  alpha.trans_mode = TransMode::ALPHA;
  alpha.cells = 2;
  alpha.cell = 1;
  SetPixel(alpha, 4, 0, {100, 100, 100});
  SetPixel(alpha, 5, 0, {200, 200, 200});
  SetPixel(alpha, 6, 0, {0, 9, 9});    // mask of column 4: opaque
  SetPixel(alpha, 7, 0, {255, 0, 0});  // mask of column 5: clear
  Surface d2 = MakeSurface(3, 1);
  FillAll(d2, kBack);
  DrawSurface(ScreenSize{3, 1}, alpha, d2, nullptr, 0, 0);
  EXPECT_EQ(GetPixel(d2, 0, 0), (Bgr{100, 100, 100}));
  EXPECT_EQ(GetPixel(d2, 1, 0), kBack);
  EXPECT_EQ(GetPixel(d2, 2, 0), kBack);
}

TEST(PlainBlitClip, NothingToDraw) {
  Surface source = NumberedPicture(2, 2);
  Surface dest = MakeSurface(4, 4);
  FillAll(dest, kBack);
  Surface empty;
  DrawSurface(ScreenSize{4, 4}, empty, dest, nullptr, 0, 0);
  // The cell width is the picture width divided by this count, so zero has to be caught before the
  // division.
  source.cells = 0;
  DrawSurface(ScreenSize{4, 4}, source, dest, nullptr, 0, 0);
  source.cells = 3;  // cell width 0
  DrawSurface(ScreenSize{4, 4}, source, dest, nullptr, 0, 0);
  Surface deep = MakeSurface(2, 2, 32);
  DrawSurface(ScreenSize{4, 4}, deep, dest, nullptr, 0, 0);
  for (const auto& p : ShownPixels(dest)) EXPECT_EQ(p, std::make_pair(-1, -1));

  // A destination that is not 24-bit is left alone.
  source.cells = 1;
  Surface palette_dest = MakeSurface(4, 4, 8);
  DrawSurface(ScreenSize{4, 4}, source, palette_dest, nullptr, 0, 0);
  // Four rows of 4 one-byte pixels make 16 bytes with no padding, still zero.
  EXPECT_EQ(palette_dest.dib.bits, std::vector<uint8_t>(16, 0));
  DrawSurface(ScreenSize{4, 4}, source, empty, nullptr, 0, 0);
  EXPECT_TRUE(empty.dib.empty());
}
