// Hover hit testing of a button wait on an 800 x 600 screen: 500 buttons, half cut from the
// button picture and half on sprites keyed by their top-left pixel, with the transparent hit
// test on; one hit test per mouse move, over a path of pointer positions across the screen.
// The worst case beside it: 500 sprite buttons stacked on one place and the pointer on their
// clear corner, so that every entry is inside and every one asks for its pixel.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "app/engine_state.h"
#include "gfx/scene_state.h"
#include "input/button_table.h"

namespace {

constexpr int32_t kButtons = 500;
constexpr int32_t kSide = 48;

std::unique_ptr<EngineState> ButtonScene(bool stacked = false) {
  auto s = std::make_unique<EngineState>();
  s->platform = CreateHeadlessBackend({});
  s->screen = {800, 600};
  ResetSceneForCycle(*s);
  std::mt19937 rng(5);
  s->buttons.transparent_hit = 1;
  for (int32_t i = 0; i < kButtons; ++i) {
    const int32_t x = static_cast<int32_t>(rng() % (800 - kSide)), y = static_cast<int32_t>(rng() % (600 - kSide));
    ButtonEntry b;
    if (i % 2 == 0 && !stacked) {
      b.kind = ButtonKind::Picture;
      b.number = i + 1;
      b.x = x;
      b.y = y;
      b.width = b.height = kSide;
    } else {
      Sprite& sp = s->sprites.first[static_cast<size_t>(i)];
      sp.specifier = "bench";
      sp.visible = 1;
      sp.x = stacked ? 100 : x;
      sp.y = stacked ? 100 : y;
      CreateSurface(sp.picture, 2 * kSide, kSide, 24);  // two cells
      sp.picture.cells = 2;
      sp.picture.trans_mode = TransMode::LEFTUP;
      // A disc in each cell, the corners in the key colour (the top-left pixel's).
      for (int32_t py = 0; py < kSide; ++py)
        for (int32_t px = 0; px < 2 * kSide; ++px) {
          const int32_t dx = px % kSide - kSide / 2, dy = py - kSide / 2;
          uint8_t* p = sp.picture.dib.row(py) + 3 * px;
          const bool inside = dx * dx + dy * dy < (kSide / 2) * (kSide / 2);
          p[0] = inside ? 200 : 0;
          p[1] = inside ? 100 : 0;
          p[2] = inside ? 50 : 0;
        }
      SpriteButtonEntry(*s, i, i + 1, ButtonKind::Sprite, b);
    }
    AddButton(*s, b);
  }
  return s;
}

void HoverHitTest500Buttons(benchmark::State& state) {
  auto s = ButtonScene();
  std::mt19937 rng(9);
  std::vector<std::pair<int32_t, int32_t>> path(4096);
  for (auto& p : path) p = {static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600)};
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const auto [x, y] = path[i++ & 4095];
    const int32_t hit = HitTableButton(*s, x, y);
    hits += hit >= 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(HoverHitTest500Buttons);

void HoverHitTest500StackedClearButtons(benchmark::State& state) {
  auto s = ButtonScene(true);
  for (auto _ : state) {
    const int32_t hit = HitTableButton(*s, 101, 101);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(HoverHitTest500StackedClearButtons);

}  // namespace

BENCHMARK_MAIN();
