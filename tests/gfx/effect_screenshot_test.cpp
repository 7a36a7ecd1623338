// Transitions seen from outside: a game script brings a picture in over another with each
// effect kind, and a timed screenshot taken part-way through shows exactly the frame of that
// moment; the final screenshot shows the new picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "gfx/mul_table.h"
#include "picture_fixtures.h"
#include "support/engine_harness.h"
#include "support/png_reader.h"

namespace {

constexpr int32_t kW = 320;
constexpr int32_t kH = 240;
using Rgb = std::vector<uint8_t>;
// The script starts half a second into the run, once the window has been shown; the first bg is
// instant, so the effect begins a few ms after that.
constexpr int64_t kScriptStartMs = 500;

// The picture on screen before the effect and the one it brings in: patterns that differ in
// every pixel, so that a pixel from the wrong place or the wrong picture shows.
Rgb OldAt(int32_t x, int32_t y) {
  return {static_cast<uint8_t>((3 * x + y) & 255), static_cast<uint8_t>((5 * y) & 255), 40};
}
Rgb NewAt(int32_t x, int32_t y) {
  return {200, static_cast<uint8_t>(x & 255), static_cast<uint8_t>((x + 2 * y) & 255)};
}
// The mask of the wipes: 0 in the left third, 100 in the middle one, 200 in the right one.
uint8_t MaskAt(int32_t x) { return x < 100 ? 0 : x < 200 ? 100 : 200; }

std::string PatternFile(const std::function<Rgb(int32_t, int32_t)>& at) {
  std::vector<Rgba> pixels;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const Rgb p = at(x, y);
      pixels.push_back(Rgba{p[0], p[1], p[2], 255});
    }
  return MakeBmpFile(kW, kH, pixels);
}

// The colour of the block holding (x, y) in a mosaic of `block`: blocks are laid from the
// bottom-left corner and take the colour of their bottom-left pixel.
Rgb MosaicOf(const std::function<Rgb(int32_t, int32_t)>& at, int32_t block, int32_t x, int32_t y) {
  const int32_t from_bottom = (kH - 1 - y) / block * block;
  return at(x / block * block, kH - 1 - from_bottom);
}

Rgb Blend(const Rgb& fresh, const Rgb& old, int32_t level) {
  Rgb out(3);
  for (size_t c = 0; c < 3; ++c)
    out[c] = static_cast<uint8_t>(MulTableAt(static_cast<uint32_t>(level), fresh[c]) +
                                  MulTableAt(static_cast<uint32_t>(255 - level), old[c]));
  return out;
}

struct ShotCase {
  const char* name;
  std::string effect;  // the effect argument of the second bg
  int32_t at_ms;       // the timed screenshot, ms after the effect began
  std::function<Rgb(int32_t, int32_t)> expected;  // the window at that moment
  // The window at the end; kinds 16 and 90 leave the new picture for the next display update.
  std::function<Rgb(int32_t, int32_t)> at_end = NewAt;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class EffectScreenshots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(EffectScreenshots, APartWayFrameAndTheEnd) {
  const ShotCase& c = GetParam();
  TempFolder game;
  game.Write("old.bmp", PatternFile(OldAt));
  game.Write("new.bmp", PatternFile(NewAt));
  game.Write("mask.bmp", PatternFile([](int32_t x, int32_t) {
    const uint8_t m = MaskAt(x);
    return Rgb{m, m, m};
  }));
  std::filesystem::copy_file(MORVANE_TEST_EFFECT_MODULE, game.path + "/wipe.so");
  TempFolder out;
  EngineOptions options;
  options.screenshots_at = {{kScriptStartMs + c.at_ms, out.path + "/during.png"}};
  options.screenshot_path = out.path + "/end.png";
  game.Write("0.txt", SjisOf(";mode320\n" + GameScript("", "bg \"old.bmp\",1\nbg \"new.bmp\"," + c.effect +
                                                                  "\nend\n")));
  const GameRun run = RunGameFolder(game.path, options);
  ASSERT_EQ(run.error, "") << run.error_text;

  RgbImage during, end;
  ASSERT_TRUE(ReadPngFile(out.path + "/during.png", during));
  ASSERT_TRUE(ReadPngFile(out.path + "/end.png", end));
  ASSERT_EQ(during.width, kW);
  ASSERT_EQ(during.height, kH);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      ASSERT_EQ(during.At(x, y), c.expected(x, y)) << "at " << x << "," << y;
      ASSERT_EQ(end.At(x, y), c.at_end(x, y)) << "end at " << x << "," << y;
    }
}

