// The glyph pipeline: the 3 x 3 filter, the cache over a glyph source, the blend with its shadow
// forms, and the TextLayer drawn back over a recomposed scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "gfx/surface.h"
#include "text/glyph_blend.h"
#include "text/glyph_cache.h"
#include "gfx/mul_table.h"
#include "text/glyph_rows.h"

namespace {

// A filled 24-bit picture of the given grey.
Surface Grey(int32_t w, int32_t h, uint8_t value) {
  Surface s;
  CreateSurface(s, w, h, 24);
  std::fill(s.dib.bits.begin(), s.dib.bits.end(), value);
  return s;
}

uint8_t Blue(const Surface& s, int32_t x, int32_t y) { return s.dib.row(y)[3 * x]; }

FilteredGlyph Row(std::initializer_list<uint8_t> values) {
  FilteredGlyph g;
  g.width = static_cast<int32_t>(values.size());
  g.height = 1;
  g.coverage.assign(values);
  PrepareGlyph(g);
  return g;
}

TEST(GlyphFilter, WeighsEachThreeByThreeBlock) {
  // One output pixel from one 3 x 3 block; the weights are 1 2 1 / 2 4 2 / 1 2 1, sum >> 4.
  struct Case {
    const char* name;
    uint8_t block[9];
    uint8_t expected;
  } cases[] = {
      {"full", {255, 255, 255, 255, 255, 255, 255, 255, 255}, 255},
      {"centre", {0, 0, 0, 0, 255, 0, 0, 0, 0}, 63},           // 4 * 255 >> 4
      {"corners", {255, 0, 255, 0, 0, 0, 255, 0, 255}, 63},    // 4 * 255 >> 4
      {"edge middles", {0, 255, 0, 255, 0, 255, 0, 255, 0}, 127},  // 8 * 255 >> 4
      {"left column", {255, 0, 0, 255, 0, 0, 255, 0, 0}, 63},
      {"one corner of 16", {16, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"one corner of 15", {15, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    CoverageMap scratch;
    scratch.Reset(4, 4);  // larger than the block: the stride is the scratch's own width
    for (int r = 0; r < 3; ++r) std::memcpy(scratch.row(r), c.block + 3 * r, 3);
    FilteredGlyph out;
    FilterScratch(scratch, 1, 1, out);
    EXPECT_EQ(out.coverage[0], c.expected) << c.name;
  }
}

TEST(GlyphCache, RasterisesThreeTimesLargerAndBoldTwiceOnePixelApart) {
  GlyphCache cache;
  cache.source = &SyntheticGlyphSource();
  // 6 x 6 cells: the source draws at 18 x 18, a two-byte character inked over [3, 15) both ways.
  CellFont font{"face", 6, 6, 0, false, false};
  FontGlyphs& plain = GlyphsOf(cache, font);
  const FilteredGlyph& g = GlyphOf(cache, plain, 0x82, 0xA0);
  ASSERT_EQ(g.width, 6);
  ASSERT_EQ(g.height, 6);
  const uint8_t expected_row[6] = {0, 255, 255, 255, 255, 0};
  for (int j = 1; j < 5; ++j) EXPECT_EQ(0, std::memcmp(g.row(j), expected_row, 6)) << j;
  EXPECT_EQ(g.ink_top, 1);
  EXPECT_EQ(g.ink_bottom, 5);

  // Weight 700 widens the source ink by one pixel ([3, 16)); the second drawing one pixel to
  // the right makes it [3, 17): the last column sees two inked scratch columns of three.
  FontGlyphs& bold = GlyphsOf(cache, CellFont{"face", 6, 6, 700, true, false});
  const FilteredGlyph& b = GlyphOf(cache, bold, 0x82, 0xA0);
  EXPECT_EQ(b.row(2)[5], (12 * 255) >> 4);
  EXPECT_EQ(b.row(2)[4], 255);
  // The same character is drawn once per font: the entry is reused.
  EXPECT_EQ(&GlyphOf(cache, plain, 0x82, 0xA0), &g);
  // A full-width space has no ink.
  const FilteredGlyph& space = GlyphOf(cache, plain, 0x81, 0x40);
  EXPECT_EQ(std::count(space.coverage.begin(), space.coverage.end(), 0), 36);
}

TEST(GlyphCache, RefusesSizesOutsideTheLimits) {
  GlyphCache cache;
  cache.source = &SyntheticGlyphSource();
  for (int32_t size : {0, -3, kMaxGlyphSize + 1}) {
    FontGlyphs& f = GlyphsOf(cache, CellFont{"face", size, 26, 0, false, false});
    EXPECT_EQ(GlyphOf(cache, f, 0x82, 0xA0).width, 0) << size;
  }
}

TEST(GlyphBlend, BlendsAndCastsEachShadowForm) {
  const ScreenSize screen{6, 3};
  const FilteredGlyph g = Row({255, 128});
  struct Case {
    const char* name;
    GlyphShadow shadow;
    uint8_t expected[6];
  } cases[] = {
      // 255 over 200 is the ink; 128 over 200: T(200, 127) + T(255, 128) = 99 + 128.
      {"none", GlyphShadow::None, {200, 255, 227, 200, 200, 200}},
      // The first pixel darkens the second to T(200, 0) = 0 before it is blended (0 + 128), and
      // the second darkens the pixel after the glyph to T(200, 127) = 99.
      {"default", GlyphShadow::Default, {200, 255, 128, 99, 200, 200}},
      // Ruby: a neighbour of a pixel above 64 is quartered: 200 / 4 = 50, then 50 blended under
      // 128 is T(50, 127) + 128 = 24 + 128; the last one: 200 / 4.
      {"ruby", GlyphShadow::Ruby, {200, 255, 152, 50, 200, 200}},
  };
  for (const Case& c : cases) {
    Surface target = Grey(6, 3, 200);
    BlendGlyph(g, 1, 1, MakeGlyphInk(255, 255, 255, c.shadow), screen, target, nullptr);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Blue(target, x, 1), c.expected[x]) << c.name << " x=" << x;
    EXPECT_EQ(Blue(target, 2, 0), 200) << c.name;  // rows without ink stay
  }
}

TEST(GlyphBlend, ShadeDistanceDarkensTheMovedCharacterFirst) {
  const ScreenSize screen{5, 3};
  Surface target = Grey(5, 3, 200);
  const FilteredGlyph g = Row({255, 128});
  BlendGlyph(g, 0, 0, MakeGlyphInk(0, 0, 0, GlyphShadow::Shade, 1, 1), screen, target, nullptr);
  // Black ink: T(200, 0) = 0 and T(200, 127) = 99 on the glyph's row; one down and one right,
  // the shade: T(200, 0) = 0 and T(200, 127) = 99; no one-pixel shadow.
  const uint8_t row0[5] = {0, 99, 200, 200, 200};
  const uint8_t row1[5] = {200, 0, 99, 200, 200};
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(Blue(target, x, 0), row0[x]) << x;
    EXPECT_EQ(Blue(target, x, 1), row1[x]) << x;
  }
}

TEST(GlyphBlend, NoWriteLeavesTheScreenTheLayerOrTheGlyph) {
  // A screen exactly the size of the pictures: glyphs at and across every edge, shadows and
  // shades pointing out of it. The sanitizers catch any stray write; the pixels show none
  // landed on the wrong side.
  const ScreenSize screen{8, 8};
  GlyphCache cache;
  cache.source = &SyntheticGlyphSource();
  FontGlyphs& f = GlyphsOf(cache, CellFont{"face", 6, 6, 0, false, false});
  const FilteredGlyph& g = GlyphOf(cache, f, 0x82, 0xA0);
  const int32_t places[][2] = {{-5, -5}, {6, 6}, {7, 0}, {0, 7}, {-3, 4}, {100, 100}, {-100, 3}};
  const int32_t shades[][2] = {{0, 0}, {9, 9}, {-9, -9}, {2147483, -2147483}};
  for (const auto& p : places) {
    for (const auto& d : shades) {
      for (GlyphShadow form : {GlyphShadow::Default, GlyphShadow::Ruby, GlyphShadow::Shade}) {
        Surface target = Grey(8, 8, 200);
        TextLayer layer;
        layer.width = layer.height = 8;
        layer.mask.assign(64, 0);
        CreateSurface(layer.colour, 8, 8, 24);
        BlendGlyph(g, p[0], p[1], MakeGlyphInk(0, 0, 0, form, d[0], d[1]), screen, target, &layer);
        DrawTextLayerPixels(layer, target, ClipRect{0, 0, 7, 7}, ClipRect{0, 0, 7, 7}, true,
                            ShadeDistance{form == GlyphShadow::Shade, d[0], d[1]});
      }
    }
  }
  // A glyph whose right edge is the screen's last column casts its shadow nowhere.
  Surface narrow = Grey(8, 1, 200);
  BlendGlyph(Row({0, 255}), 6, 0, MakeGlyphInk(0, 0, 0, GlyphShadow::Default), ScreenSize{8, 1}, narrow, nullptr);
  EXPECT_EQ(Blue(narrow, 7, 0), 0);
  EXPECT_EQ(Blue(narrow, 6, 0), 200);
}

// Drawing glyphs straight onto a scene and composing the TextLayer over the same scene give the
// same picture, whatever the shadow form and however the area is cut.
TEST(GlyphBlend, TheLayerRecomposesWhatWasDrawn) {
  const ScreenSize screen{40, 20};
  GlyphCache cache;
  cache.source = &SyntheticGlyphSource();
  FontGlyphs& f = GlyphsOf(cache, CellFont{"face", 7, 9, 700, true, false});
  for (bool shade : {false, true}) {
    Surface scene = Grey(40, 20, 90);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 40; ++x) scene.dib.row(y)[3 * x + 1] = static_cast<uint8_t>(x * 6 + y);
    Surface drawn = scene;
    TextLayer layer;
    layer.width = 40;
    layer.height = 20;
    layer.mask.assign(800, 0);
    CreateSurface(layer.colour, 40, 20, 24);
    const ShadeDistance shading{shade ? 1 : 0, 2, 1};
    GlyphInk ink = MakeGlyphInk(250, 120, 30, shade ? GlyphShadow::Shade : GlyphShadow::Default, 2, 1);
    for (int32_t i = 0; i < 4; ++i) BlendGlyph(GlyphOf(cache, f, 0x88, 0x9F), 3 + 7 * i, 4, ink, screen, drawn, &layer);

    const ClipRect window{1, 1, 38, 18};
    Surface whole = scene;
    DrawTextLayerPixels(layer, whole, window, window, true, shading);
    Surface halves = scene;
    DrawTextLayerPixels(layer, halves, ClipRect{1, 1, 13, 18}, window, true, shading);
    DrawTextLayerPixels(layer, halves, ClipRect{14, 1, 38, 18}, window, true, shading);
    for (int32_t y = window.y1; y <= window.y2; ++y)
      for (int32_t x = window.x1; x <= window.x2; ++x)
        for (int k = 0; k < 3; ++k) {
          ASSERT_EQ(whole.dib.row(y)[3 * x + k], drawn.dib.row(y)[3 * x + k]) << shade << " " << x << "," << y;
          ASSERT_EQ(halves.dib.row(y)[3 * x + k], drawn.dib.row(y)[3 * x + k]) << shade << " " << x << "," << y;
        }
  }
}

}  // namespace

