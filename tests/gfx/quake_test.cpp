// The shakes: shifted copies of the ScreenBuffer with black bands, checked on frames taken at
// given virtual times, and the zero amplitude and duration that do nothing.
#include <gtest/gtest.h>

#include "app/screenshots.h"
#include "gfx/scene_test_support.h"
#include "platform/headless_backend.h"
#include "script/command_runner.h"
#include "script/random.h"
#include "support/png_reader.h"

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 40;

// ScreenBuffer pixel (x, y) gets blue x and green y.
void PaintGradient(EngineState& s) {
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      SetPixel(s.scene.screen_buffer, x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200});
}

// Runs the command on a fresh gradient scene with frames written at the given virtual times.
std::vector<RgbImage> Shake(const char* command, const std::string& arguments, const std::vector<int64_t>& times,
                            uint32_t random_state = 1) {
  TinyScene t(kWidth, kHeight, arguments);
  EngineState& s = t.s;
  PaintGradient(s);
  s.random.state = random_state;
  TempFolder out;
  for (size_t i = 0; i < times.size(); ++i)
    s.options.screenshots_at.push_back({times[i], out.path + "/" + std::to_string(i) + ".png"});
  StartScreenshotClock(s);
  EXPECT_EQ(RunCommand(t.h, command), "");
  std::vector<RgbImage> frames(times.size());
  for (size_t i = 0; i < times.size(); ++i) EXPECT_TRUE(ReadPngFile(out.path + "/" + std::to_string(i) + ".png", frames[i]));
  // Every shake ends with the unshifted copy.
  EXPECT_EQ(GetPixel(s.window_image.image, 0, 0), (Bgr{0, 0, 200}));
  EXPECT_EQ(GetPixel(s.window_image.image, kWidth - 1, kHeight - 1),
            (Bgr{static_cast<uint8_t>(kWidth - 1), static_cast<uint8_t>(kHeight - 1), 200}));
  return frames;
}

std::vector<uint8_t> Source(int32_t x, int32_t y) { return {200, static_cast<uint8_t>(y), static_cast<uint8_t>(x)}; }
const std::vector<uint8_t> kBlackPixel{0, 0, 0};

TEST(Quakes, QuakexSweepsRightThenLeftWithBlackBands) {
  // Amplitude 1, 160 ms: one pass of offsets 0, 4, 8, 12, 16, 12, ... -16, ... 0, 10 ms each.
  const std::vector<RgbImage> frames = Shake("quakex", "1,160", {15, 45, 125});
  ASSERT_EQ(frames.size(), 3u);
  // At 15 ms the offset is +4: a black band on the left.
  EXPECT_EQ(frames[0].At(3, 5), kBlackPixel);
  EXPECT_EQ(frames[0].At(4, 5), Source(0, 5));
  // At 45 ms, +16.
  EXPECT_EQ(frames[1].At(15, 0), kBlackPixel);
  EXPECT_EQ(frames[1].At(16, 0), Source(0, 0));
  EXPECT_EQ(frames[1].At(kWidth - 1, 0), Source(kWidth - 17, 0));
  // At 125 ms, -16: the band is on the right.
  EXPECT_EQ(frames[2].At(0, 9), Source(16, 9));
  EXPECT_EQ(frames[2].At(kWidth - 17, 9), Source(kWidth - 1, 9));
  EXPECT_EQ(frames[2].At(kWidth - 16, 9), kBlackPixel);
}

TEST(Quakes, QuakeyShiftsVertically) {
  const std::vector<RgbImage> frames = Shake("quakey", "1,160", {45});
  EXPECT_EQ(frames[0].At(7, 15), kBlackPixel);
  EXPECT_EQ(frames[0].At(7, 16), Source(7, 0));
}

TEST(Quakes, QuakeShiftsByTheRandomOffsets) {
  // The offsets of the first step come from two draws of the engine's generator.
  ScriptHarness draw("");
  draw.s.random.state = 12345;
  const int32_t dx = 3 * (DrawRandom(draw.s) % 7 - 3);
  const int32_t dy = 3 * (DrawRandom(draw.s) % 7 - 3);
  const std::vector<RgbImage> frames = Shake("quake", "3,200", {50}, 12345);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const int32_t sx = x - dx, sy = y - dy;
      const bool inside = sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight;
      ASSERT_EQ(frames[0].At(x, y), inside ? Source(sx, sy) : kBlackPixel) << x << "," << y << " dx " << dx;
    }
  }
}

TEST(Quakes, ZeroAmplitudeOrDurationDoesNothing) {
  for (const char* command : {"quakex", "quakey"}) {
    for (const char* arguments : {"0,100", "3,0", "-2,100"}) {
      TinyScene t(kWidth, kHeight, arguments);
      EngineState& s = t.s;
      PaintGradient(s);
      ASSERT_EQ(RunCommand(t.h, command), "") << command << " " << arguments;
      EXPECT_EQ(HeadlessElapsedMs(*s.platform), 0) << command << " " << arguments;
      EXPECT_EQ(GetPixel(s.window_image.image, 5, 5), Bgr{}) << command << " " << arguments;
    }
  }
}

}  // namespace
