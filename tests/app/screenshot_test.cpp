// --screenshot and --screenshot-at: what the window shows, written as PNG files.
#include <gtest/gtest.h>

#include "app/run_loop.h"
#include "support/engine_harness.h"
#include "support/png_reader.h"

namespace {

std::vector<uint8_t> Rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b}; }

TEST(Screenshots, TimedAndFinalFramesOfTheWindow) {
  TempFolder out;
  EngineOptions options;
  options.screenshot_path = out.path + "/final.png";
  // Each entry pairs a virtual time in milliseconds with a file. The window is up about 500 ms
  // before the script starts, so the red background and the quake cover roughly 500 to 1500 ms and
  // the shot at 1000 ms lands inside them. The run ends long before the third time, so that file
  // must not appear.
  options.screenshots_at = {{0, out.path + "/start.png"}, {1000, out.path + "/during.png"},
                            {10000000, out.path + "/never.png"}};
  // quake 0 shakes nothing for 1000 ms: the red background stays on screen meanwhile.
  GameRun run = RunGame({{"0.txt", GameScript("", "bg \"#ff0000\",1\nquake 0,1000\nbg \"#0000ff\",1\nend\n")}},
                        options);
  ASSERT_EQ(run.error, "");

  RgbImage start, during, final_frame, never;
  ASSERT_TRUE(ReadPngFile(out.path + "/start.png", start));
  ASSERT_TRUE(ReadPngFile(out.path + "/during.png", during));
  ASSERT_TRUE(ReadPngFile(out.path + "/final.png", final_frame));
  EXPECT_FALSE(ReadPngFile(out.path + "/never.png", never));
  for (const RgbImage* image : {&start, &during, &final_frame}) {
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
    EXPECT_EQ(image->channels, 3);  // RGB, no alpha
  }
  // The shot at 0 ms is taken before the script has drawn anything, hence black.
  EXPECT_EQ(start.At(320, 240), Rgb(0, 0, 0));
  EXPECT_EQ(during.At(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(during.At(639, 479), Rgb(255, 0, 0));
  EXPECT_EQ(final_frame.At(639, 479), Rgb(0, 0, 255));
}

TEST(Screenshots, FinalFrameIsWrittenAfterAFatalError) {
  TempFolder out;
  EngineOptions options;
  options.screenshot_path = out.path + "/final.png";
  // The two bg lines differ only in their last argument, and it is the second that fails. The
  // green frame left by the first must still reach the file although the run ends with an error
  // status.
  GameRun run = RunGame({{"0.txt", GameScript("", "bg \"#00ff00\",1\nbg \"#00ff00\",5\n")}}, options);
  EXPECT_EQ(run.exit_code, kExitFatalError);
  RgbImage final_frame;
  ASSERT_TRUE(ReadPngFile(out.path + "/final.png", final_frame));
  EXPECT_EQ(final_frame.At(100, 100), Rgb(0, 255, 0));
}

TEST(Screenshots, ScreenSizeFollowsTheScript) {
  TempFolder out;
  EngineOptions options;
  options.screenshot_path = out.path + "/final.png";
  // The mode line has to stand before the define block, as the first line of the script. Pixel
  // (319, 239) is then the last one of the frame.
  GameRun run = RunGame({{"0.txt", ";mode320\n" + GameScript("", "bg white,1\nend\n")}}, options);
  ASSERT_EQ(run.error, "");
  RgbImage final_frame;
  ASSERT_TRUE(ReadPngFile(out.path + "/final.png", final_frame));
  EXPECT_EQ(final_frame.width, 320);
  EXPECT_EQ(final_frame.height, 240);
  EXPECT_EQ(final_frame.At(319, 239), Rgb(255, 255, 255));
}

}  // namespace

namespace {

TEST(Screenshots, ARunThatCannotStartLeavesABlackFrame) {
  TempFolder out;
  EngineOptions options;
  options.headless = true;
  // The folder is named but not created, so no script is read and the frame keeps the default
  // width of 640. RunEngine is called directly, with headless set by hand.
  options.game_dir = out.path + "/no-such-game";
  options.screenshot_path = out.path + "/final.png";
  auto state = std::make_unique<EngineState>();
  EXPECT_EQ(RunEngine(options, *state), kExitFatalError);
  RgbImage final_frame;
  ASSERT_TRUE(ReadPngFile(out.path + "/final.png", final_frame));
  EXPECT_EQ(final_frame.width, 640);
  EXPECT_EQ(final_frame.At(0, 0), Rgb(0, 0, 0));
}

}  // namespace
