#include <gtest/gtest.h>

#include "gfx/fill_copy.h"
#include "gfx/tint.h"
#include "gfx/transparency.h"
#include "gfx_test_support.h"

TEST(IsTransparentAt, AlphaMaskAbove240) {
  Surface s = MakeSurface(8, 1);
  s.trans_mode = TransMode::ALPHA;
  s.cells = 2;
  s.cell = 1;
  SetPixel(s, 6, 0, {240, 255, 255});  // mask of cell 1, x 0
  SetPixel(s, 7, 0, {241, 0, 0});      // mask of cell 1, x 1
  SetPixel(s, 2, 0, {255, 0, 0});      // mask of cell 0, x 0
  EXPECT_FALSE(IsTransparentAt(s, 0, 0));
  EXPECT_TRUE(IsTransparentAt(s, 1, 0));
  s.cell = 0;
  EXPECT_TRUE(IsTransparentAt(s, 0, 0));
  EXPECT_FALSE(IsTransparentAt(s, 2, 0));  // outside the visible half
  EXPECT_FALSE(IsTransparentAt(s, -1, 0));
  EXPECT_FALSE(IsTransparentAt(s, 0, 1));
}

TEST(IsTransparentAt, KeysOfTheWholePicture) {
  Surface s = MakeSurface(4, 2);
  s.cells = 2;
  FillAll(s, {1, 1, 1});
  SetPixel(s, 0, 0, {5, 5, 5});  // top-left of the picture
  SetPixel(s, 3, 0, {6, 6, 6});  // top-right of the picture
  SetPixel(s, 1, 1, {6, 6, 6});
  SetPixel(s, 3, 1, {5, 5, 5});
  s.cell = 1;
  s.trans_mode = TransMode::LEFTUP;
  EXPECT_TRUE(IsTransparentAt(s, 1, 1));  // column 3 row 1 equals the top-left pixel
  EXPECT_FALSE(IsTransparentAt(s, 0, 0));
  s.trans_mode = TransMode::RIGHTUP;
  EXPECT_TRUE(IsTransparentAt(s, 1, 0));
  s.cell = 0;
  EXPECT_TRUE(IsTransparentAt(s, 1, 1));
  EXPECT_FALSE(IsTransparentAt(s, 0, 0));
  s.trans_mode = TransMode::SELECT;
  s.key_blue = s.key_green = s.key_red = 1;
  EXPECT_TRUE(IsTransparentAt(s, 0, 1));
  EXPECT_FALSE(IsTransparentAt(s, 1, 1));
  s.trans_mode = TransMode::COPY;
  EXPECT_FALSE(IsTransparentAt(s, 0, 1));

  Surface p = MakeSurface(2, 1, 8);
  p.dib.row(0)[1] = 7;
  p.trans_mode = TransMode::SELECT;
  p.key_index = 7;
  EXPECT_TRUE(IsTransparentAt(p, 1, 0));
  EXPECT_FALSE(IsTransparentAt(p, 0, 0));
  Surface deep = MakeSurface(2, 1, 32);
  deep.trans_mode = TransMode::LEFTUP;
  EXPECT_FALSE(IsTransparentAt(deep, 0, 0));
}

