#include <gtest/gtest.h>

#include <random>

#include "gfx/blit_plain.h"
#include "gfx/blit_transformed.h"
#include "gfx/mul_table.h"
#include "gfx_test_support.h"

namespace {

const ScreenSize kScreen{40, 30};

Surface RandomPicture(int32_t width, int32_t height, std::mt19937& rng) {
  Surface s = MakeSurface(width, height);
  FillRandom(s, rng);
  return s;
}

}  // namespace

// At 100 % and angle 0 (or a whole turn) the rotated blit is the plain blit of the same cell with
// its top-left corner at (cx - w/2, cy - h/2). (The sizes are chosen so that the destination box,
// of radius half the diagonal, covers the whole cell.)
TEST(RotatedBlit, UnturnedEqualsPlainBlit) {
  std::mt19937 rng(5);
  struct Case {
    TransMode mode;
    int32_t alpha;
    int32_t width, height, cells, cell;
  };
  const Case cases[] = {
      {TransMode::COPY, 255, 7, 6, 1, 0},   {TransMode::COPY, 128, 16, 9, 2, 1},  {TransMode::ALPHA, 255, 14, 7, 1, 0},
      {TransMode::ALPHA, 90, 28, 8, 2, 1},  {TransMode::LEFTUP, 255, 9, 8, 1, 0}, {TransMode::SELECT, 40, 6, 6, 3, 2},
  };
  for (const Case& c : cases) {
    for (int32_t angle : {0, 360, -360, 720}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " alpha " << c.alpha << " angle " << angle);
      Surface source = RandomPicture(c.width, c.height, rng);
      // Make some pixels equal to the keys.
      for (int32_t x = 0; x < c.width; x += 3) SetPixel(source, x, 1, GetPixel(source, 0, 0));
      SetPixel(source, 2, 2, {9, 8, 7});
      source.key_blue = 9;
      source.key_green = 8;
      source.key_red = 7;
      source.trans_mode = c.mode;
      source.alpha = c.alpha;
      source.cells = c.cells;
      source.cell = c.cell;
      Surface base = RandomPicture(kScreen.width, kScreen.height, rng);

      const int32_t w = VisibleCellWidth(source);
      const int32_t cx = 17, cy = 11;
      Surface rotated = base;
      DrawSurfaceRotated(source, rotated, cx, cy, 100, 100, angle, 0);
      Surface plain = base;
      Surface plain_source = source;
      plain_source.alpha = c.alpha == 255 ? -1 : c.alpha;
      DrawSurface(kScreen, plain_source, plain, nullptr, cx - w / 2, cy - c.height / 2);
      EXPECT_EQ(FirstDifference(rotated.dib.bits, plain.dib.bits), -1);
      EXPECT_NE(FirstDifference(rotated.dib.bits, base.dib.bits), -1);
    }
  }
}

// 90 degrees turns the picture counter-clockwise: source column c, row r lands at
// (x0 + r, y0 + w - 1 - c) for one placement (x0, y0); the pixel below the centre goes right.
TEST(RotatedBlit, QuarterTurnCounterClockwise) {
  const int32_t w = 5, h = 4;
  Surface source = MakeSurface(w, h);
  for (int32_t r = 0; r < h; ++r)
    for (int32_t c = 0; c < w; ++c) SetPixel(source, c, r, {static_cast<uint8_t>(1 + c + 10 * r), 100, 100});
  source.alpha = 255;
  Surface dest = MakeSurface(20, 20);
  DrawSurfaceRotated(source, dest, 10, 10, 100, 100, 90, 0);

  int32_t x0 = 99, y0 = 99, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x)
      if (GetPixel(dest, x, y).g == 100) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  ASSERT_GE(x1, 0);
  // The box (radius 3 about the centre) may cut one line, never more.
  EXPECT_GE(x1 - x0 + 1, h - 1);
  EXPECT_GE(y1 - y0 + 1, w - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      const uint8_t v = GetPixel(dest, x, y).b;
      const int32_t c = v % 10 - 1, r = v / 10;
      // Moving right goes down the source, moving down goes left in the source.
      if (x > x0) {
        EXPECT_EQ(GetPixel(dest, x - 1, y).b + 10, v) << x << "," << y;
      }
      if (y > y0) {
        EXPECT_EQ(GetPixel(dest, x, y - 1).b - 1, v) << x << "," << y;
      }
      EXPECT_TRUE(c >= 0 && c < w && r >= 0 && r < h);
    }
  }
  // The source's bottom row (below the centre) is the rightmost column.
  EXPECT_EQ(GetPixel(dest, x1, y0).b / 10, h - 1);
}

