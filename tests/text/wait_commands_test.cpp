// The waits measured on the virtual clock: timed waits, click and page waits with skip, auto
// mode and auto click, the click commands, giving up on a restart, and the wait settings.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless_backend.h"

#include "support/engine_harness.h"

namespace {

EngineOptions WaitTestOptions() {
  EngineOptions options;
  options.synthetic_glyphs = true;
  options.max_time_ms = 20000;
  return options;
}

// Runs the lines with the input, its times counted from the start of the game.
GameRun RunWithInput(const TempFolder& folder, const std::string& lines, const std::string& input,
                     const std::string& define_lines = "") {
  EngineOptions options = WaitTestOptions();
  GiveInput(folder, options, FromGameStart(input));
  return RunLinesIn(folder, lines, define_lines, options);
}

struct TimedCase {
  const char* name;
  const char* lines;  // measures into %1
  const char* input;
  int32_t at_least, at_most;
};
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class WaitTiming : public testing::TestWithParam<TimedCase> {};

// Readings are exact to within the poll step: 2 ms in the timed waits, 5 ms in the click waits.
// A headless click is the button down at its time and up 5 ms later; a key likewise.
TEST_P(WaitTiming, EndsWhenItsRuleSays) {
  TempFolder folder;
  const TimedCase& c = GetParam();
  GameRun run = RunWithInput(folder, c.lines, c.input);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_GE(run.state->vars.num[1], c.at_least);
  EXPECT_LE(run.state->vars.num[1], c.at_most);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WaitTiming,
    testing::Values(
        TimedCase{"WaitRunsItsTime", "resettimer\nwait 1000\ngettimer %1\n", "", 1000, 1001},
        TimedCase{"WaitIgnoresAClick", "resettimer\nwait 1000\ngettimer %1\n", "300 click\n", 1000, 1001},
        TimedCase{"DelayEndsOnAClick", "resettimer\ndelay 1000\ngettimer %1\n", "300 click\n", 305, 307},
        TimedCase{"EnterPressedAndReleasedEndsWait", "resettimer\nwait 1000\ngettimer %1\n", "300 key RETURN\n", 305,
                  307},
        TimedCase{"TypedSpaceDoesNotEndDelay", "resettimer\ndelay 1000\ngettimer %1\n", "300 key SPACE\n", 1000, 1001},
        TimedCase{"SkipModeCutsDelayNotWait", "resettimer\ndelay 1000\nwait 300\ngettimer %1\n", "0 menu 40006\n", 300,
                  303},
        TimedCase{"SkipKeyCutsDelay", "resettimer\ndelay 1000\ngettimer %1\n", "0 keydown CTRL\n", 0, 2},
        TimedCase{"WaittimerCountsFromTheTimerBase", "resettimer\nwait 200\nwaittimer 500\ngettimer %1\n", "", 500,
                  504},
        TimedCase{"WaittimerPastItsTimeReturnsAtOnce", "resettimer\nwait 200\nwaittimer 100\ngettimer %1\n", "", 200,
                  201},
        TimedCase{"ClickWaitEndsOnAClick", "textspeed 0\nresettimer\nあ@\ngettimer %1\n", "700 click\n", 705, 710},
        TimedCase{"PageWaitEndsOnTypedEnter", "textspeed 0\nresettimer\nあ\\\ngettimer %1\n", "700 key RETURN\n", 700,
                  705},
        TimedCase{"SkipKeyPassesClickAndPageWaits", "textspeed 0\nresettimer\nあ@い\\う@\ngettimer %1\n",
                  "0 keydown CTRL\n", 0, 0},
        TimedCase{"AutoModeCountsPerCharacter",
                  "automode_time -100\ntextspeed 0\nmenu_automode\nresettimer\n"
                  "あいうえおかきくけこさしすせそたちつてと@\ngettimer %1\n",
                  "", 2000, 2005},
        TimedCase{"AutoModeFixedTime", "automode_time 700\ntextspeed 0\nmenu_automode\nresettimer\nあ@\ngettimer %1\n", "",
                  700, 705},
        TimedCase{"AutoClickEndsEveryWait", "autoclick 300\ntextspeed 0\nresettimer\nあ@い\\\ngettimer %1\n", "", 600, 610},
        TimedCase{"ClickCommandIgnoresRightClicks", "resettimer\nclick\ngettimer %1\n", "100 rclick\n400 click\n", 405,
                  410},
        TimedCase{"ClickCommandPassesInSkipMode", "resettimer\nclick\ngettimer %1\n", "0 menu 40006\n", 0, 5}),
    [](const testing::TestParamInfo<TimedCase>& p) { return std::string(p.param.name); });

// A reset confirmed from the menu bar ends whatever wait is running; the game starts again and
// the second time round passes the wait by.
TEST(WaitsGiveUp, OnARestartRequest) {
  // The sprite's two cells stay 100 s each: spwait would wait that long for the second.
  const char* waits[] = {"waittimer 100000", "wait 100000", "delay 100000", "click", "lrclick", "あ@", "あ\\",
                         "lsp 5,\":a/2,100000,0;>8,8,#FF0000#00FF00\",0,0\nspwait 5"};
  for (const char* wait : waits) {
    TempFolder folder;
    folder.Write("0.txt", SjisOf(std::string(";value500\n*define\ngame\n*start\ninc %600\nif %600 > 1 goto *done\n") +
                                 wait + "\n*done\nend\n"));
    EngineOptions options;
    options.synthetic_glyphs = true;
    options.max_time_ms = 20000;
    options.answers = {kIdYes};
    GiveInput(folder, options, "1000 menu 40028\n");
    GameRun run = RunGameFolder(folder.path, options);
    ASSERT_EQ(run.exit_code, 0) << wait << ": " << run.error;
    EXPECT_EQ(run.state->vars.num[600], 2) << wait;
  }
}

// The click that ends a page wait: the cursor taken away, the page cleared and the next text go
// out as one frame at the next pump, not the cleared page at once and the text a refresh later.
TEST(ClickWaits, TheNextTextReachesTheWindowInTheFrameAfterTheClick) {
  TempFolder folder;
  // Shift_JIS is written by the runner: a green square, a page wait, a blue square, then a timed
  // wait shorter than a refresh interval and the end.
  GameRun run = RunWithInput(folder, "textspeed 0\n#00FF00■\\\n#0000FF■\nwait 5\n", "100 click\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const HeadlessFrame& frame = *HeadlessLastFrame(*run.state->platform);
  auto has = [&](uint8_t b, uint8_t g, uint8_t r) {
    for (int32_t y = 0; y < frame.height; ++y)
      for (int32_t x = 0; x < frame.width; ++x) {
        const uint8_t* p = frame.PixelAt(x, y);
        if (p[0] == b && p[1] == g && p[2] == r) return true;
      }
    return false;
  };
  EXPECT_TRUE(has(255, 0, 0));   // the blue square of the next page
  EXPECT_FALSE(has(0, 255, 0));  // the green one of the page the click ended
}

TEST(ClickWaits, LrclickTellsLeftFromRightThroughGetret) {
  TempFolder folder;
  const std::string lines = "mov $1,\"x\"\nlrclick\ngetret %1\ngetret ?1[2]\nmov %2,?1[2]\ngetret $1\n";
  GameRun right = RunWithInput(folder, lines, "600 rclick\n", "dim ?1[3]\n");
  ASSERT_EQ(right.exit_code, 0) << right.error;
  EXPECT_EQ(right.state->vars.num[1], 0);
  GameRun left = RunWithInput(folder, lines, "600 click\n", "dim ?1[3]\n");
  ASSERT_EQ(left.exit_code, 0) << left.error;
  EXPECT_EQ(left.state->vars.num[1], 1);
  EXPECT_EQ(left.state->vars.num[2], 1);
  EXPECT_EQ(left.state->vars.str[1], "");  // the string register is empty
  EXPECT_EQ(RunWithInput(folder, "getret 5\n", "").error, "構文エラー: getretの第一引数は数字／文字変数／配列です。");
}

TEST(ClickWaits, ClickclearForgetsTheLastClickPosition) {
  TempFolder folder;
  GameRun kept = RunWithInput(folder, "click\n", "0 move 30 40\n100 click\n");
  ASSERT_EQ(kept.exit_code, 0) << kept.error;
  EXPECT_EQ(kept.state->input.last_click_x, 30);
  EXPECT_EQ(kept.state->input.last_click_y, 40);
  GameRun cleared = RunWithInput(folder, "click\nclickclear\n", "0 move 30 40\n100 click\n");
  EXPECT_EQ(cleared.state->input.last_click_x, -1);
  EXPECT_EQ(cleared.state->input.last_click_y, -1);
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
  EXPECT_EQ(w.effect_skip, 1);  // effects may be cut short unless the script says otherwise
  EXPECT_EQ(run.state->vars.num[1], 0);
  EXPECT_EQ(run.state->vars.num[2], 2);
  EXPECT_EQ(run.state->vars.num[3], 0);
  EXPECT_EQ(RunLinesIn(folder, "gettimer $1\n").error, "構文エラー: gettimerの引数は数字変数です。");
  EXPECT_EQ(RunLinesIn(folder, "setcursor 2,\"c.bmp\",0,0\n").error,
            "エラー: カーソルは０（通常）と１（クリック消去用）です。");
}

// With ctrlalt, Ctrl alone is not the skip key.
TEST(WaitSettings, CtrlaltMakesTheSkipKeyCtrlAndAlt) {
  TempFolder folder;
  const std::string lines = "resettimer\ndelay 1000\ngettimer %1\n";
  GameRun ctrl = RunWithInput(folder, lines, "0 keydown CTRL\n", "ctrlalt\n");
  ASSERT_EQ(ctrl.exit_code, 0) << ctrl.error;
  EXPECT_GE(ctrl.state->vars.num[1], 1000);
  GameRun both = RunWithInput(folder, lines, "0 keydown CTRL\n0 keydown ALT\n", "ctrlalt\n");
  EXPECT_LE(both.state->vars.num[1], 10);
}

}  // namespace
