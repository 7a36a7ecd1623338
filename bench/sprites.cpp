// A frame of 50 moving translucent sprites (64 x 64 ALPHA pictures over a full-screen
// background, 800 x 600): each sprite moved, then the frame composed again either over each
// sprite's dirty area (its old and new places), over the one rectangle uniting those areas, or
// over the whole screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "app/engine_state.h"
#include "gfx/compose.h"
#include "gfx/scene_state.h"
#include "gfx/sprite_state.h"

namespace {

constexpr int32_t kSprites = 50;
constexpr int32_t kSide = 64;

std::unique_ptr<EngineState> SpriteScene() {
  auto s = std::make_unique<EngineState>();
  s->platform = CreateHeadlessBackend({});
  s->screen = {800, 600};
  ResetSceneForCycle(*s);
  std::mt19937 rng(3);
  for (uint8_t& b : s->scene.background.dib.bits) b = static_cast<uint8_t>(rng());
  for (int32_t n = 0; n < kSprites; ++n) {
    Sprite& sp = s->sprites.first[static_cast<size_t>(n)];
    sp.specifier = "bench";
    sp.visible = 1;
    sp.x = static_cast<int32_t>(rng() % 736);
    sp.y = static_cast<int32_t>(rng() % 536);
    CreateSurface(sp.picture, 2 * kSide, kSide, 24);
    sp.picture.trans_mode = TransMode::ALPHA;
    for (int32_t y = 0; y < kSide; ++y) {
      uint8_t* row = sp.picture.dib.row(y);
      for (int32_t x = 0; x < 3 * kSide; ++x) row[x] = static_cast<uint8_t>(rng());
      for (int32_t x = 3 * kSide; x < 6 * kSide; ++x) row[x] = static_cast<uint8_t>(64 + (x + y) % 128);  // translucent
    }
  }
  return s;
}

// Moves every sprite a little (wrapping round the screen) and returns the area each touched.
std::vector<PixelRect> MoveSprites(EngineState& s) {
  std::vector<PixelRect> areas;
  for (int32_t n = 0; n < kSprites; ++n) {
    Sprite& sp = s.sprites.first[static_cast<size_t>(n)];
    const PixelRect before = PictureDirtyRect(sp.picture, sp.x, sp.y);
    sp.x = (sp.x + 3 + n % 5) % 736;
    sp.y = (sp.y + 2 + n % 3) % 536;
    areas.push_back(UniteRects(before, PictureDirtyRect(sp.picture, sp.x, sp.y)));
  }
  return areas;
}

void MovingSpritesFromDirtyAreas(benchmark::State& state) {
  auto s = SpriteScene();
  for (auto _ : state) {
    for (const PixelRect& area : MoveSprites(*s)) ComposeFrame(*s, &area);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MovingSpritesFromDirtyAreas)->Unit(benchmark::kMicrosecond);

// What a display update after the moves composes: the one DirtyRect holding every area.
void MovingSpritesUnitedDirtyRect(benchmark::State& state) {
  auto s = SpriteScene();
  for (auto _ : state) {
    const std::vector<PixelRect> areas = MoveSprites(*s);
    PixelRect united = areas.front();
    for (const PixelRect& area : areas) united = UniteRects(united, area);
    ComposeFrame(*s, &united);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MovingSpritesUnitedDirtyRect)->Unit(benchmark::kMicrosecond);

void MovingSpritesWholeScreen(benchmark::State& state) {
  auto s = SpriteScene();
  for (auto _ : state) {
    MoveSprites(*s);
    ComposeFrame(*s, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MovingSpritesWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
