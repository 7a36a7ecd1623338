#include <gtest/gtest.h>

#include "support/engine_harness.h"

namespace {

GameRun RunWithInput(const TempFolder& folder, const std::string& lines, const std::string& input) {
  folder.Write("input.txt", input);
  EngineOptions options;
  options.input_path = folder.path + "/input.txt";
  return RunLinesIn(folder, lines, "", options);
}

struct TimedCase {
  const char* name;
  const char* lines;  // measures into %1
  const char* input;
  int32_t at_least, at_most;
};
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TimedWaits : public testing::TestWithParam<TimedCase> {};

// Timer readings are exact to within the poll steps (2 ms, plus the 1 ms of an empty pump).
TEST_P(TimedWaits, EndWhenTheirRulesSay) {
  TempFolder folder;
  const TimedCase& c = GetParam();
  GameRun run = RunWithInput(folder, c.lines, c.input);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_GE(run.state->vars.num[1], c.at_least);
  EXPECT_LE(run.state->vars.num[1], c.at_most);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimedWaits,
    testing::Values(
        TimedCase{"WaitRunsItsTime", "resettimer\nwait 1000\ngettimer %1\n", "", 1000, 1003},
        TimedCase{"WaitIgnoresAClick", "resettimer\nwait 1000\ngettimer %1\n", "900 click\n", 1000, 1003},
        TimedCase{"DelayEndsOnAClick", "resettimer\ndelay 1000\ngettimer %1\n", "0 click\n", 1, 700},
        TimedCase{"EnterPressedAndReleasedEndsWait", "resettimer\nwait 1000\ngettimer %1\n", "0 key RETURN\n", 1, 700},
        TimedCase{"SkipModeCutsDelayNotWait", "menu_click_def\nresettimer\ndelay 1000\nwait 300\ngettimer %1\n",
                  "0 menu 40006\n", 300, 303},
        TimedCase{"WaittimerCountsFromTheTimerBase", "resettimer\nwait 200\nwaittimer 500\ngettimer %1\n", "", 500, 506}),
    [](const testing::TestParamInfo<TimedCase>& p) { return std::string(p.param.name); });

TEST(ClickWaits, LrclickTellsLeftFromRight) {
  TempFolder folder;
  GameRun run = RunWithInput(folder, "lrclick\nmov %1,%0\n", "600 rclick\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->result.number, 0);
  GameRun left = RunWithInput(folder, "lrclick\n", "600 click\n");
  EXPECT_EQ(left.state->result.number, 1);
}

TEST(WaitSettings, SpeedAndModeCommands) {
  TempFolder folder;
  GameRun run = RunLinesIn(folder, "textspeed 7\nisskip %1\nmenu_automode\nisskip %2\nskipoff\nisskip %3\n",
                           "defaultspeed 50,20,5\nsettextspeed 5,200\nautomode_time2 100,900,3000\nctrlalt\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const WaitModes& w = run.state->waits;
  EXPECT_EQ(w.text_speed, 7);
  EXPECT_EQ(w.menu_speed_table[0], 50);
  EXPECT_EQ(w.menu_speed_table[2], 5);
  EXPECT_EQ(w.text_speed_dialog_max, 200);
  EXPECT_EQ(w.automode_time, 900);
  EXPECT_EQ(w.automode_dialog_max, 3000);
  EXPECT_EQ(w.skip_key_needs_alt, 1);
  EXPECT_EQ(run.state->vars.num[1], 0);
  EXPECT_EQ(run.state->vars.num[2], 2);
  EXPECT_EQ(run.state->vars.num[3], 0);
  GameRun bad = RunLinesIn(folder, "gettimer $1\n");
  EXPECT_EQ(bad.error, "構文エラー: gettimerの引数は数字変数です。");
}

}  // namespace
