#include <gtest/gtest.h>

#include "text/text_test_support.h"

namespace {

TEST(DisplayText, Smoke) {
  GameRun run = RunText("あいう");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  auto cells = InkedCells(*run.state);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0], "###" + std::string(20, '.'));
  EXPECT_EQ(run.state->text.window.cursor_line, 1);
  EXPECT_EQ(run.state->text.window.cursor_column, 0);
  EXPECT_EQ(Utf8Of(run.state->history.current), "あいう\n");
}

}  // namespace