TEST(RotatedBlit, AddAndSubtractBlends) {
  // COPY at opacity 128: T(128, 200) = 100, T(128, 30) = 15.
  Surface source = MakeSurface(6, 6);
  FillAll(source, {200, 30, 200});
  source.alpha = 128;
  struct Case {
    int32_t blend;
    Bgr expected;
  };
  // destination (100, 100, 250)
  const Case cases[] = {
      {1, {200, 115, 255}},  // min(255, d + T(o, s))
      {2, {0, 85, 150}},     // max(0, d - T(o, s))
      {0, {149, 64, 224}},   // T(s, 128) + T(d, 127): 100+49, 15+49, 100+124
      {7, {149, 64, 224}},   // other values blend normally
  };
  for (const Case& c : cases) {
    Surface dest = MakeSurface(12, 12);
    FillAll(dest, {100, 100, 250});
    DrawSurfaceRotated(source, dest, 6, 6, 100, 100, 0, c.blend);
    EXPECT_EQ(GetPixel(dest, 6, 6), c.expected) << c.blend;
  }
  EXPECT_STREQ(RotatedBlitOperationLine(TransMode::ALPHA, 1), "op=alpha add=1");
  EXPECT_STREQ(RotatedBlitOperationLine(TransMode::ALPHA, 0), "op=alpha add=0");
  EXPECT_STREQ(RotatedBlitOperationLine(TransMode::RIGHTUP, 2), "op=RIGHTUP");
  EXPECT_STREQ(RotatedBlitOperationLine(TransMode::COPY, 1), "op=COPY");
}

// ALPHA mode: o = T(255 - m, a), normal blend T(s, o) + T(d, 255 - o).
TEST(RotatedBlit, AlphaModeOpacity) {
  Surface source = MakeSurface(12, 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      SetPixel(source, x, y, {200, 100, 30});
      SetPixel(source, x + 6, y, {64, 0, 0});
    }
  source.trans_mode = TransMode::ALPHA;
  source.alpha = 128;
  Surface dest = MakeSurface(12, 12);
  FillAll(dest, {50, 180, 255});
  DrawSurfaceRotated(source, dest, 6, 6, 100, 100, 0, 0);
  // o = T(191, 128) = 95
  EXPECT_EQ(GetPixel(dest, 6, 6), (Bgr{105, 149, 171}));
}

// The rotated blit keys RIGHTUP on the current cell's top-right pixel, the plain blit on the whole
// picture's.
TEST(RotatedBlit, RightUpKeyOfTheCell) {
  Surface source = MakeSurface(8, 6);
  source.cells = 2;
  source.cell = 0;
  source.trans_mode = TransMode::RIGHTUP;
  FillAll(source, {1, 1, 1});
  SetPixel(source, 7, 0, {9, 9, 9});  // top-right of the picture (cell 1)
  SetPixel(source, 3, 0, {5, 5, 5});  // top-right of cell 0
  SetPixel(source, 0, 3, {9, 9, 9});
  SetPixel(source, 1, 3, {5, 5, 5});
  source.alpha = 255;

  Surface rotated = MakeSurface(10, 10);
  FillAll(rotated, {77, 77, 77});
  Surface plain = rotated;
  DrawSurfaceRotated(source, rotated, 5, 5, 100, 100, 0, 0);  // cell drawn at (3, 2)
  source.alpha = -1;
  DrawSurface(ScreenSize{10, 10}, source, plain, nullptr, 3, 2);
  EXPECT_EQ(GetPixel(rotated, 3, 5), (Bgr{9, 9, 9}));
  EXPECT_EQ(GetPixel(rotated, 4, 5), (Bgr{77, 77, 77}));
  EXPECT_EQ(GetPixel(plain, 3, 5), (Bgr{77, 77, 77}));
  EXPECT_EQ(GetPixel(plain, 4, 5), (Bgr{5, 5, 5}));
}

