// The plain blit and the row blenders against a direct per-pixel transcription of the blend
// formulas that reads the multiplication table, on random pictures, positions and clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "gfx/blend_rows.h"
#include "gfx/blit_plain.h"
#include "gfx/mul_table.h"
#include "gfx_test_support.h"

namespace {

// Row i of the table holds the 256 products for i, so both arguments must stay within 0 to 255; a
// larger j would silently read from the next row. T(191, 128) reads entry 49024 and gives 95.
uint32_t T(uint32_t i, uint32_t j) { return kMulTable[i * 256 + j]; }

// Straight from the description: clip, cell, depth, then for every destination pixel of the clip
// the source pixel it shows, the key test and the per-byte formula.
void ReferenceDrawSurface(const ScreenSize& screen, Surface& src, Surface& dst, const ClipRect* clip, int32_t x,
                          int32_t y) {
  if (src.dib.empty() || dst.dib.empty()) return;
  // Clip bounds are inclusive at both ends, hence the -1 in the default and in the clamps below.
  ClipRect c = clip ? *clip : ClipRect{0, 0, dst.dib.width - 1, dst.dib.height - 1};
  c.x1 = std::max(c.x1, 0);
  c.y1 = std::max(c.y1, 0);
  // Both limits are needed: the screen can be larger than the destination, and a column past the
  // destination's width would put the write below outside its row.
  c.x2 = std::min({c.x2, screen.width - 1, dst.dib.width - 1});
  c.y2 = std::min({c.y2, screen.height - 1, dst.dib.height - 1});
  // The clamped index is written back, which is why src is not const; the caller compares it
  // afterwards. It must come before the 8-bit ALPHA return, because such a picture draws nothing
  // but still has its cell clamped. With 3 cells, cell 4 becomes 2.
  if (src.cell >= src.cells) src.cell = src.cells - 1;
  const bool eight = src.dib.bits_per_pixel() == 8;
  if (eight && src.trans_mode == TransMode::ALPHA) return;
  const int32_t cw = src.dib.width / src.cells;
  const bool alpha_mode = src.trans_mode == TransMode::ALPHA;
  // An ALPHA cell holds colour on the left and mask on the right. Division rounds down: a cell 7
  // wide shows 3 columns, its mask starts at column 3 and column 6 is unused. A cell 1 wide shows
  // nothing.
  const int32_t w = alpha_mode ? cw / 2 : cw;
  const int32_t a = src.alpha;

  auto source_bgr = [&](int32_t col, int32_t row, uint8_t out[3]) {
    // Palette entries take four bytes, of which the first three are used, in the same order as a
    // 24-bit pixel.
    const uint8_t* p = eight ? &src.dib.palette[4 * src.dib.row(row)[col]] : src.dib.row(row) + 3 * col;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
  };
  auto is_key = [&](int32_t col, int32_t row) {
    int32_t key_col;
    switch (src.trans_mode) {
      case TransMode::LEFTUP: key_col = 0; break;
      // The key column belongs to the whole picture, not to the current cell, so src.cell plays no
      // part here.
      case TransMode::RIGHTUP: key_col = src.dib.width - 1; break;
      case TransMode::SELECT:
        if (eight) return src.dib.row(row)[col] == src.key_index;
        {
          const uint8_t* p = src.dib.row(row) + 3 * col;
          return p[0] == src.key_blue && p[1] == src.key_green && p[2] == src.key_red;
        }
      default: return false;
    }
    if (eight) return src.dib.row(row)[col] == src.dib.row(0)[key_col];
    return std::equal(src.dib.row(row) + 3 * col, src.dib.row(row) + 3 * col + 3, src.dib.row(0) + 3 * key_col);
  };

  // A clip whose end lies before its start needs no check of its own, since the loops then never
  // run.
  for (int32_t Y = c.y1; Y <= c.y2; ++Y) {
    for (int32_t X = c.x1; X <= c.x2; ++X) {
      const int32_t sx = X - x;
      const int32_t sy = Y - y;
      if (sx < 0 || sx >= w || sy < 0 || sy >= src.dib.height) continue;
      const int32_t col = src.cell * cw + sx;
      if (is_key(col, sy)) continue;
      uint8_t s[3];
      source_bgr(col, sy, s);
      uint8_t* d = dst.dib.row(Y) + 3 * X;
      // The mask value is the first byte of the pixel half a cell to the right. With cw = 6, cell
      // 1 and sx = 2, the colour is in column 8 and the mask in column 11.
      const uint32_t m = alpha_mode ? src.dib.row(sy)[3 * (col + cw / 2)] : 0;
      for (int k = 0; k < 3; ++k) {
        uint32_t r;
        if (alpha_mode && !src.premultiplied) {
          if (a == -1) {
            // The two weights add up to 255, so the sum cannot exceed 255 and needs no clamp. For
            // s = 100, d = 40, m = 51 this is T(100, 204) + T(40, 51) = 80 + 8 = 88.
            r = T(s[k], 255 - m) + T(d[k], m);
          } else {
            // Opacity shrinks the source's share and hands the rest to the destination. With the
            // same bytes and a = 102, o = 81 and the result is 31 + 27 = 58. At a = 255, o is 255
            // - m, which matches the opaque formula.
            const uint32_t o = T(255 - m, a);
            r = T(s[k], o) + T(d[k], 255 - o);
          }
        } else if (alpha_mode) {
          // The clamp is required because nothing ties the random colour bytes to the mask, so the
          // sum can pass 255. Opacity scales only the source here; the destination is still
          // weighted by m alone.
          r = a == -1 ? std::min<uint32_t>(255, s[k] + T(m, d[k])) : std::min<uint32_t>(255, T(m, d[k]) + T(a, s[k]));
        } else {
          r = a == -1 ? s[k] : T(s[k], a) + T(d[k], 255 - a);
        }
        d[k] = static_cast<uint8_t>(r);
      }
    }
  }
}

// Key modes need many pixels equal to the key: those pictures take their pixels from a few colours.
void FillFewColours(Surface& s, std::mt19937& rng) {
  // The first two colours differ only in the last byte, so a key test that ignored that byte would
  // skip too many pixels.
  const Bgr colours[3] = {{10, 20, 30}, {10, 20, 31}, {200, 0, 7}};
  for (int32_t y = 0; y < s.dib.height; ++y) {
    for (int32_t x = 0; x < s.dib.width; ++x) {
      if (s.dib.bits_per_pixel() == 8) s.dib.row(y)[x] = static_cast<uint8_t>(rng() % 3);
      else SetPixel(s, x, y, colours[rng() % 3]);
    }
  }
}

// Mask values as pictures have them: style 0 random, 1 all opaque, 2 all clear, 3 runs of
// opaque, clear and random pixels (so that whole vector groups of one kind occur next to mixed
// ones). set(i, value) stores the mask byte of pixel i.
template <class Set>
void FillMaskRuns(int32_t count, int style, std::mt19937& rng, Set set) {
  uint8_t run_value = 0;
  int run_left = 0;
  bool random_run = false;
  for (int32_t i = 0; i < count; ++i) {
    // The count is tested before it is decremented, so a drawn value of 2 covers three pixels;
    // runs are 1 to 40 pixels long.
    if (run_left-- <= 0) {
      run_left = static_cast<int>(rng() % 40);
      const uint32_t kind = rng() % 3;
      random_run = kind == 2;
      run_value = kind == 0 ? 0 : 255;
    }
    switch (style) {
      case 0: set(i, static_cast<uint8_t>(rng())); break;
      case 1: set(i, 0); break;
      case 2: set(i, 255); break;
      default: set(i, random_run ? static_cast<uint8_t>(rng()) : run_value); break;
    }
  }
}

}  // namespace

