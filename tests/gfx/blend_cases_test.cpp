// One-pixel blends of the plain blit. Expected bytes were worked out by hand from the blend
// formulas, with T(i, j) = floor(i * j / 255).
#include <gtest/gtest.h>

#include <optional>

#include "gfx/blit_plain.h"
#include "gfx_test_support.h"

namespace {

constexpr Bgr kSource{200, 100, 30};
constexpr Bgr kDest{50, 180, 255};
constexpr Bgr kBright{100, 200, 250};

struct BlendCase {
  const char* label;
  TransMode mode;
  int32_t alpha;
  bool premultiplied;
  Bgr source;
  uint8_t mask;                // ALPHA only
  std::optional<Bgr> key;      // key modes: the key colour (top-left, top-right or stored)
  Bgr expected;
};

const BlendCase kCases[] = {
    // ALPHA, T(s, 255 - m) + T(d, m)
    {"alpha mask 0 writes colour", TransMode::ALPHA, -1, false, kSource, 0, {}, kSource},
    {"alpha mask 255 keeps dest", TransMode::ALPHA, -1, false, kSource, 255, {}, kDest},
    // T(200,191)=149 + T(50,64)=12; T(100,191)=74 + T(180,64)=45; T(30,191)=22 + T(255,64)=64
    {"alpha mask 64", TransMode::ALPHA, -1, false, kSource, 64, {}, {161, 119, 86}},
    // o = T(191, 128) = 95: T(200,95)=74 + T(50,160)=31; T(100,95)=37 + T(180,160)=112; T(30,95)=11 + 160
    {"alpha mask 64 opacity 128", TransMode::ALPHA, 128, false, kSource, 64, {}, {105, 149, 171}},
    // o = T(255, 77) = 77: T(200,77)=60 + T(50,178)=34; T(100,77)=30 + T(180,178)=125; T(30,77)=9 + 178
    {"alpha mask 0 opacity 77", TransMode::ALPHA, 77, false, kSource, 0, {}, {94, 155, 187}},
    {"alpha opacity 0 keeps dest", TransMode::ALPHA, 0, false, kSource, 0, {}, kDest},
    {"alpha mask 255 opacity 200 keeps dest", TransMode::ALPHA, 200, false, kSource, 255, {}, kDest},
    {"alpha opacity 255 as opaque", TransMode::ALPHA, 255, false, kSource, 64, {}, {161, 119, 86}},
    // premultiplied, min(255, s + T(m, d)): 200+12, 100+45, 30+64
    {"premultiplied mask 64", TransMode::ALPHA, -1, true, kSource, 64, {}, {212, 145, 94}},
    // 100+T(200,50)=39, 200+T(200,180)=141 -> 255, 250+T(200,255)=200 -> 255
    {"premultiplied saturates", TransMode::ALPHA, -1, true, kBright, 200, {}, {139, 255, 255}},
    // min(255, T(m, d) + T(a, s)): 12+T(128,200)=100, 45+T(128,100)=50, 64+T(128,30)=15
    {"premultiplied opacity 128", TransMode::ALPHA, 128, true, kSource, 64, {}, {112, 95, 79}},
    // 50+T(128,100)=50, 180+T(128,200)=100 -> 255, 255+125 -> 255
    {"premultiplied opacity saturates", TransMode::ALPHA, 128, true, kBright, 255, {}, {100, 255, 255}},
    {"premultiplied opacity 0 mask 0 blacks out", TransMode::ALPHA, 0, true, kSource, 0, {}, {0, 0, 0}},
    // COPY
    {"copy opaque", TransMode::COPY, -1, false, kSource, 0, {}, kSource},
    {"copy opacity 255", TransMode::COPY, 255, false, kSource, 0, {}, kSource},
    {"copy opacity 0", TransMode::COPY, 0, false, kSource, 0, {}, kDest},
    // T(s,100) + T(d,155): 78+30, 39+109, 11+155
    {"copy opacity 100", TransMode::COPY, 100, false, kSource, 0, {}, {108, 148, 166}},
    // T(s,1) + T(d,254): 0+49, 0+179, 0+254
    {"copy opacity 1", TransMode::COPY, 1, false, kSource, 0, {}, {49, 179, 254}},
    {"copy ignores premultiplied", TransMode::COPY, -1, true, kSource, 0, {}, kSource},
    // key modes
    {"leftup key skipped", TransMode::LEFTUP, -1, false, kSource, 0, kSource, kDest},
    {"leftup key skipped with opacity", TransMode::LEFTUP, 100, false, kSource, 0, kSource, kDest},
    {"leftup other drawn", TransMode::LEFTUP, -1, false, kSource, 0, Bgr{200, 100, 31}, kSource},
    {"leftup other blended", TransMode::LEFTUP, 100, false, kSource, 0, Bgr{0, 0, 0}, {108, 148, 166}},
    {"rightup key skipped", TransMode::RIGHTUP, -1, false, kSource, 0, kSource, kDest},
    {"rightup other drawn", TransMode::RIGHTUP, -1, false, kSource, 0, Bgr{201, 100, 30}, kSource},
    {"select key skipped", TransMode::SELECT, -1, false, kSource, 0, kSource, kDest},
    {"select other blended", TransMode::SELECT, 100, false, kSource, 0, Bgr{200, 101, 30}, {108, 148, 166}},
};

// ALPHA: a 2 x 1 picture, colour then mask (the mask's green and red bytes must not matter).
// LEFTUP: two cells, the key in cell 0 (top-left), the drawn pixel in cell 1.
// RIGHTUP: two cells, the drawn pixel in cell 0, the key in cell 1 (top-right).
Surface BuildSource(const BlendCase& c) {
  Surface s;
  switch (c.mode) {
    case TransMode::ALPHA:
      s = MakeSurface(2, 1);
      SetPixel(s, 0, 0, c.source);
      SetPixel(s, 1, 0, {c.mask, 7, 250});
      break;
    case TransMode::LEFTUP:
      s = MakeSurface(2, 1);
      s.cells = 2;
      s.cell = 1;
      SetPixel(s, 0, 0, *c.key);
      SetPixel(s, 1, 0, c.source);
      break;
    case TransMode::RIGHTUP:
      s = MakeSurface(2, 1);
      s.cells = 2;
      SetPixel(s, 0, 0, c.source);
      SetPixel(s, 1, 0, *c.key);
      break;
    case TransMode::SELECT:
      s = MakeSurface(1, 1);
      SetPixel(s, 0, 0, c.source);
      s.key_blue = c.key->b;
      s.key_green = c.key->g;
      s.key_red = c.key->r;
      break;
    default:
      s = MakeSurface(1, 1);
      SetPixel(s, 0, 0, c.source);
      break;
  }
  s.trans_mode = c.mode;
  s.alpha = c.alpha;
  s.premultiplied = c.premultiplied;
  return s;
}

}  // namespace

