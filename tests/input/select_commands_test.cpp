// Choices headless: where select draws its texts and which area belongs to each, the mouse and
// the keys, the right click and the wheel handing over to the history, the custom choices of
// csel, and the errors.
#include <gtest/gtest.h>

#include "input/input_test_support.h"
#include "script/command_runner.h"
#include "support/png_reader.h"
#include "script/game_cases.h"

namespace {

// The text window's default grid: origin (21, 16), cells 26 x 28, 23 columns. Choice lines are
// at y = 16 + 28 * line.
const std::string kBranches = "*a\nmov %1,1\nend\n*b\nmov %1,2\nend\n*c\nmov %1,3\nend\n";

struct ChoiceCase {
  const char* name;
  std::string lines;
  std::string input;
  std::string dump;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChoiceRuns : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceRuns, EndAsExpected) {
  const ChoiceCase& c = GetParam();
  GameRun run = RunWithInput(c.lines, c.input, "rlookback\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.dump, c.dump) << c.lines;
}

const std::string kThree = "textspeed 0\nselect \"いち\",*a,\"\",*b,\"さん\",*c\n" + kBranches;

INSTANTIATE_TEST_SUITE_P(
    Choices, ChoiceRuns,
    testing::Values(
        // The empty second text is left out: the third choice is on the second line, index 1.
        ChoiceCase{"EmptyTextLeftOut", kThree, "100 move 30 50\n150 click\n", "%1=3\n"},
        ChoiceCase{"FirstLine", kThree, "100 move 30 16\n150 click\n", "%1=1\n"},
        // Left of the first cell's edge and below the last choice nothing is hovered.
        ChoiceCase{"OutsideTheChoices", kThree, "100 move 21 20\n150 click\n200 move 60 80\n250 click\n300 move 60 70\n350 click\n",
                   "%1=3\n"},
        ChoiceCase{"AfterTwoLinesOfTextAtTheThirdLine",
                   "textspeed 0\nあいう\nえお\nselnum %1,\"か\",\"き\"\nmov %2,1\n",
                   "100 move 30 20\n150 click\n200 move 30 105\n250 click\n", "%1=1\n%2=1\n"},
        ChoiceCase{"LongChoiceWrapsAndKeepsItsSecondLine",
                   "textspeed 0\nselnum %1,\"ああああああああああああああああああああああああああああ\",\"い\"\nmov %2,1\n",
                   "100 move 30 50\n150 click\n", "%2=1\n"},
        ChoiceCase{"SecondChoiceAfterTheWrappedOne",
                   "textspeed 0\nselnum %1,\"ああああああああああああああああああああああああああああ\",\"い\"\n",
                   "100 move 30 75\n150 click\n", "%1=1\n"},
        ChoiceCase{"DownFromNothingToTheFirst", kThree, "100 move 400 400\n150 key DOWN\n300 click\n", "%1=1\n"},
        ChoiceCase{"DownTwiceWraps", kThree, "100 move 400 400\n150 key DOWN\n300 key DOWN\n450 key DOWN\n600 click\n",
                   "%1=1\n"},
        ChoiceCase{"UpFromNothingToTheLast", kThree, "100 move 400 400\n150 key UP\n300 click\n", "%1=3\n"},
        ChoiceCase{"SelgosubReturnsAfterTheCommand",
                   "textspeed 0\nselgosub \"いち\",*s\nmov %2,5\nend\n*s\nmov %1,1\nreturn\n",
                   "100 move 30 20\n150 click\n", "%1=1\n%2=5\n"},
        // The right click with rlookback shows the history: the move and the click at 400 and 500
        // are the view's (without it they would choose the first choice); then the choice goes on.
        ChoiceCase{"RightClickShowsTheHistoryThenTheSameChoice", "textspeed 0\nあ\\\n" + kThree.substr(12),
                   "100 click\n300 rclick\n400 move 30 20\n500 click\n700 move 30 50\n750 click\n", "%1=3\n"},
        ChoiceCase{"WheelShowsTheHistoryThenTheSameChoice", "textspeed 0\nあ\\\n" + kThree.substr(12),
                   "100 click\n300 wheel 1\n400 move 30 20\n500 click\n700 move 30 50\n750 click\n", "%1=3\n"}),
    [](const testing::TestParamInfo<ChoiceCase>& p) { return std::string(p.param.name); });

TEST(Choices, HoveredChoiceInTheOnColourTheOthersOff) {
  TempFolder folder;
  EngineOptions options = InputTestOptions();
  options.screenshots_at.push_back({InputGameStartMs() + 50, folder.path + "/off.png"});
  options.screenshots_at.push_back({InputGameStartMs() + 200, folder.path + "/hover.png"});
  GiveInput(folder, options, FromInputGameStart("100 move 30 48\n300 click\n"));
  GameRun run =
      RunLinesIn(folder, "textspeed 0\nあ\nselnum %1,\"い\",\"ろ\"\n", "selectcolor #ff0000,#00ff00\n", options);
  ASSERT_EQ(run.error, "");
  RgbImage off, hover;
  ASSERT_TRUE(ReadPngFile(folder.path + "/off.png", off));
  ASSERT_TRUE(ReadPngFile(folder.path + "/hover.png", hover));
  const std::vector<uint8_t> red{255, 0, 0}, green{0, 255, 0};
  // A pixel inside each character: (34, 56) of the first choice, (34, 84) of the second.
  EXPECT_EQ(off.At(34, 56), green);
  EXPECT_EQ(off.At(34, 84), green);
  EXPECT_EQ(hover.At(34, 56), red);
  EXPECT_EQ(hover.At(34, 84), green);
  // After the choice the page is committed and the window emptied.
  EXPECT_EQ(run.state->history.pages.size(), 1u);
  EXPECT_EQ(run.state->text.window.cursor_line, 0);
}

TEST(Choices, Errors) {
  std::string many = "selnum %1";
  for (int i = 0; i < 51; ++i) many += ",\"あ\"";
  RunCases({
      {"NoChoiceToShow", "select \"\",*a\n*a\nend\n", "", "エラー: 選択肢がありません。"},
      {"CselWithNone", "csel \"\",*a\n*a\nend\n", "", "エラー: 選択肢がありません。"},
      {"MoreThanFifty", many + "\n", "", "エラー: 選択肢が多すぎます（５０個まで）。"},
      {"SelnumNeedsANumberVariable", "selnum $1,\"あ\"\n", "", "構文エラー: selnumの第一引数は数値変数です。"},
      {"GetcselnumKind", "getcselnum $1\n", "", "構文エラー: getcselnumの第一引数は数字変数です。"},
      {"GetcselstrKind", "getcselstr %1,0\n", "", "構文エラー: getcselstrの第一引数は文字変数です。"},
      {"NextcselKind", "nextcsel $1\n", "", "構文エラー: nextcsel命令の第一パラメータは数字変数です。"},
      {"GetcselstrOutOfRange", "getcselstr $1,0\n", "", "エラー: getcselstrの選択肢番号0は範囲外です。"},
      {"CselbtnOutOfRange", "cselbtn 3,1,0,0\n", "", "エラー: cselbtnの選択肢番号3は範囲外です。"},
      {"NextcselEmptyStack", "mov %1,5\nnextcsel %1\nend\n", "", ""},
      {"NextcselLoopFrameOnTop", "for %2=1 to 1\nnextcsel %1\nnext\nend\n", "%2=2\n", ""},
  });
}

TEST(Choices, CustomChoiceScreen) {
  const std::string lines =
      "gosub *check\ncsel \"あ\",*x,\"\",*none,\"いう\",*y\n"
      "*check\n;a comment line\nnextcsel %1\nreturn\n"
      "*customsel\ngetcselnum %2\ngetcselstr $1,1\n"
      "cselbtn 0,10,100,100\ncselbtn 1,11,100,140\nselectbtnwait %4\ncselgoto %4-10\n"
      "*x\nmov %3,6\nend\n*y\nmov %3,7\nend\n";
  // The second button is two characters wide: (100 ... 151, 140 ... 167).
  GameRun run = RunWithInput(lines, "100 move 151 167\n150 click\n");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%1=1\n%2=2\n%3=7\n%4=11\n$1=いう\n");
  // One pixel past the button: the wait returns 0, and choice -10 does not exist.
  GameRun outside = RunWithInput(lines, "100 move 152 167\n150 click\n");
  EXPECT_EQ(outside.error, "エラー: cselgotoの選択肢番号-10は範囲外です。");
  GameRun first = RunWithInput(lines, "100 move 100 100\n150 click\n");
  EXPECT_EQ(first.dump, "%1=1\n%2=2\n%3=6\n%4=10\n$1=いう\n");
  // A text button clicked beside choice buttons: its number, and the page emptied after.
  GameRun text = RunWithInput("csel \"あ\",*x\n*customsel\ntextspeed 0\n<5いう>\ncselbtn 0,10,100,200\n"
                              "textbtnwait %4\n*x\nend\n",
                              "100 move 60 30\n150 click\n");
  EXPECT_EQ(text.error, "");
  EXPECT_EQ(text.dump, "%4=5\n");
  EXPECT_TRUE(text.state->display.text_buttons.empty());
  // nextcsel is 0 when the command after the return position is another.
  EXPECT_EQ(RunLines("gosub *c\nmov %2,1\nend\n*c\nnextcsel %1\nreturn\n").dump, "%2=1\n");
}

}  // namespace

namespace {

TEST(ChoiceSounds, PlayingANamedSoundGoesThroughTheSoundChannels) {
  // The names are kept; hovering plays one on the sound channels (this game has no such file).
  GameRun run = RunWithInput("textspeed 0\nselnum %1,\"い\"\n", "100 move 30 20\n150 click\n",
                             "selectvoice \"\",\"over.wav\",\"\"\n");
  EXPECT_EQ(run.error, "ロードエラー: ファイルover.wavを開けません。");
  GameRun silent = RunWithInput("textspeed 0\nselnum %1,\"い\"\n", "100 move 30 20\n150 click\n",
                                "selectvoice \"\",\"\",\"\"\nmenuselectcolor #010203,#040506,#070809\n");
  EXPECT_EQ(silent.error, "");
  EXPECT_EQ(silent.state->choices.menu_third_colour, 0x070809);
}

}  // namespace
