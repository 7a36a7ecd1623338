// The key, mouse and joypad queries, the pointer commands, and their argument errors.
#include <gtest/gtest.h>

#include "input/key_query.h"
#include "input_test_support.h"
#include "platform/headless_backend.h"
#include "script/command_runner.h"
#include "script/game_cases.h"

namespace {

// `expected[0]` belongs to %1, since %0 is not used. Variables past the end of the list are not
// checked, so a row has to name each one it cares about.
struct QueryCase {
  const char* name;
  const char* lines;
  const char* input;
  std::vector<int32_t> expected;  // %1, %2, ...
};
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class Queries : public testing::TestWithParam<QueryCase> {};

// Script and input run on the same virtual clock. A row's "wait 100" lets the events timed before
// 100 arrive, so the query after it sees their combined effect.
TEST_P(Queries, ReadTheStateOfTheMoment) {
  const QueryCase& c = GetParam();
  GameRun run = RunWithInput(c.lines, c.input);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(run.state->vars.num[i + 1], c.expected[i]) << "%" << i + 1;
}

// Some rows give a zero that matters: TAB is held but is not a name checkkey knows, and north is
// let go before getjoypad looks, so only the three held buttons leave a 1. The row without a
// controller sets %1 and %10 to 7 first to prove that zeros are written. getmousepos neither
// clamps to the screen nor asks for focus, hence 700, -5. For getnextline a line is 24 + 4 = 28
// high: from the top at 20 the next line is at 48, and two br later at 104.
INSTANTIATE_TEST_SUITE_P(
    Table, Queries,
    testing::Values(
        QueryCase{"CheckkeyLowerCaseEnter", "wait 100\ncheckkey %1,\"enter\"\ncheckkey %2,\"RETURN\"\ncheckkey %3,\"a\"\n",
                  "50 keydown RETURN\n", {1, 1, 0}},
        QueryCase{"CheckkeyLettersAndNames",
                  "wait 100\ncheckkey %1,\"a\"\ncheckkey %2,\"A\"\ncheckkey %3,\" \"\ncheckkey %4,\"F12\"\n"
                  "checkkey %5,\"\"\ncheckkey %6,\"ctrl\"\ncheckkey %7,\"PAGEDOWN\"\ncheckkey %8,\"TAB\"\n",
                  "10 keydown A\n20 keydown SPACE\n30 keydown F12\n40 keydown CONTROL\n50 keydown NEXT\n"
                  "60 keydown TAB\n",
                  {1, 1, 1, 1, 0, 1, 1, 0}},
        QueryCase{"CheckkeyReleasedKey", "wait 100\ncheckkey %1,\"ESC\"\n", "10 key ESCAPE\n", {0}},
        QueryCase{"CheckkeyNotInFront", "wait 100\ncheckkey %1,\"ESC\"\n", "10 keydown ESCAPE\n20 focus out\n", {0}},
        QueryCase{"CheckkeyInFrontAgain", "wait 100\ncheckkey %1,\"ESC\"\n",
                  "10 keydown ESCAPE\n20 focus out\n30 focus in\n", {1}},
        QueryCase{"IsdownWhileHeld", "wait 100\nisdown %1\nwait 100\nisdown %2\n", "50 ldown\n150 lup\n", {1, 0}},
        QueryCase{"IsdownNotInFront", "wait 100\nisdown %1\n", "50 ldown\n60 focus out\n", {0}},
        QueryCase{"GetmouseposWithoutFocusTest", "wait 100\ngetmousepos %1,%2\n", "10 move 700 -5\n20 focus out\n",
                  {700, -5}},
        QueryCase{"MovemousecursorMovesThePointer", "movemousecursor 123,45\ngetmousepos %1,%2\n", "", {123, 45}},
        QueryCase{"ClickposWaitsForTheClick", "resettimer\nclickpos %1,%2\ngettimer %3\n",
                  "100 move 50 60\n300 move 70 80\n400 click\n", {70, 80, 405}},
        QueryCase{"ClickposIgnoresRightClicks", "clickpos %1,%2\n",
                  "100 move 5 6\n110 rclick\n120 move 7 8\n130 click\n", {7, 8}},
        QueryCase{"GetnextlineAtTheStart", "getnextline %1,%2\n", "", {21, 44}},
        QueryCase{"GetnextlineAfterTwoLines", "setwindow 10,20,20,10,24,24,0,4,10,0,1,#000000,0,0,639,479\n"
                                              "あ\\\ngetnextline %1,%2\nbr\nbr\ngetnextline %3,%4\n",
                  "100 click\n", {10, 48, 10, 104}},
        QueryCase{"GetjoypadReadsTheController",
                  "wait 100\ngetjoypad %1,%2,%3,%4,%5,%6,%7,%8,%9,%10\n",
                  "10 paddown left\n20 paddown SOUTH\n30 paddown start\n40 pad north\n", {0, 0, 1, 0, 1, 0, 0, 0, 0, 1}},
        QueryCase{"GetjoypadNotInFront", "wait 100\ngetjoypad %1,%2,%3,%4,%5,%6,%7,%8,%9,%10\n",
                  "10 paddown up\n20 focus out\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        QueryCase{"GetjoypadWithoutController", "mov %1,7\nmov %10,7\ngetjoypad %1,%2,%3,%4,%5,%6,%7,%8,%9,%10\n", "",
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<QueryCase>& p) { return std::string(p.param.name); });

TEST(MouseQuery, InsideTheScreenEdgesIncludedAndOnlyInFront) {
  HeadlessOptions options;
  // The loss of focus is only queued here. The window counts as in front until the event is
  // polled, which lets the position cases run first.
  options.inputs.push_back({0, PlatformMessage{MessageKind::FocusOut}});
  EngineState s;
  s.platform = CreateHeadlessBackend(options);
  struct Case {
    int32_t x, y, want_x, want_y;
  };
  // Both far edges belong to the screen, so 640 and 480 are returned as they are and 641 or 481 is
  // not. One coordinate outside turns both results into -1.
  const Case cases[] = {{640, 480, 640, 480}, {0, 0, 0, 0}, {641, 10, -1, -1}, {10, 481, -1, -1}, {-1, 5, -1, -1}};
  for (const Case& c : cases) {
    s.platform->SetMousePosition(c.x, c.y);
    int32_t x = 0, y = 0;
    MouseQuery(s, x, y);
    EXPECT_EQ(x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(y, c.want_y) << c.x << "," << c.y;
  }
  PlatformMessage m;
  // Draining the queue delivers the FocusOut. It has to come after the position cases, which would
  // otherwise all give -1.
  while (s.platform->PollEvent(m)) {
  }
  // A point well inside the screen, so that the -1 below can only come from the lost focus.
  s.platform->SetMousePosition(10, 10);
  int32_t x = 0, y = 0;
  MouseQuery(s, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

// Scripts write ESC and CTRL, so the long forms are unknown names. The function keys stop at F12,
// a single character must be a letter, a digit or a blank, and a trailing blank is not trimmed.
// The -1 keeps unknown names apart from real key codes.
TEST(KeyQuery, NamesOutsideTheListAreNeverDown) {
  for (const char* name : {"TAB", "ESCAPE", "CONTROL", "F13", "F0", ".", "AB", "space "}) {
    EXPECT_EQ(KeyQueryCode(name), -1) << name;
  }
  EXPECT_EQ(KeyQueryCode("space"), kVkSpace);
  // Names are matched without regard to case, and the function keys have consecutive codes from
  // F1, so F10 is nine further.
  EXPECT_EQ(KeyQueryCode("f10"), kVkF1 + 9);
  // Letters and digits use their ASCII code as the key code, letters in upper case.
  EXPECT_EQ(KeyQueryCode("z"), 'Z');
  EXPECT_EQ(KeyQueryCode("7"), '7');
}

TEST(Pointer, MousemodeHidesAndShowsIt) {
  GameRun hidden = RunLines("mousemode 0\n");
  ASSERT_EQ(hidden.exit_code, 0) << hidden.error;
  EXPECT_FALSE(HeadlessWindowState(*hidden.state->platform)->pointer_visible);
  EXPECT_EQ(hidden.state->pointer.hidden, 1);
  // Each run starts a new engine, so the pointer has to be hidden again before it can be shown.
  // The 2 shows that values other than 1 switch it on too.
  GameRun shown = RunLines("mousemode 0\nmousemode 2\n");
  EXPECT_TRUE(HeadlessWindowState(*shown.state->platform)->pointer_visible);
}

// Most rows put one variable of the wrong kind among right ones, so the message also proves which
// position was checked. The texts are compared exactly, with their quirks: checkkey reports itself
// as "check", getnextline has one message for both arguments, and 第ニ引数 is written with a katakana
// ニ. In the last row the kind is right and the number 4096 is refused.
TEST(InputQueries, RefuseWrongVariableKinds) {
  RunCases({
      {"GetmouseposFirst", "getmousepos $1,%2\n", "", "構文エラー: getmouseposの第一引数は数字変数です。"},
      {"GetmouseposSecond", "getmousepos %1,$2\n", "", "構文エラー: getmouseposの第ニ引数は数字変数です。"},
      {"ClickposFirst", "clickpos $1,%2\n", "", "構文エラー: clickposの第一引数は数字変数です。"},
      {"ClickposSecond", "clickpos %1,$2\n", "", "構文エラー: clickposの第ニ引数は数字変数です。"},
      {"GetnextlineSecond", "getnextline %1,$2\n", "", "構文エラー: getnextlineの第１，２引数は数字変数です。"},
      {"Checkkey", "checkkey $1,\"a\"\n", "", "構文エラー: checkの第一引数は数字変数です。"},
      {"Isdown", "isdown $1\n", "", "構文エラー: isdownの引数は数字変数です。"},
      {"GetjoypadThird", "getjoypad %1,%2,$3,%4,%5,%6,%7,%8,%9,%10\n", "",
       "構文エラー: getjoypadの第三引数は数字変数です。"},
      {"GetjoypadTenth", "getjoypad %1,%2,%3,%4,%5,%6,%7,%8,%9,?10\n", "",
       "構文エラー: getjoypadの第十引数は数字変数です。"},
      {"MousecursorWord", "mousecursor on\n", "", "構文エラー: mousecursorのパラメータは、offかファイル名です。"},
      {"MousecursorMissing", "mousecursor \"none.cur\"\n", "", "エラー: カーソルファイルが見つかりません。"},
      {"CheckkeyOutOfRange", "checkkey %4096,\"a\"\n", "", "エラー: 変数番号が範囲外をさしています。"},
  });
}

}  // namespace
