// The default right click in a click wait, and systemcall windowerase: the text window goes
// away until a click, which brings it back without ending the wait it came from.
#include <gtest/gtest.h>

#include "platform/headless_backend.h"
#include "support/engine_harness.h"
#include "support/png_reader.h"

namespace {

// The colour of a bare corner of the text window in a screenshot.
std::vector<uint8_t> WindowCorner(const GameRun& run, const std::string& png) {
  RgbImage image;
  if (!ReadPngFile(png, image)) return {};
  const TextWindow& w = run.state->text.window;
  return image.At(w.x2 - 3, w.y2 - 3);
}

TEST(HideWindowUntilClick, ARightClickHidesTheWindowAndTheNextClickBringsItBack) {
  TempFolder folder, shots;
  folder.Write("0.txt", SjisOf(GameScript("", "bg #204060,1\ntextspeed 0\nあ@\ngettimer %1\nend\n")));
  EngineOptions options;
  options.synthetic_glyphs = true;
  options.max_time_ms = 20000;
  options.screenshots_at = {{1500, shots.path + "/shown.png"},
                            {2500, shots.path + "/hidden.png"},
                            {3500, shots.path + "/back.png"}};
  TempFolder input;
  GiveInput(input, options, "0 move 100 100\n2000 rclick\n3000 click\n4000 click\n");
  GameRun run = RunGameFolder(folder.path, options);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const std::vector<uint8_t> background{0x20, 0x40, 0x60};
  const std::vector<uint8_t> shown = WindowCorner(run, shots.path + "/shown.png");
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown, background);  // the window's tint over the background
  EXPECT_EQ(WindowCorner(run, shots.path + "/hidden.png"), background);
  EXPECT_EQ(WindowCorner(run, shots.path + "/back.png"), shown);
  // The click that brought the window back did not end the wait: the second one did (the timer
  // base is 0, so the timer reads the clock).
  EXPECT_GE(run.state->vars.num[1], static_cast<int32_t>(kHeadlessClockStartMs) + 4000);
  EXPECT_EQ(run.state->text.window.window_shown, 1);
}

TEST(HideWindowUntilClick, SystemcallWindoweraseWaitsForAClickOrSpace) {
  TempFolder folder;
  folder.Write("0.txt",
               SjisOf(GameScript("", "textspeed 0\nあ\nresettimer\nsystemcall windowerase\ngettimer %1\nend\n")));
  for (const char* input : {"3000 click\n", "3000 key SPACE\n"}) {
    EngineOptions options;
    options.synthetic_glyphs = true;
    options.max_time_ms = 20000;
    TempFolder input_folder;
    GiveInput(input_folder, options, input);
    GameRun run = RunGameFolder(folder.path, options);
    ASSERT_EQ(run.exit_code, 0) << input << run.error;
    EXPECT_GT(run.state->vars.num[1], 1000) << input;  // it waited for the input (the game starts earlier)
    EXPECT_EQ(run.state->text.window.window_shown, 1) << input;
  }
}

}  // namespace