// Enlarged, neighbouring destination pixels show the same source pixel: the second repeats the
// bytes written for the first instead of blending with its own destination.
TEST(RotatedBlit, RepeatedSourcePixelRepeatsTheBytes) {
  Surface source = MakeSurface(4, 4);
  FillAll(source, {200, 200, 200});
  source.alpha = 128;
  Surface dest = MakeSurface(20, 20);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) SetPixel(dest, x, y, x % 2 ? Bgr{250, 250, 250} : Bgr{0, 0, 0});
  const Surface before = dest;
  DrawSurfaceRotated(source, dest, 10, 10, 200, 200, 0, 0);

  auto blend = [](uint8_t d) { return static_cast<uint8_t>(MulTableAt(200, 128) + MulTableAt(d, 127)); };
  int repeated = 0, drawn = 0;
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 1; x < 20; ++x) {
      const uint8_t got = GetPixel(dest, x, y).b;
      const uint8_t own = blend(GetPixel(before, x, y).b);
      if (got == GetPixel(before, x, y).b) continue;  // not drawn
      ++drawn;
      if (got != own) {
        EXPECT_EQ(got, GetPixel(dest, x - 1, y).b) << x << "," << y;
        ++repeated;
      }
    }
  }
  EXPECT_EQ(drawn, 8 * 8);
  EXPECT_GT(repeated, 20);
}

TEST(RotatedBlit, DrawsNothingWhenItCannot) {
  std::mt19937 rng(3);
  Surface base = RandomPicture(10, 10, rng);
  Surface source = RandomPicture(4, 4, rng);
  source.alpha = 255;
  Surface dest = base;
  DrawSurfaceRotated(source, dest, 5, 5, 0, 100, 0, 0);
  DrawSurfaceRotated(source, dest, 5, 5, 100, 0, 30, 0);
  DrawSurfaceRotated(source, dest, -50, 5, 100, 100, 30, 0);
  Surface empty;
  DrawSurfaceRotated(empty, dest, 5, 5, 100, 100, 0, 0);
  Surface palette_alpha = MakeSurface(4, 4, 8);
  palette_alpha.trans_mode = TransMode::ALPHA;
  DrawSurfaceRotated(palette_alpha, dest, 5, 5, 100, 100, 0, 0);
  EXPECT_EQ(dest.dib.bits, base.dib.bits);
}

// Identity matrix: the ALPHA plain blit of the cell about the centre.
TEST(MatrixBlit, IdentityEqualsPlainAlphaBlit) {
  std::mt19937 rng(11);
  for (int32_t alpha : {255, 300, -1, 100}) {
    Surface source = RandomPicture(18, 7, rng);
    source.trans_mode = TransMode::COPY;  // the matrix blit makes it ALPHA
    source.alpha = alpha;
    Surface base = RandomPicture(kScreen.width, kScreen.height, rng);
    Surface matrix = base;
    DrawSurfaceAffine(source, matrix, 20, 15, 1000, 0, 0, 1000);
    EXPECT_EQ(source.trans_mode, TransMode::ALPHA);
    Surface plain = base;
    source.alpha = alpha == 100 ? 100 : -1;
    DrawSurface(kScreen, source, plain, nullptr, 20 - 9 / 2, 15 - 7 / 2);
    EXPECT_EQ(FirstDifference(matrix.dib.bits, plain.dib.bits), -1) << alpha;
  }
}

TEST(MatrixBlit, SingularMatrixDrawsNothing) {
  std::mt19937 rng(2);
  Surface source = RandomPicture(8, 4, rng);
  Surface base = RandomPicture(20, 20, rng);
  Surface dest = base;
  DrawSurfaceAffine(source, dest, 10, 10, 1000, 2000, 500, 1000);  // det 0
  DrawSurfaceAffine(source, dest, 10, 10, 30, 0, 0, 30);           // det 0.0009
  EXPECT_EQ(dest.dib.bits, base.dib.bits);
  DrawSurfaceAffine(source, dest, 10, 10, 40, 0, 0, 40);           // det 0.0016
  EXPECT_NE(dest.dib.bits, base.dib.bits);
}

// Doubling horizontally: each source column covers two destination columns.
TEST(MatrixBlit, ScalesThroughTheMatrix) {
  Surface source = MakeSurface(8, 2);  // colour 4 x 2, mask all opaque
  for (int32_t x = 0; x < 4; ++x)
    for (int32_t y = 0; y < 2; ++y) SetPixel(source, x, y, {static_cast<uint8_t>(10 + x), 0, 0});
  Surface dest = MakeSurface(20, 10);
  DrawSurfaceAffine(source, dest, 10, 5, 2000, 0, 0, 1000);
  // U = 2 + dx / 2: destination columns 6, 7 show source column 0, 8 and 9 column 1, ...
  for (int32_t x = 6; x < 14; ++x) EXPECT_EQ(GetPixel(dest, x, 4).b, 10 + (x - 6) / 2) << x;
  EXPECT_EQ(GetPixel(dest, 5, 4).b, 0);
  EXPECT_EQ(GetPixel(dest, 14, 4).b, 0);
}