// Every step lasts 100 ms or more, and each screenshot falls in the middle of a step, so the
// frame on the window is known exactly.
const ShotCase kShotCases[] = {
    // Vertical blinds, 1600 ms: step k at 100 k ms brings in the columns 16 m + k.
    {"Blinds", "2,1600", 250, [](int32_t x, int32_t y) { return x % 16 <= 2 ? NewAt(x, y) : OldAt(x, y); }},
    // Horizontal blinds backwards: rows 16 m + 15, 14, 13 after three steps.
    {"BlindsUpward", "5,1600", 250, [](int32_t x, int32_t y) { return y % 16 >= 13 ? NewAt(x, y) : OldAt(x, y); }},
    // The sweep to the right, 9600 ms over 320 columns: a step every 100 ms; after steps p = 0,
    // 24, 48 the columns p - 23 j (j = 0 ... 23) that lie on the screen are in.
    {"SweepRight", "6,9600", 250,
     [](int32_t x, int32_t y) {
       for (int32_t p : {0, 24, 48}) {
         for (int32_t j = 0; j < 24; ++j)
           if (x == p - 23 * j) return NewAt(x, y);
       }
       return OldAt(x, y);
     }},
    // Downward, 240 rows, 8400 ms: a step every 100 ms.
    {"SweepDown", "8,8400", 250,
     [](int32_t x, int32_t y) {
       for (int32_t p : {0, 24, 48}) {
         for (int32_t j = 0; j < 24; ++j)
           if (y == p - 23 * j) return NewAt(x, y);
       }
       return OldAt(x, y);
     }},
    // The crossfade of 254000 ms: frame i (from 0) has level i + 1 and updates the bytes of
    // parity 1, 0, 1 ... by turns, one frame a second. At 50.5 s frame 50 (level 51, odd bytes)
    // is up over frame 49 (level 50, even bytes). A pixel's bytes are blue, green, red at 3 x.
    {"Crossfade", "10,254000", 50500,
     [](int32_t x, int32_t y) {
       const Rgb fresh = NewAt(x, y), old = OldAt(x, y);
       Rgb out(3);
       for (int32_t c = 0; c < 3; ++c) {  // c: red, green, blue; its byte is 2 - c
         const int32_t level = (3 * x + 2 - c) % 2 == 1 ? 51 : 50;
         out[static_cast<size_t>(c)] = Blend(fresh, old, level)[static_cast<size_t>(c)];
       }
       return out;
     }},
    // Scroll from the left, 16000 ms: 8 columns every 100 ms. After three steps the new
    // picture's last 24 columns are at the left and the old picture has moved 24 to the right.
    {"ScrollFromLeft", "11,16000", 250,
     [](int32_t x, int32_t y) { return x < 24 ? NewAt(x + kW - 24, y) : OldAt(x - 24, y); }},
    {"ScrollFromRight", "12,16000", 250,
     [](int32_t x, int32_t y) { return x >= kW - 24 ? NewAt(x - (kW - 24), y) : OldAt(x + 24, y); }},
    // Scroll from the top, 6 rows every 100 ms (16000 * 240 / 38400).
    {"ScrollFromTop", "13,16000", 250,
     [](int32_t x, int32_t y) { return y < 18 ? NewAt(x, y + kH - 18) : OldAt(x, y - 18); }},
    {"ScrollFromBottom", "14,16000", 250,
     [](int32_t x, int32_t y) { return y >= kH - 18 ? NewAt(x, y - (kH - 18)) : OldAt(x, y + 18); }},
    // Hard mask wipe, 25400 ms: the threshold 1 + t * 254 / 25400 rises by one every 100 ms and
    // is 128 at 12700 ms: the mask values 0 and 100 are in, 200 not yet.
    {"HardMask", "15,25400,\"mask.bmp\"", 12750,
     [](int32_t x, int32_t y) { return MaskAt(x) <= 128 ? NewAt(x, y) : OldAt(x, y); }},
    // Soft mask wipe, 51100 ms: the threshold 1 + t * 511 / 51100 is 101 from 10000 ms, so a
    // pixel of mask m shows the new picture at level 101 - m.
    {"SoftMask", "18,51100,\"mask.bmp\"", 10050,
     [](int32_t x, int32_t y) {
       const int32_t d = 101 - MaskAt(x);
       return d < 0 ? OldAt(x, y) : Blend(NewAt(x, y), OldAt(x, y), d);
     }},
    // The mosaic in on a narrow screen: blocks 80, 40, 20, 10, 5, each for 2/10 of 1000 ms.
    {"MosaicIn", "17,1000", 300, [](int32_t x, int32_t y) { return MosaicOf(NewAt, 40, x, y); }},
    // The mosaic out: blocks 5, 10, ...; it keeps the coarsest mosaic of the old picture.
    {"MosaicOut", "16,1000", 300, [](int32_t x, int32_t y) { return MosaicOf(OldAt, 10, x, y); },
     [](int32_t x, int32_t y) { return MosaicOf(OldAt, 80, x, y); }},
    // The mosaic out (5 frames of 200 ms, then the 30 ms pause) followed by the mosaic in: the
    // second update shows the new picture coming out of blocks of 80, 40, ... from 1030 ms.
    {"MosaicOutThenIn", "16,1000\nprint 17,1000", 1330, [](int32_t x, int32_t y) { return MosaicOf(NewAt, 40, x, y); }},
    // The hold keeps the old picture.
    {"Hold", "90,1000", 500, OldAt, OldAt},
    // The test module wipes in from the left in 4 steps of 200 ms.
    {"Module", "99,800,\"wipe.dll/4\"", 300,
     [](int32_t x, int32_t y) { return x < kW / 2 ? NewAt(x, y) : OldAt(x, y); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, EffectScreenshots, ::testing::ValuesIn(kShotCases),
                         [](const ::testing::TestParamInfo<ShotCase>& param) { return std::string(param.param.name); });

}  // namespace
