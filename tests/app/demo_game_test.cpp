#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "support/engine_harness.h"

namespace {

// Both tests run the one demo folder, which the headless runner locks by default: each takes a
// lock file of its own so that they can run side by side.
GameRun RunDemo() {
  TempFolder lock_folder;
  EngineOptions options;
  options.lock_path = lock_folder.path + "/instance.lock";
  return RunGameFolder(std::string(MORVANE_SOURCE_DIR) + "/games/demo", options);
}

TEST(DemoGame, RunsItsDefineBlockAndGameToEnd) {
  GameRun run = RunDemo();
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(run.state->screen.width, 800);
  EXPECT_EQ(run.state->vars.global_boundary, 1000);
  // The sum of the first ten Fibonacci numbers, doubled; the tenth number; a clamped value.
  EXPECT_NE(run.dump.find("%10=176\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("%15=34\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("%20=100\n%21=6\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("$1=ようこそ、34\n"), std::string::npos) << run.dump;
}

TEST(DemoGame, ShowsTheTitleSceneWithBothStandingPictures) {
  GameRun run = RunDemo();
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const Surface& window = run.state->window_image.image;
  ASSERT_EQ(window.dib.width, 800);
  EXPECT_EQ(GetPixel(window, 400, 118), (Bgr{214, 244, 250}));  // the moon
  EXPECT_EQ(GetPixel(window, 200, 400), (Bgr{244, 236, 230}));  // the left one's dress
  EXPECT_EQ(GetPixel(window, 600, 400), (Bgr{84, 96, 70}));     // the right one's coat
  // Around them the sky shows through the clear part of the pictures.
  EXPECT_EQ(GetPixel(window, 75, 90), GetPixel(run.state->scene.background, 75, 90));
}

}  // namespace
