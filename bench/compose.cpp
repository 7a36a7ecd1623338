// A whole 800 x 600 frame composed: the background, three standing pictures with alpha masks
// (300 x 560, opaque inside, clear around, soft 8-pixel edges) and the text window (a tinted
// 760 x 180 rectangle with a full page of text, 28 x 6 characters of 26 pixels with their
// shadows, in its TextLayer), beside pixman doing the same layer operations on x8r8g8b8 (copy
// of the background, OVER of three premultiplied a8r8g8b8 pictures, OVER of a translucent
// solid rectangle, OVER of the page's glyphs as one a8r8g8b8 picture) as the speed reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "app/engine_state.h"
#include "gfx/compose.h"
#include "gfx/scene_state.h"
#include "gfx/tint.h"
#include "platform/sjis.h"
#include "text/glyph_blend.h"
#include "text/glyph_cache.h"
#include "text/text_window_state.h"

#if MORVANE_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Two benchmarks build their inputs once and then time only the layering of a finished frame, so
// glyph filtering and picture making stay outside the figures. Both take their geometry from the
// constants below, their picture opacity from Coverage and their text from DrawPage, so a change
// to any of these moves both sides together. ComposeWholeFrame fills an EngineState and hands it
// to ComposeFrame; PixmanWholeFrame keeps the same layers as premultiplied pixel vectors and
// composites them from back to front. DrawPage needs a state whose screen size is set and whose
// text layer has been through ResetTextWindowForScreen, an order both callers keep.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kPictureW = 300;
constexpr int32_t kPictureH = 560;
// With pictures 300 wide, neighbours overlap by 100 columns (50..349 and 250..549), so part of the
// work is blending one picture over another.
constexpr int32_t kSlotX[3] = {50, 250, 450};
constexpr int32_t kSlotY = kHeight - kPictureH;
// Both corners are inclusive: 779 - 20 + 1 = 760 columns and 579 - 400 + 1 = 180 rows.
constexpr int32_t kWindowX1 = 20, kWindowY1 = 400, kWindowX2 = 779, kWindowY2 = 579;
constexpr uint32_t kWindowTint = 0x606080;
// The page stays inside the window: columns 40 to 40 + 28 * 26 - 1 = 767, and the last line starts
// at 410 + 5 * 28 = 550.
constexpr int32_t kTextX = 40, kTextY = 410, kColumns = 28, kLines = 6, kGlyph = 26, kAdvanceY = 28;

// A page of text drawn into the TextLayer (and into a picture of the page for pixman: colour
// and coverage as premultiplied a8r8g8b8, shadows left out).
void DrawPage(EngineState& s, std::vector<uint32_t>* argb) {
  const std::string prose = Utf8ToSjis(
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
      "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。しかもあとで"
      "聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。この書生というのは時々我々を捕えて"
      "煮て食うという話である。");
  GlyphCache cache;
  FontGlyphs& glyphs = GlyphsOf(cache, CellFont{Utf8ToSjis("ＭＳ ゴシック"), kGlyph, kGlyph, 700, true, false});
  const GlyphInk ink = MakeGlyphInk(255, 255, 255, GlyphShadow::Default);
  // BlendGlyph also takes a screen surface to draw on; this one is dropped on return, and what the
  // callers keep is the text layer.
  Surface scratch;
  CreateSurface(scratch, kWidth, kHeight, 24);
  for (int32_t i = 0; i < kColumns * kLines; ++i) {
    const size_t at = (2 * static_cast<size_t>(i)) % (prose.size() - 1);
    const FilteredGlyph& g = GlyphOf(cache, glyphs, static_cast<unsigned char>(prose[at]),
                                     static_cast<unsigned char>(prose[at + 1]));
    const int32_t x = kTextX + (i % kColumns) * kGlyph, y = kTextY + (i / kColumns) * kAdvanceY;
    BlendGlyph(g, x, y, ink, s.screen, scratch, &s.text.layer);
    if (!argb) continue;
    for (int32_t j = 0; j < g.height; ++j)
      for (int32_t k = 0; k < g.width; ++k) {
        // The ink is white, so the premultiplied colour equals the coverage: a = 128 gives
        // 0x80808080.
        const uint32_t a = g.row(j)[k];
        (*argb)[static_cast<size_t>(y + j) * kWidth + static_cast<size_t>(x + k)] = a << 24 | a << 16 | a << 8 | a;
      }
  }
}

// Opacity of a standing picture's pixel: a rounded figure with soft edges.
uint8_t Coverage(int32_t x, int32_t y) {
  // Distance to the nearest side of the figure, negative outside it. The clear margin is 30
  // columns left and right and 10 rows on top, with none at the bottom.
  const int32_t edge = std::min({x - 30, kPictureW - 31 - x, y - 10, kPictureH - 1 - y});
  if (edge < 0) return 0;
  // The ramp has to stop here, since 32 * 8 = 256 would wrap to 0 in a byte; the last step before
  // it is 32 * 7 = 224.
  if (edge >= 8) return 255;
  return static_cast<uint8_t>(32 * edge);
}