TEST(PlainBlitPixel, BlendTable) {
  const ScreenSize screen{3, 3};
  for (const BlendCase& c : kCases) {
    SCOPED_TRACE(c.label);
    Surface source = BuildSource(c);
    Surface dest = MakeSurface(3, 3);
    FillAll(dest, {1, 2, 3});
    SetPixel(dest, 1, 1, kDest);
    DrawSurface(screen, source, dest, nullptr, 1, 1);
    EXPECT_EQ(GetPixel(dest, 1, 1), c.expected);
    // Nothing around the one pixel is touched.
    EXPECT_EQ(GetPixel(dest, 0, 1), (Bgr{1, 2, 3}));
    EXPECT_EQ(GetPixel(dest, 2, 1), (Bgr{1, 2, 3}));
    EXPECT_EQ(GetPixel(dest, 1, 0), (Bgr{1, 2, 3}));
    EXPECT_EQ(GetPixel(dest, 1, 2), (Bgr{1, 2, 3}));
  }
}

// 8-bit pictures are drawn through their palette; keys compare indices, not colours.
TEST(PlainBlitPixel, PalettePictures) {
  const ScreenSize screen{4, 1};
  Surface source = MakeSurface(4, 1, 8);
  const uint8_t indices[4] = {5, 9, 5, 200};
  for (int x = 0; x < 4; ++x) source.dib.row(0)[x] = indices[x];
  auto set_entry = [&](int i, Bgr p) {
    source.dib.palette[4 * i] = p.b;
    source.dib.palette[4 * i + 1] = p.g;
    source.dib.palette[4 * i + 2] = p.r;
  };
  set_entry(5, kSource);
  set_entry(9, {1, 1, 1});
  set_entry(200, kSource);  // same colour as index 5, different index

  for (TransMode mode : {TransMode::COPY, TransMode::LEFTUP, TransMode::SELECT}) {
    Surface dest = MakeSurface(4, 1);
    FillAll(dest, kDest);
    source.trans_mode = mode;
    source.key_index = 5;
    source.alpha = -1;
    DrawSurface(screen, source, dest, nullptr, 0, 0);
    const bool keyed = mode != TransMode::COPY;
    EXPECT_EQ(GetPixel(dest, 0, 0), keyed ? kDest : kSource);
    EXPECT_EQ(GetPixel(dest, 1, 0), (Bgr{1, 1, 1}));
    EXPECT_EQ(GetPixel(dest, 2, 0), keyed ? kDest : kSource);
    EXPECT_EQ(GetPixel(dest, 3, 0), kSource);
  }

  Surface dest = MakeSurface(4, 1);
  FillAll(dest, kDest);
  source.trans_mode = TransMode::COPY;
  source.alpha = 100;
  DrawSurface(screen, source, dest, nullptr, 0, 0);
  EXPECT_EQ(GetPixel(dest, 0, 0), (Bgr{108, 148, 166}));

  // An 8-bit ALPHA picture is not drawn.
  FillAll(dest, kDest);
  source.trans_mode = TransMode::ALPHA;
  source.alpha = -1;
  DrawSurface(screen, source, dest, nullptr, 0, 0);
  EXPECT_EQ(GetPixel(dest, 0, 0), kDest);
}

// Opacities outside -1..255 would index outside the blend table; they count as opaque.
TEST(PlainBlitPixel, OutOfRangeOpacityIsOpaque) {
  for (int32_t alpha : {256, 1000, -2, -1000}) {
    SCOPED_TRACE(alpha);
    Surface source = MakeSurface(1, 1);
    SetPixel(source, 0, 0, kSource);
    source.alpha = alpha;
    Surface dest = MakeSurface(1, 1);
    SetPixel(dest, 0, 0, kDest);
    DrawSurface(ScreenSize{1, 1}, source, dest, nullptr, 0, 0);
    EXPECT_EQ(GetPixel(dest, 0, 0), kSource);
  }
}
