// One crossfade frame over an 800 x 600 screen: the engine's frame (the bytes of one parity
// blended into the window image; the same with the portable kernel) beside
// pixman blending the same two frames at the same opacity (OVER of an opaque x8r8g8b8 picture
// through a solid mask, the speed reference).
//
// RealWindowCrossfade runs a whole 1000 ms crossfade in a real window (under a display, for
// example xvfb-run) and reports its wall time: the effect must keep its length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/engine_state.h"
#include "gfx/effect.h"
#include "gfx/scene_state.h"

#include "gfx/crossfade_rows.h"
#include "gfx/effect_frames.h"
#include "gfx/surface.h"

#if MORVANE_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr uint8_t kAlpha = 100;

Surface RandomScreen(std::mt19937& rng) {
  Surface s;
  CreateSurface(s, kWidth, kHeight, 24);
  for (uint8_t& b : s.dib.bits) b = static_cast<uint8_t>(rng());
  return s;
}

// A frame as the effect runs it: the bytes of one parity blended into the window image.
void CrossfadeFrame(benchmark::State& state) {
  std::mt19937 rng(1);
  const Surface old_frame = RandomScreen(rng), new_frame = RandomScreen(rng);
  Surface window = old_frame;
  int32_t parity = 1;
  for (auto _ : state) {
    CrossfadeFrame(window, new_frame, old_frame, FullRect(kWidth, kHeight), parity, kAlpha);
    parity ^= 1;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 3);
}
BENCHMARK(CrossfadeFrame)->Unit(benchmark::kMicrosecond);

void CrossfadeBlendScalar(benchmark::State& state) {
  std::mt19937 rng(1);
  const Surface old_frame = RandomScreen(rng), new_frame = RandomScreen(rng);
  Surface scratch = old_frame;
  const size_t bytes = old_frame.dib.bits.size();
  int32_t parity = 1;
  for (auto _ : state) {
    CrossfadeRowScalar(scratch.dib.bits.data(), new_frame.dib.bits.data(), old_frame.dib.bits.data(), bytes, parity,
                       kAlpha);
    parity ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CrossfadeBlendScalar)->Unit(benchmark::kMicrosecond);

#if MORVANE_HAVE_PIXMAN
void PixmanBlendAtOpacity(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<uint32_t> source(static_cast<size_t>(kWidth) * kHeight), dest(source.size());
  for (uint32_t& p : source) p = rng();
  for (uint32_t& p : dest) p = rng();
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, source.data(), kWidth * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dest.data(), kWidth * 4);
  const pixman_color_t opacity{0, 0, 0, static_cast<uint16_t>(kAlpha * 257)};
  pixman_image_t* mask = pixman_image_create_solid_fill(&opacity);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(PixmanBlendAtOpacity)->Unit(benchmark::kMicrosecond);
#endif

void RealWindowCrossfade(benchmark::State& state) {
  auto s = std::make_unique<EngineState>();
  std::string error;
  s->platform = CreateSdlBackend(&error);
  if (!s->platform || !s->platform->CreateMainWindow(kWidth, kHeight)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  s->platform->ShowMainWindow(true);
  s->screen = {kWidth, kHeight};
  ResetSceneForCycle(*s);
  s->effects.pause_ms = 0;  // the effect alone
  int32_t round = 0;
  double worst_ms = 0;  // farthest from 1000 ms
  for (auto _ : state) {
    std::fill(s->scene.composition_buffer.dib.bits.begin(), s->scene.composition_buffer.dib.bits.end(),
              static_cast<uint8_t>(round++ % 2 ? 0 : 255));
    const auto start = std::chrono::steady_clock::now();
    PerformEffect(*s, EffectArgument{10, 1000, ""}, nullptr);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    worst_ms = std::max(worst_ms, std::abs(took.count() * 1000 - 1000));
  }
  state.counters["worst_off_ms"] = worst_ms;
  s->platform->DestroyMainWindow();
}
BENCHMARK(RealWindowCrossfade)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