TEST(PlainBlitReference, RandomPicturesEveryMode) {
  // The fixed seed repeats the same cases on each run, so the iteration number in a failure
  // message leads back to the picture.
  std::mt19937 rng(12345);
  const TransMode modes[] = {TransMode::LEFTUP, TransMode::ALPHA, TransMode::SELECT, TransMode::COPY,
                             TransMode::RIGHTUP};
  const int32_t alphas[] = {-1, 0, 1, 77, 128, 254, 255};
  int drawn_cases = 0;
  for (int iteration = 0; iteration < 4000; ++iteration) {
    const TransMode mode = modes[iteration % 5];
    // Depth changes once per full cycle of the five modes, so each mode gets 8-bit pictures in a
    // quarter of its cases.
    const int32_t depth = (iteration / 5) % 4 == 3 ? 8 : 24;
    const int32_t cells = 1 + static_cast<int32_t>(rng() % 3);
    // The width is a multiple of the cell count, so the division into cells leaves no remainder.
    const int32_t width = cells * (1 + static_cast<int32_t>(rng() % 90));
    const int32_t height = 1 + static_cast<int32_t>(rng() % 6);
    Surface source = MakeSurface(width, height, depth);
    if (mode == TransMode::ALPHA || mode == TransMode::COPY) FillRandom(source, rng);
    else FillFewColours(source, rng);
    if (mode == TransMode::ALPHA && depth == 24) {
      // The first byte of every pixel of the mask half of each cell.
      const int32_t half = width / cells / 2;
      for (int32_t y = 0; y < height; ++y)
        for (int32_t cell = 0; cell < cells; ++cell) {
          uint8_t* mask = source.dib.row(y) + 3 * static_cast<size_t>(cell * (width / cells) + half);
          FillMaskRuns(half, iteration % 4, rng, [&](int32_t i, uint8_t v) { mask[3 * static_cast<size_t>(i)] = v; });
        }
    }
    for (uint8_t& b : source.dib.palette) b = static_cast<uint8_t>(rng());
    source.trans_mode = mode;
    source.cells = cells;
    // This reaches up to two past the last cell, to exercise the clamping.
    source.cell = static_cast<int32_t>(rng() % (cells + 2));
    source.alpha = alphas[rng() % 7];
    source.premultiplied = rng() % 2 == 0;
    // This is the second colour of FillFewColours, and index 1 is among the indices it writes, so
    // SELECT finds pixels to skip.
    source.key_blue = 10;
    source.key_green = 20;
    source.key_red = 31;
    source.key_index = 1;

    Surface dest = MakeSurface(1 + static_cast<int32_t>(rng() % 80), 1 + static_cast<int32_t>(rng() % 8));
    FillRandom(dest, rng);
    auto below = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    // The screen is usually at least the destination's size, sometimes smaller.
    const ScreenSize screen = below(4) == 0 ? ScreenSize{1 + below(dest.dib.width), 1 + below(dest.dib.height)}
                                            : ScreenSize{dest.dib.width + below(10), dest.dib.height + below(3)};
    // Overlapping the destination, often crossing one of its edges.
    const int32_t visible = std::max(1, mode == TransMode::ALPHA ? width / cells / 2 : width / cells);
    // At least one column stays over the destination: for a width of 10 and 4 visible columns, x
    // runs from -3 to 9.
    const int32_t x = below(dest.dib.width + visible - 1) - (visible - 1);
    const int32_t y = below(dest.dib.height + height - 1) - (height - 1);
    // The start may fall after the end, which gives an empty clip.
    ClipRect clip{static_cast<int32_t>(rng() % 30) - 10, static_cast<int32_t>(rng() % 6) - 2,
                  static_cast<int32_t>(rng() % 90), static_cast<int32_t>(rng() % 10)};
    const bool use_clip = rng() % 3 == 0;

    // The copies are taken before either blit runs, as both change the destination and may change
    // the cell index.
    Surface expected_source = source;
    Surface expected_dest = dest;
    const PixelBytes before = dest.dib.bits;
    ReferenceDrawSurface(screen, expected_source, expected_dest, use_clip ? &clip : nullptr, x, y);
    DrawSurface(screen, source, dest, use_clip ? &clip : nullptr, x, y);
    // The whole buffer is compared, so a stray write outside the clip fails too.
    ASSERT_EQ(FirstDifference(dest.dib.bits, expected_dest.dib.bits), -1) << "iteration " << iteration;
    ASSERT_EQ(source.cell, expected_source.cell);
    if (dest.dib.bits != before) ++drawn_cases;
  }
  // Two empty results also compare equal; this makes sure that over half the cases really changed
  // pixels.
  EXPECT_GT(drawn_cases, 2000);
}

