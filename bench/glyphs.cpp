// A full page of the default text window (23 x 16 cells of 26 pixels, bold, with the one-pixel
// shadow) drawn with the installed Japanese font into a 640 x 480 ScreenBuffer and the TextLayer.
// Warm: every glyph already filtered in the cache (what each page of a running game costs), in
// white and in another colour.
// Cold: the cache emptied before the page, so every distinct character is rasterised three times
// larger by FreeType and filtered first. Items are glyphs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/engine_state.h"
#include "gfx/surface.h"
#include "platform/sjis.h"
#include "text/glyph_blend.h"
#include "text/glyph_cache.h"

namespace {

constexpr int32_t kColumns = 23;
constexpr int32_t kLines = 16;
constexpr int32_t kGlyph = 26;
constexpr int32_t kAdvanceY = 28;
const ScreenSize kScreen{640, 480};

// The page's characters: a passage of ordinary prose, repeated to fill the page.
std::vector<std::pair<unsigned char, unsigned char>> PageCharacters() {
  const std::string prose = Utf8ToSjis(
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
      "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。しかもあとで"
      "聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。この書生というのは時々我々を捕えて"
      "煮て食うという話である。");
  std::vector<std::pair<unsigned char, unsigned char>> chars;
  while (chars.size() < static_cast<size_t>(kColumns * kLines))
    for (size_t i = 0; i + 1 < prose.size() && chars.size() < static_cast<size_t>(kColumns * kLines); i += 2)
      chars.emplace_back(static_cast<unsigned char>(prose[i]), static_cast<unsigned char>(prose[i + 1]));
  return chars;
}

struct Page {
  Surface screen;
  TextLayer layer;
  GlyphCache cache;
  GlyphInk ink = MakeGlyphInk(255, 255, 255, GlyphShadow::Default);
  CellFont font{Utf8ToSjis("ＭＳ ゴシック"), kGlyph, kGlyph, 700, true, false};
  std::vector<std::pair<unsigned char, unsigned char>> chars = PageCharacters();
  Page() {
    CreateSurface(screen, kScreen.width, kScreen.height, 24);
    for (size_t i = 0; i < screen.dib.bits.size(); ++i) screen.dib.bits[i] = static_cast<uint8_t>(i * 7);
    layer.width = kScreen.width;
    layer.height = kScreen.height;
    layer.mask.assign(static_cast<size_t>(kScreen.width) * kScreen.height, 0);
    CreateSurface(layer.colour, kScreen.width, kScreen.height, 24);
  }
  void Draw() {
    FontGlyphs& glyphs = GlyphsOf(cache, font);
    for (int32_t i = 0; i < kColumns * kLines; ++i) {
      const auto [lead, trail] = chars[static_cast<size_t>(i)];
      const FilteredGlyph& g = GlyphOf(cache, glyphs, lead, trail);
      BlendGlyph(g, 21 + (i % kColumns) * kGlyph, 16 + (i / kColumns) * kAdvanceY, ink, kScreen, screen, &layer);
    }
  }
};

void BM_GlyphPageWarm(benchmark::State& state) {
  Page page;
  page.Draw();
  for (auto _ : state) {
    page.Draw();
    benchmark::DoNotOptimize(page.screen.dib.bits.data());
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kLines);
}
BENCHMARK(BM_GlyphPageWarm)->Unit(benchmark::kMicrosecond);

// The same page in a colour other than white, which takes the colour multiplications.
void BM_GlyphPageWarmColoured(benchmark::State& state) {
  Page page;
  page.ink = MakeGlyphInk(255, 204, 102, GlyphShadow::Default);
  page.Draw();
  for (auto _ : state) {
    page.Draw();
    benchmark::DoNotOptimize(page.screen.dib.bits.data());
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kLines);
}
BENCHMARK(BM_GlyphPageWarmColoured)->Unit(benchmark::kMicrosecond);

void BM_GlyphPageCold(benchmark::State& state) {
  Page page;
  page.Draw();  // the font files are opened once, as in a running engine
  for (auto _ : state) {
    ClearGlyphCache(page.cache);
    page.Draw();
    benchmark::DoNotOptimize(page.screen.dib.bits.data());
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kLines);
}
BENCHMARK(BM_GlyphPageCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