// The surface is twice the picture's width: colour in the left half, mask in the right half at the
// same row and column offset.
Surface MakeStandingPicture(std::mt19937& rng) {
  Surface p;
  CreateSurface(p, 2 * kPictureW, kPictureH, 24);
  p.trans_mode = TransMode::ALPHA;
  for (int32_t y = 0; y < kPictureH; ++y) {
    uint8_t* row = p.dib.row(y);
    for (int32_t x = 0; x < kPictureW; ++x) {
      for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<uint8_t>(rng());
      // The mask is the inverse of opacity: 0 where the figure is opaque, 255 where it is clear,
      // and 127 for a coverage of 128.
      const uint8_t mask = static_cast<uint8_t>(255 - Coverage(x, y));
      std::fill(row + 3 * (kPictureW + x), row + 3 * (kPictureW + x) + 3, mask);
    }
  }
  return p;
}

void ComposeWholeFrame(benchmark::State& state) {
  std::mt19937 rng(1);
  auto s = std::make_unique<EngineState>();
  s->screen = {kWidth, kHeight};
  ResetSceneForCycle(*s);
  for (uint8_t& b : s->scene.background.dib.bits) b = static_cast<uint8_t>(rng());
  for (int32_t slot = 0; slot < 3; ++slot) {
    StandingPicture& sp = s->scene.standing[static_cast<size_t>(slot)];
    sp.picture = MakeStandingPicture(rng);
    sp.specifier = "standing";
    sp.x = kSlotX[slot];
    sp.y = kSlotY;
  }
  ResetTextWindowForCycle(*s);
  ResetTextWindowForScreen(*s);
  TextWindow& w = s->text.window;
  w.x1 = kWindowX1;
  w.y1 = kWindowY1;
  w.x2 = kWindowX2;
  w.y2 = kWindowY2;
  w.window_colour = kWindowTint;
  w.window_shown = 1;
  // The page is drawn once, before timing; the null argument skips the a8r8g8b8 copy that only
  // pixman needs.
  DrawPage(*s, nullptr);
  for (auto _ : state) {
    ComposeFrame(*s, nullptr);
    // Makes the compiler treat the composed pixels as read, so it cannot drop the writes.
    benchmark::ClobberMemory();
  }
  // Items are screen pixels, counted once however many layers cover them.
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
        // Keeps each colour byte within 0..a, as premultiplied pixels require; a clear pixel
        // becomes all zero and draws no random number.
        auto colour = [&] { return a == 0 ? 0u : static_cast<uint32_t>(rng() % (a + 1)); };
        picture[static_cast<size_t>(y) * kPictureW + x] = a << 24 | colour() << 16 | colour() << 8 | colour();
      }
    }
  }
  // pixman works directly in the vectors' memory, so they must outlive the images and must not be
  // resized while these are in use.
  pixman_image_t* bg = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, background.data(), kWidth * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
  std::vector<pixman_image_t*> srcs;
  for (auto& picture : pictures)
    srcs.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kPictureW, kPictureH, picture.data(), kPictureW * 4));
  // Channels are 16 bits wide: the tint's 0x60 and 0x80, halved by the opacity, become 0x30 and
  // 0x40 in the high bytes.
  const pixman_color_t shade{0x3000, 0x3000, 0x4000, 0x8000};  // premultiplied, half opaque
  pixman_image_t* window = pixman_image_create_solid_fill(&shade);
  // This state exists only to give DrawPage a screen size and a text layer; the result used here
  // is the page vector.
  auto text_state = std::make_unique<EngineState>();
  text_state->screen = {kWidth, kHeight};
  ResetTextWindowForScreen(*text_state);
  // Zero is fully transparent, so pixels no glyph touches leave the frame as it is.
  std::vector<uint32_t> page(static_cast<size_t>(kWidth) * kHeight, 0);
  DrawPage(*text_state, &page);
  pixman_image_t* text = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, page.data(), kWidth * 4);
  for (auto _ : state) {
    // Overwrites the whole frame, so nothing from the previous iteration shows through and each
    // one does the same work.
    pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    for (int32_t slot = 0; slot < 3; ++slot)
      pixman_image_composite32(PIXMAN_OP_OVER, srcs[static_cast<size_t>(slot)], nullptr, dst, 0, 0, 0, 0,
                               kSlotX[slot], kSlotY, kPictureW, kPictureH);
    pixman_image_composite32(PIXMAN_OP_OVER, window, nullptr, dst, 0, 0, 0, 0, kWindowX1, kWindowY1,
                             kWindowX2 - kWindowX1 + 1, kWindowY2 - kWindowY1 + 1);
    // The page picture is in screen coordinates, so the source offset equals the destination
    // offset; only the window's rectangle is blended.
    pixman_image_composite32(PIXMAN_OP_OVER, text, nullptr, dst, kWindowX1, kWindowY1, 0, 0, kWindowX1, kWindowY1,
                             kWindowX2 - kWindowX1 + 1, kWindowY2 - kWindowY1 + 1);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(text);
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
