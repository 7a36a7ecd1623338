// The sprite-button wait of bexec: hover switching through the entries' strings, the result
// strings and how each kind of variable takes them.
#include <gtest/gtest.h>

#include "input/input_test_support.h"
#include "script/command_runner.h"
#include "script/game_cases.h"

namespace {

// Sprite 1 (three 8 x 8 cells) with the default strings, sprite 2 (two cells) with its own.
const std::string kSet =
    "lsp 1,\":c/3;>24,8,#ff0000#00ff00#0000ff\",50,50\nlsp 2,\":c/2;>16,8,#ff0000#00ff00\",100,50\n"
    "lsp 3,\":c;>8,8,#0000ff\",200,200\nbsp 1\nbsp 2,\"P2,0\",\"P2,1\",\"C2\"\nbsp 7\nbdef \"C3\"\n";

struct ResultCase {
  const char* name;
  std::string lines;
  std::string input;
  std::string dump;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class SpriteButtonResult : public testing::TestWithParam<ResultCase> {};

TEST_P(SpriteButtonResult, Stored) {
  const ResultCase& c = GetParam();
  GameRun run = RunWithInput(kSet + c.lines, c.input);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.dump, c.dump);
}

INSTANTIATE_TEST_SUITE_P(
    Results, SpriteButtonResult,
    testing::Values(
        ResultCase{"ClickOnAnEntry", "bexec $1,%1,$2\n", "100 move 52 52\n150 click\n", "%1=1\n$1=S1\n$2=S1\n"},
        // The right and bottom edges count one pixel past the sprite.
        ResultCase{"EdgePastTheSprite", "bexec $1\n", "100 move 108 58\n150 click\n", "$1=S2\n"},
        ResultCase{"ClickElsewhere", "mov %1,5\nbexec %1,$1\n", "100 move 300 300\n150 click\n", "%1=-1\n$1=LCLICK\n"},
        ResultCase{"RightClick", "bexec $1\n", "100 rclick\n", "$1=RCLICK\n"},
        ResultCase{"MiddleClick", "bexec $1\n", "100 mclick\n", "$1=CCLICK\n"},
        ResultCase{"WheelAway", "bexec $1\n", "100 wheel 1\n", "$1=WHEELUP\n"},
        ResultCase{"WheelTowards", "bexec $1\n", "100 wheel -1\n", "$1=WHEELDOWN\n"},
        ResultCase{"TimeOut", "btime 300\nbexec $1\n", "", "$1=TIMEOUT\n"},
        ResultCase{"TimeOutCountsFromTheFirstBexec", "btime 300\nbexec $1\nbexec $2\n", "100 rclick\n",
                   "$1=RCLICK\n$2=TIMEOUT\n"},
        ResultCase{"Letter", "bexec $1\n", "100 key Q\n", "$1=Q\n"},
        ResultCase{"FunctionKey", "bexec $1\n", "100 key F3\n", "$1=F3\n"},
        ResultCase{"PageDown", "bexec $1\n", "100 key NEXT\n", "$1=PAGEDOWN\n"},
        ResultCase{"SkipModeIsTurnedOff", "bexec $1\nisskip %1\n", "100 menu 40006\n", "$1=SKIP\n"}),
    [](const testing::TestParamInfo<ResultCase>& p) { return std::string(p.param.name); });

TEST(SpriteButtons, HoverRunsOnOffAndDefaultStrings) {
  // Hovering sprite 1: its on string (cell 1), sprite 2's off string; the default string only
  // while nothing is hovered. The press string of sprite 2 hides it.
  GameRun run = RunWithInput(kSet + "resettimer\nbexec $1\n", "100 move 52 52\n150 click\n");
  ASSERT_EQ(run.error, "");
  const auto& sp = run.state->sprites.first;
  EXPECT_EQ(sp[1].picture.cell, 2);  // pressed: the default press string of a three-cell sprite
  EXPECT_EQ(sp[2].picture.cell, 0);
  EXPECT_EQ(sp[3].visible, 0);  // the default string ran at the first look, with nothing hovered
  GameRun hovered = RunWithInput(kSet + "bexec $1\n", "100 move 102 52\n200 click\n");
  EXPECT_EQ(hovered.dump, "$1=S2\n");
  EXPECT_EQ(hovered.state->sprites.first[2].visible, 0);
  EXPECT_EQ(hovered.state->sprites.first[1].picture.cell, 0);
  EXPECT_EQ(hovered.state->buttons.sprite_set.entries.size(), 2u);  // sprite 7 is not loaded
}

TEST(SpriteButtons, Errors) {
  std::string many = "lsp 1,\":c;>4,4,#ff0000\",0,0\nfor %1=1 to 257\nbsp 1\nnext\n";
  RunCases({
      {"BexecNeedsAVariable", "bexec 5\n", "", "エラー: bexecの引数は文字変数か数値変数です。"},
      {"FurtherArgumentsToo", "btime 10\nbexec $1,5\n", "$1=TIMEOUT\n", "エラー: bexecの引数は文字変数か数値変数です。"},
      {"TooManyEntries", many, "%1=257\n", "エラー: ボタンが多すぎます。"},
  });
}

}  // namespace
