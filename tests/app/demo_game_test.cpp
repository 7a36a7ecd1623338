#include <gtest/gtest.h>

#include "support/engine_harness.h"

namespace {

TEST(DemoGame, RunsItsDefineBlockAndGameToEnd) {
  GameRun run = RunGameFolder(std::string(MORVANE_SOURCE_DIR) + "/games/demo");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(run.state->screen.width, 800);
  EXPECT_EQ(run.state->vars.global_boundary, 1000);
  // The sum of the first ten Fibonacci numbers, doubled; the tenth number; a clamped value.
  EXPECT_NE(run.dump.find("%10=176\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("%15=34\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("%20=100\n%21=6\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("$1=ようこそ、34\n"), std::string::npos) << run.dump;
}

}  // namespace
