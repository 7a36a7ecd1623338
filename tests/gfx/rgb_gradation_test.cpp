#include <gtest/gtest.h>

#include "gfx/rgb_gradation.h"
#include "gfx_test_support.h"

namespace {

const Bgr kKey{1, 2, 3};

TEST(RgbGradation, KeyPixelsTakeTheGradientBetweenTheFirstAndLastKeyRows) {
  // ALPHA picture, one cell: colour half 3 x 6, mask half beside it. Key pixels in rows 1 ... 5
  // of column 0 and in row 3 of column 2; row 0 has none.
  Surface p = MakeSurface(6, 6);
  p.trans_mode = TransMode::ALPHA;
  FillAll(p, Bgr{9, 9, 9});
  for (int32_t y = 1; y <= 5; ++y) SetPixel(p, 0, y, kKey);
  SetPixel(p, 2, 3, kKey);
  SetPixel(p, 4, 0, kKey);  // in the mask half: not looked at
  RgbGradation g;
  g.top_red = 200, g.top_green = 100, g.top_blue = 0;
  g.bottom_red = 0, g.bottom_green = 100, g.bottom_blue = 240;
  g.key_red = 3, g.key_green = 2, g.key_blue = 1;
  g.mask = 77;
  ASSERT_TRUE(ApplyRgbGradation(p, g));
  for (int32_t y = 1; y <= 5; ++y) {
    const int32_t k = y - 1;  // J = 4
    EXPECT_EQ(GetPixel(p, 0, y), (Bgr{static_cast<uint8_t>(240 * k / 4), 100, static_cast<uint8_t>(200 * (4 - k) / 4)}))
        << y;
    EXPECT_EQ(GetPixel(p, 3, y), (Bgr{77, 77, 77})) << y;
  }
  EXPECT_EQ(GetPixel(p, 2, 3), (Bgr{120, 100, 100}));
  EXPECT_EQ(GetPixel(p, 1, 3), (Bgr{9, 9, 9}));
  EXPECT_EQ(GetPixel(p, 5, 3), (Bgr{77, 77, 77}));
  EXPECT_EQ(GetPixel(p, 4, 3), (Bgr{9, 9, 9}));  // mask of a pixel that was not recoloured
  EXPECT_EQ(GetPixel(p, 4, 0), kKey);
}

TEST(RgbGradation, OneKeyRowTakesTheTopColourAndPalettePicturesAreRefused) {
  Surface p = MakeSurface(4, 3);
  SetPixel(p, 1, 1, kKey);
  RgbGradation g;
  g.top_red = 10, g.top_green = 20, g.top_blue = 30;
  g.bottom_red = 90;
  g.key_red = 3, g.key_green = 2, g.key_blue = 1;
  ASSERT_TRUE(ApplyRgbGradation(p, g));
  EXPECT_EQ(GetPixel(p, 1, 1), (Bgr{30, 20, 10}));

  Surface palette = MakeSurface(4, 3, 8);
  const PixelBytes before = palette.dib.bits;
  EXPECT_FALSE(ApplyRgbGradation(palette, g));
  EXPECT_EQ(palette.dib.bits, before);
}

}  // namespace