namespace {

// The vector row blenders give the scalar ones' bytes exactly, for every length and offset.
TEST(GlyphRows, VectorKernelsMatchTheScalarOnes) {
  const GlyphRowKernels* vector = Avx2GlyphRowKernels();
  if (!vector) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 rng(7);
  auto bytes_of = [&](size_t n) {
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v) b = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
    return v;
  };
  for (size_t bytes : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 48u, 78u, 81u, 100u}) {
    for (bool white : {false, true}) {
      const std::vector<uint8_t> cover = bytes_of(bytes * 3), shadow = bytes_of(bytes * 3), dst0 = bytes_of(bytes * 3);
      uint8_t pattern[kColourPatternBytes];
      const uint8_t bgr[3] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
      for (size_t k = 0; k < sizeof pattern; ++k) pattern[k] = white ? 255 : bgr[k % 3];
      for (bool premultiply : {false, true}) {
        std::vector<uint8_t> a = dst0, b = dst0;
        GlyphRows r{};
        r.dst_stride = static_cast<ptrdiff_t>(bytes);
        r.cover = cover.data();
        r.cover_stride = static_cast<ptrdiff_t>(bytes);
        r.shadow = shadow.data();
        r.shadow_stride = static_cast<ptrdiff_t>(bytes);
        r.colour = pattern;
        r.white = white;
        r.bytes = bytes;
        r.rows = 3;
        r.dst = a.data();
        (premultiply ? ScalarGlyphRowKernels().premultiply : ScalarGlyphRowKernels().blend)(r);
        r.dst = b.data();
        (premultiply ? vector->premultiply : vector->blend)(r);
        EXPECT_EQ(a, b) << bytes << " white " << white << " premultiply " << premultiply;
      }
    }
  }
  // The TextLayer over a row, with and without the shadow of the pixel before.
  for (int32_t pixels : {1, 25, 26, 27, 42, 100, 333}) {
    const std::vector<uint8_t> mask = bytes_of(static_cast<size_t>(pixels) + 1);
    const std::vector<uint8_t> dst0 = bytes_of(3 * static_cast<size_t>(pixels));
    // The colour layer holds premultiplied colours: T(colour, a), so 0 where the mask is.
    std::vector<uint8_t> colour(3 * static_cast<size_t>(pixels));
    for (size_t i = 0; i < colour.size(); ++i) colour[i] = MulTableAt(static_cast<uint8_t>(rng()), mask[1 + i / 3]);
    for (bool shadow : {false, true}) {
      std::vector<uint8_t> a = dst0, b = dst0;
      ScalarGlyphRowKernels().compose(a.data(), mask.data() + 1, shadow ? mask.data() : nullptr, colour.data(), pixels);
      vector->compose(b.data(), mask.data() + 1, shadow ? mask.data() : nullptr, colour.data(), pixels);
      EXPECT_EQ(a, b) << pixels << " shadow " << shadow;
    }
  }
}

}  // namespace