// Each row blender of every available set against the formula, on rows of every length up to a
// few vector groups so that both the vector part and the scalar rest are covered, with masks
// that make whole groups opaque or clear.
TEST(BlendRowKernels, MatchTheFormulas) {
  std::vector<const BlendRowKernels*> sets = {&ScalarBlendRows()};
  if (Avx2BlendRows()) sets.push_back(Avx2BlendRows());
  else GTEST_LOG_(INFO) << "no AVX2 on this processor: only the scalar blenders are checked";

  std::mt19937 rng(99);
  for (const BlendRowKernels* kernels : sets) {
    // Zero pixels is included: a blender must accept an empty row and write nothing.
    for (int32_t pixels = 0; pixels <= 70; ++pixels) {
      for (int round = 0; round < 20; ++round) {
        const size_t bytes = 3 * static_cast<size_t>(pixels);
        std::vector<uint8_t> colour(bytes), mask(bytes), dest(bytes);
        for (auto* v : {&colour, &mask, &dest})
          for (uint8_t& b : *v) b = static_cast<uint8_t>(rng());
        // Only the first mask byte of each pixel is replaced. The other two keep their noise, so a
        // blender that used them would give different results.
        FillMaskRuns(pixels, round % 4, rng, [&](int32_t i, uint8_t v) { mask[3 * static_cast<size_t>(i)] = v; });
        const uint8_t a = static_cast<uint8_t>(rng());
        const uint8_t tint[3] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};

        std::vector<uint8_t> expect[7], got[7];
        // The blenders work in place, so each one needs its own fresh copy of the destination.
        for (int k = 0; k < 7; ++k) expect[k] = got[k] = dest;
        for (size_t i = 0; i < bytes; ++i) {
          // The index is rounded down to the pixel's first byte, so all three channels share one
          // mask value: byte 7 uses mask byte 6.
          const uint32_t s = colour[i], d = dest[i], m = mask[i - i % 3];
          const uint32_t o = T(255 - m, a);
          expect[0][i] = static_cast<uint8_t>(T(s, 255 - m) + T(d, m));
          expect[1][i] = static_cast<uint8_t>(T(s, o) + T(d, 255 - o));
          expect[2][i] = static_cast<uint8_t>(std::min<uint32_t>(255, s + T(m, d)));
          expect[3][i] = static_cast<uint8_t>(std::min<uint32_t>(255, T(m, d) + T(a, s)));
          expect[4][i] = static_cast<uint8_t>(T(s, a) + T(d, 255 - a));
          expect[5][i] = static_cast<uint8_t>(T(tint[i % 3], d));
          expect[6][i] = static_cast<uint8_t>(s);
        }
        kernels->masked(got[0].data(), colour.data(), mask.data(), pixels);
        kernels->masked_opacity(got[1].data(), colour.data(), mask.data(), pixels, a);
        kernels->premultiplied(got[2].data(), colour.data(), mask.data(), pixels);
        kernels->premultiplied_opacity(got[3].data(), colour.data(), mask.data(), pixels, a);
        // This blender and copy take a length in bytes, the others a count of pixels; 70 pixels
        // are 210 bytes here.
        kernels->opacity(got[4].data(), colour.data(), bytes, a);
        kernels->tint(got[5].data(), pixels, tint[0], tint[1], tint[2]);
        kernels->copy(got[6].data(), colour.data(), bytes);
        // The slot number is the only link between a result and its formula, so the calls above
        // must keep the order of the expect entries.
        for (int k = 0; k < 7; ++k) ASSERT_EQ(FirstDifference(got[k], expect[k]), -1) << "blender " << k << ", " << pixels << " pixels";
      }
    }
  }
}
