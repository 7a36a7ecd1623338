// The plain blit on an 800 x 600 screen: ALPHA mode (a 1600 x 600 colour + mask picture) beside
// pixman's OVER of an 800 x 600 a8r8g8b8 picture onto x8r8g8b8 (the speed reference), and COPY
// beside a memcpy of the same bytes.
//
// First argument 0: every pixel translucent with a random mask (no pixel can be skipped or
// copied); 1: a sprite-like picture, opaque inside, clear outside, with soft 8-pixel edges.
// Second argument ("cold") 1: 64 MB are written between two operations, so that every blit finds
// its pictures out of the caches, as a game's blit after the rest of a frame's work would; 0: the
// pictures stay cached from one blit to the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "gfx/blend_rows.h"
#include "gfx/blit_plain.h"
#include "gfx/surface.h"

#if MORVANE_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
const ScreenSize kScreen{kWidth, kHeight};

// Opacity 0..255 of pixel (x, y) for the chosen content.
uint8_t Coverage(int64_t content, int32_t x, int32_t y, std::mt19937& rng) {
  if (content == 0) return static_cast<uint8_t>(rng());
  const int32_t edge = std::min({x - 100, kWidth - 101 - x, y - 50, kHeight - 51 - y});
  if (edge < 0) return 0;
  if (edge >= 8) return 255;
  return static_cast<uint8_t>(32 * edge);
}

// Times each operation by itself (manual time), after pushing the caches' contents out when cold.
template <class Operation>
void TimeOperations(benchmark::State& state, bool cold, Operation operation) {
  std::vector<uint8_t> other(cold ? size_t{64} << 20 : 0);
  uint8_t round = 0;
  for (auto _ : state) {
    if (cold) {
      std::memset(other.data(), ++round, other.size());
      benchmark::ClobberMemory();
    }
    const auto start = std::chrono::steady_clock::now();
    operation();
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

Surface MakeScreen(std::mt19937& rng) {
  Surface screen;
  CreateSurface(screen, kWidth, kHeight, 24);
  for (uint8_t& b : screen.dib.bits) b = static_cast<uint8_t>(rng());
  return screen;
}

Surface MakeAlphaPicture(int64_t content, std::mt19937& rng) {
  Surface picture;
  CreateSurface(picture, 2 * kWidth, kHeight, 24);
  picture.trans_mode = TransMode::ALPHA;
  for (int32_t y = 0; y < kHeight; ++y) {
    uint8_t* row = picture.dib.row(y);
    for (int32_t x = 0; x < kWidth; ++x) {
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<uint8_t>(rng());
      const uint8_t mask = static_cast<uint8_t>(255 - Coverage(content, x, y, rng));
      std::memset(row + 3 * (kWidth + x), mask, 3);
    }
  }
  return picture;
}

void AlphaBlit(benchmark::State& state) {
  std::mt19937 rng(1);
  Surface picture = MakeAlphaPicture(state.range(0), rng);
  Surface screen = MakeScreen(rng);
  TimeOperations(state, state.range(1) != 0, [&] { DrawSurface(kScreen, picture, screen, nullptr, 0, 0); });
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(AlphaBlit)->ArgNames({"content", "cold"})->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same rows through the portable scalar blender, for comparison with the vector one.
void AlphaBlitScalarRows(benchmark::State& state) {
  std::mt19937 rng(1);
  Surface picture = MakeAlphaPicture(state.range(0), rng);
  Surface screen = MakeScreen(rng);
  const BlendRowKernels& scalar = ScalarBlendRows();
  for (auto _ : state) {
    for (int32_t y = 0; y < kHeight; ++y) {
      const uint8_t* colour = picture.dib.row(y);
      scalar.masked(screen.dib.row(y), colour, colour + 3 * kWidth, kWidth);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(AlphaBlitScalarRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

#if MORVANE_HAVE_PIXMAN
void PixmanOver(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<uint32_t> source(static_cast<size_t>(kWidth) * kHeight);
  std::vector<uint32_t> dest(source.size());
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t a = Coverage(state.range(0), x, y, rng);
      // Premultiplied: every colour byte at most the alpha.
      auto colour = [&] { return a == 0 ? 0u : static_cast<uint32_t>(rng() % (a + 1)); };
      source[static_cast<size_t>(y) * kWidth + x] = a << 24 | colour() << 16 | colour() << 8 | colour();
    }
  }
  for (uint32_t& p : dest) p = static_cast<uint32_t>(rng());
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, source.data(), kWidth * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dest.data(), kWidth * 4);
  TimeOperations(state, state.range(1) != 0, [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  });
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(PixmanOver)->ArgNames({"content", "cold"})->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif

void CopyBlit(benchmark::State& state) {
  std::mt19937 rng(2);
  Surface picture = MakeScreen(rng);
  Surface screen = MakeScreen(rng);
  for (auto _ : state) {
    DrawSurface(kScreen, picture, screen, nullptr, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(screen.dib.bits.size()));
}
BENCHMARK(CopyBlit)->Unit(benchmark::kMicrosecond);

void Memcpy(benchmark::State& state) {
  std::mt19937 rng(2);
  Surface picture = MakeScreen(rng);
  Surface screen = MakeScreen(rng);
  for (auto _ : state) {
    std::memcpy(screen.dib.bits.data(), picture.dib.bits.data(), screen.dib.bits.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(screen.dib.bits.size()));
}
BENCHMARK(Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