TEST(TintRect, MultipliesEachChannel) {
  const ScreenSize screen{4, 3};
  Surface s = MakeSurface(4, 3);
  FillAll(s, {200, 100, 30});
  Surface white = s;
  TintRect(screen, white, 0, 0, 3, 2, 0xFFFFFF);
  EXPECT_EQ(white.dib.bits, s.dib.bits);

  // colour 0x804020: blue T(0x20, 200) = 25, green T(0x40, 100) = 25, red T(0x80, 30) = 15
  Surface tinted = s;
  TintRect(screen, tinted, 1, 1, 2, 1, 0x804020);
  EXPECT_EQ(GetPixel(tinted, 1, 1), (Bgr{25, 25, 15}));
  EXPECT_EQ(GetPixel(tinted, 2, 1), (Bgr{25, 25, 15}));
  EXPECT_EQ(GetPixel(tinted, 0, 1), (Bgr{200, 100, 30}));
  EXPECT_EQ(GetPixel(tinted, 3, 1), (Bgr{200, 100, 30}));
  EXPECT_EQ(GetPixel(tinted, 1, 0), (Bgr{200, 100, 30}));

  // Black over a rectangle reaching past the screen blacks out the screen part only.
  Surface big = MakeSurface(30, 3);
  FillAll(big, {200, 100, 30});
  TintRect(screen, big, -5, -5, 100, 100, 0x000000);
  EXPECT_EQ(GetPixel(big, 0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(GetPixel(big, 3, 2), (Bgr{0, 0, 0}));
  EXPECT_EQ(GetPixel(big, 4, 0), (Bgr{200, 100, 30}));
  // Wide rows go through the vector blender and its scalar rest alike.
  TintRect(ScreenSize{30, 3}, big, 0, 0, 29, 2, 0x804020);
  for (int32_t x = 4; x < 30; ++x) EXPECT_EQ(GetPixel(big, x, 1), (Bgr{25, 25, 15})) << x;
}

TEST(FillAndCopy, FillCutsToThePicture) {
  Surface s = MakeSurface(4, 3);
  FillAll(s, {1, 1, 1});
  FillSurfaceRect(s, PixelRect{2, 1, 10, 1}, 0x112233);  // corners inclusive
  EXPECT_EQ(GetPixel(s, 2, 1), (Bgr{0x33, 0x22, 0x11}));
  EXPECT_EQ(GetPixel(s, 3, 1), (Bgr{0x33, 0x22, 0x11}));
  EXPECT_EQ(GetPixel(s, 1, 1), (Bgr{1, 1, 1}));
  EXPECT_EQ(GetPixel(s, 2, 2), (Bgr{1, 1, 1}));
  FillSurfaceRect(s, PixelRect{-9, -9, 9, 9}, 0);
  EXPECT_EQ(s.dib.bits, MakeSurface(4, 3).dib.bits);
}

TEST(FillAndCopy, CopyCutsToBothPictures) {
  Surface source = MakeSurface(3, 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) SetPixel(source, x, y, {static_cast<uint8_t>(10 * y + x), 0, 0});
  Surface dest = MakeSurface(4, 4);
  FillAll(dest, {99, 99, 99});
  CopySurfaceRect(dest, -1, 2, 10, 10, source, 0, 0);
  EXPECT_EQ(GetPixel(dest, 0, 2).b, 1);   // source (1, 0)
  EXPECT_EQ(GetPixel(dest, 1, 3).b, 12);  // source (2, 1)
  EXPECT_EQ(GetPixel(dest, 2, 2).b, 99);  // past the source's right edge
  EXPECT_EQ(GetPixel(dest, 0, 1).b, 99);

  // Overlapping copy within one picture, downwards and to the right.
  Surface same = source;
  CopySurfaceRect(same, 1, 1, 2, 2, same, 0, 0);
  EXPECT_EQ(GetPixel(same, 1, 1).b, 0);
  EXPECT_EQ(GetPixel(same, 2, 1).b, 1);
  EXPECT_EQ(GetPixel(same, 1, 2).b, 10);
  EXPECT_EQ(GetPixel(same, 2, 2).b, 11);

  // An 8-bit source is copied through its palette.
  Surface palette = MakeSurface(1, 1, 8);
  palette.dib.row(0)[0] = 3;
  palette.dib.palette[12] = 7;
  palette.dib.palette[13] = 8;
  palette.dib.palette[14] = 9;
  CopySurfaceRect(dest, 3, 0, 1, 1, palette, 0, 0);
  EXPECT_EQ(GetPixel(dest, 3, 0), (Bgr{7, 8, 9}));
}
