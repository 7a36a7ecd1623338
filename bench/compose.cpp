// A whole 800 x 600 frame composed: the background, three standing pictures with alpha masks
// (300 x 560, opaque inside, clear around, soft 8-pixel edges) and the text window with a full
// page of text (23 x 16 bold 26-pixel characters with the one-pixel shadow, in a window shaded
// #999999 over 680 x 512 pixels). The engine's scene is made by running a small game headless;
// the loop then composes it again and again.
//
// The reference is pixman doing the same layer operations on x8r8g8b8: a copy of the
// background, OVER of three premultiplied a8r8g8b8 pictures, OVER of a translucent solid over
// the window rectangle (pixman's fast path for a shaded box; its MULTIPLY, the engine's exact
// operation there, takes several times longer), and the page's coverage as an a8 mask twice:
// black one pixel to the right (the shadow), then the text colour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "app/engine_options.h"
#include "app/engine_state.h"
#include "app/run_loop.h"
#include "gfx/bmp_codec.h"
#include "gfx/compose.h"
#include "gfx/scene_state.h"
#include "platform/sjis.h"
#include "text/text_window.h"

#if MORVANE_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kPictureW = 300;
constexpr int32_t kPictureH = 560;
constexpr int32_t kSlotX[3] = {50, 250, 450};
constexpr int32_t kSlotY = kHeight - kPictureH;

// Opacity of a standing picture's pixel: a rounded figure with soft edges.
uint8_t Coverage(int32_t x, int32_t y) {
  const int32_t edge = std::min({x - 30, kPictureW - 31 - x, y - 10, kPictureH - 1 - y});
  if (edge < 0) return 0;
  if (edge >= 8) return 255;
  return static_cast<uint8_t>(32 * edge);
}

Surface MakeStandingPicture(std::mt19937& rng) {
  Surface p;
  CreateSurface(p, 2 * kPictureW, kPictureH, 24);
  p.trans_mode = TransMode::ALPHA;
  for (int32_t y = 0; y < kPictureH; ++y) {
    uint8_t* row = p.dib.row(y);
    for (int32_t x = 0; x < kPictureW; ++x) {
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<uint8_t>(rng());
      const uint8_t mask = static_cast<uint8_t>(255 - Coverage(x, y));
      std::fill(row + 3 * (kPictureW + x), row + 3 * (kPictureW + x) + 3, mask);
    }
  }
  return p;
}

// The characters of a full page: no character that the line-breaking rules would move.
std::string PageText() {
  const std::string prose =
      "吾輩は猫である名前はまだ無いどこで生れたかとんと見当がつかぬ何でも薄暗いじめじめした所で"
      "泣いていた事だけは記憶している吾輩はここで始めて人間というものを見たしかもあとで聞くとそれは"
      "書生という人間中で一番獰悪な種族であったそうだこの書生というのは時々我々を捕えて煮て食うという"
      "話である";
  std::string page;
  size_t characters = 0;
  for (size_t i = 0; characters < 23 * 16; i = (i + 3) % prose.size(), ++characters) page += prose.substr(i, 3);
  return page;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs the game that sets the scene up and returns its state, ready to be composed again.
std::unique_ptr<EngineState> SceneOfAGame() {
  std::mt19937 rng(1);
  char folder[] = "/tmp/morvane-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) std::abort();
  const std::string dir = folder;
  Surface background;
  CreateSurface(background, kWidth, kHeight, 24);
  for (uint8_t& b : background.dib.bits) b = static_cast<uint8_t>(rng());
  WriteFile(dir + "/bg.bmp", EncodeBmp(background.dib));
  WriteFile(dir + "/standing.bmp", EncodeBmp(MakeStandingPicture(rng).dib));
  const std::string script =
      ";mode800\n*define\nsetwindow 80,60,23,16,26,26,0,2,0,1,1,#999999,60,44,739,555\ngame\n*start\n"
      "bg \"bg.bmp\",1\nld l,\":a;standing.bmp\",1\nld c,\":a;standing.bmp\",1\nld r,\":a;standing.bmp\",1\n" +
      PageText() + "\nend\n";
  WriteFile(dir + "/0.txt", Utf8ToSjis(script));
  EngineOptions options;
  options.headless = true;
  options.game_dir = dir;
  auto s = std::make_unique<EngineState>();
  const int status = RunEngine(options, *s);
  std::filesystem::remove_all(dir);
  if (status != kExitNormal || !IsTextWindowShown(*s)) {
    std::fprintf(stderr, "the benchmark's game did not set up the scene (exit status %d)\n", status);
    std::abort();
  }
  return s;
}

void ComposeWholeFrame(benchmark::State& state) {
  std::unique_ptr<EngineState> s = SceneOfAGame();
  for (auto _ : state) {
    ComposeFrame(*s, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(ComposeWholeFrame)->Unit(benchmark::kMicrosecond);

#if MORVANE_HAVE_PIXMAN
void PixmanWholeFrame(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<uint32_t> background(static_cast<size_t>(kWidth) * kHeight);
  for (uint32_t& p : background) p = static_cast<uint32_t>(rng()) & 0xFFFFFF;
  std::vector<uint32_t> frame(background.size());
  std::vector<std::vector<uint32_t>> pictures(3, std::vector<uint32_t>(static_cast<size_t>(kPictureW) * kPictureH));
  for (auto& picture : pictures) {
    for (int32_t y = 0; y < kPictureH; ++y) {
      for (int32_t x = 0; x < kPictureW; ++x) {
        const uint32_t a = Coverage(x, y);
        auto colour = [&] { return a == 0 ? 0u : static_cast<uint32_t>(rng() % (a + 1)); };
        picture[static_cast<size_t>(y) * kPictureW + x] = a << 24 | colour() << 16 | colour() << 8 | colour();
      }
    }
  }
  pixman_image_t* bg = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, background.data(), kWidth * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
  std::vector<pixman_image_t*> srcs;
  for (auto& picture : pictures)
    srcs.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kPictureW, kPictureH, picture.data(), kPictureW * 4));
  const pixman_color_t shade{0x3333, 0x3333, 0x3333, 0x6666};
  pixman_image_t* window = pixman_image_create_solid_fill(&shade);
  // The page's coverage, taken from the engine's own TextLayer so both draw the same glyphs.
  std::unique_ptr<EngineState> s = SceneOfAGame();
  const TextLayer& layer = s->text.layer;
  const int32_t mask_stride = (kWidth + 3) / 4 * 4;
  std::vector<uint8_t> coverage(static_cast<size_t>(mask_stride) * kHeight, 0);
  for (int32_t y = 0; y < kHeight && y < layer.height; ++y)
    for (int32_t x = 0; x < kWidth && x < layer.width; ++x)
      coverage[static_cast<size_t>(y) * mask_stride + x] = layer.mask_row(y)[x];
  pixman_image_t* text_mask = pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight,
                                                       reinterpret_cast<uint32_t*>(coverage.data()), mask_stride);
  const pixman_color_t ink{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, black{0, 0, 0, 0xFFFF};
  pixman_image_t* text = pixman_image_create_solid_fill(&ink);
  pixman_image_t* shadow = pixman_image_create_solid_fill(&black);
  constexpr int32_t kWx = 60, kWy = 44, kWw = 680, kWh = 512;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    for (int32_t slot = 0; slot < 3; ++slot)
      pixman_image_composite32(PIXMAN_OP_OVER, srcs[static_cast<size_t>(slot)], nullptr, dst, 0, 0, 0, 0,
                               kSlotX[slot], kSlotY, kPictureW, kPictureH);
    pixman_image_composite32(PIXMAN_OP_OVER, window, nullptr, dst, 0, 0, 0, 0, kWx, kWy, kWw, kWh);
    pixman_image_composite32(PIXMAN_OP_OVER, shadow, text_mask, dst, 0, 0, kWx, kWy, kWx + 1, kWy, kWw - 1, kWh);
    pixman_image_composite32(PIXMAN_OP_OVER, text, text_mask, dst, 0, 0, kWx, kWy, kWx, kWy, kWw, kWh);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(text_mask);
  pixman_image_unref(text);
  pixman_image_unref(shadow);
  for (pixman_image_t* src : srcs) pixman_image_unref(src);
  pixman_image_unref(window);
  pixman_image_unref(bg);
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(PixmanWholeFrame)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
