// The button wait headless: hit tests and table order, what each kind of button shows when
// hovered, the return codes of keys, wheel, right click and time-outs, and the table commands.
#include <gtest/gtest.h>

#include "input/input_test_support.h"
#include "script/command_runner.h"
#include "script/game_cases.h"

namespace {

// A button picture of three 4 x 4 blocks: red, green, blue from the left.
const char* kButtonPicture = "btndef \":c/3;>12,4,#ff0000#00ff00#0000ff\"\n";
// The order is blue, green, red. A button's source column picks the block it shows: 0 is red, 4 is
// green and 8 is blue.
constexpr Bgr kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0}, kBlack{};

struct WaitCase {
  const char* name;
  // Script lines for the definition part, where usewheel and useescspc stand; they are handed over
  // apart from the game's own lines.
  std::string define_lines;
  std::string lines;  // ends the wait into %1
  // One event per line, led by its time in milliseconds.
  std::string input;
  // The variables expected at the end. One that holds zero is not listed, so an empty dump is how
  // a result of 0 is written here.
  std::string dump;
};
// GoogleTest finds this by its name and argument types, and prints the case's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class ButtonWaitResult : public testing::TestWithParam<WaitCase> {};

TEST_P(ButtonWaitResult, StoresTheCode) {
  const WaitCase& c = GetParam();
  // The definition lines come last in this call although they come before the others in WaitCase.
  // An argument swapped here would still compile, as all three are strings.
  GameRun run = RunWithInput(c.lines, c.input, c.define_lines);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.dump, c.dump) << c.lines;
}

// Two buttons that overlap on (20..29, 20..29); a third far off.
const std::string kTwoButtons = std::string(kButtonPicture) + "btn 1,10,10,20,20,0,0\nbtn 2,20,20,20,20,4,0\n";

// The pointer at (25, 25) is in button 1 (10 to 29) and button 2 (20 to 39); the later one
// answers, and after delbtn 2 the earlier one does. Some codes depend on the mode: -2 is a
// time-out, but with usewheel it means the wheel turned away and a time-out becomes -5. Cases with
// two waits show that an ignored key leaves the first wait running to its time-out: with
// getpageup, NEXT at 100 does nothing, the wait ends at 300 with -2, and PRIOR at 400 gives the
// second wait -12. Case names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Codes, ButtonWaitResult,
    testing::Values(
        WaitCase{"LaterButtonWinsTheOverlap", "", kTwoButtons + "btnwait %1\n", "100 move 25 25\n150 click\n", "%1=2\n"},
        WaitCase{"EdgesBelongToTheButton", "", kTwoButtons + "btnwait %1\n", "100 move 10 10\n150 click\n", "%1=1\n"},
        WaitCase{"OutsideEveryButtonIsZero", "", kTwoButtons + "btnwait %1\nmov %2,99\n", "100 move 300 300\n150 click\n",
                 "%2=99\n"},
        WaitCase{"MaskLeavesLowNumbersOut", "", kTwoButtons + "maskbtn 1\nbtnwait %1\n", "100 move 12 12\n150 click\n", ""},
        WaitCase{"DeletedButtonIsNotHit", "", kTwoButtons + "delbtn 2\nbtnwait %1\n", "100 move 25 25\n150 click\n",
                 "%1=1\n"},
        WaitCase{"RightClick", "", kTwoButtons + "btnwait %1\n", "100 rclick\n", "%1=-1\n"},
        WaitCase{"TimeOut", "", kTwoButtons + "btntime 300\nbtnwait %1\ngetbtntimer %2\n", "", "%1=-2\n%2=300\n"},
        WaitCase{"TimeOutWithWheel", "usewheel\n", kTwoButtons + "btntimer 300\nbtnwait %1\n", "", "%1=-5\n"},
        WaitCase{"WheelAway", "usewheel\n", kTwoButtons + "btnwait %1\n", "100 wheel 1\n", "%1=-2\n"},
        WaitCase{"WheelTowards", "usewheel\n", kTwoButtons + "btnwait %1\n", "100 wheel -1\n", "%1=-3\n"},
        WaitCase{"WheelIgnoredWithoutUsewheel", "", kTwoButtons + "btntime 300\nbtnwait %1\n", "100 wheel 1\n",
                 "%1=-2\n"},
        WaitCase{"ButtonAreaBelow", "", kTwoButtons + "btnarea -400\nbtnwait %1\n", "100 move 5 401\n", "%1=-4\n"},
        WaitCase{"ButtonAreaAbove", "", kTwoButtons + "btnarea 5\nbtnwait %1\n", "100 move 300 4\n", "%1=-4\n"},
        WaitCase{"CursorKeys", "", kTwoButtons + "getcursor\nbtnwait %1\n", "100 key LEFT\n", "%1=-43\n"},
        WaitCase{"FunctionKey", "", kTwoButtons + "getfunction\nbtnwait %1\n", "100 key F12\n", "%1=-32\n"},
        WaitCase{"PageDown", "", kTwoButtons + "getpage\nbtnwait %1\n", "100 key NEXT\n", "%1=-13\n"},
        WaitCase{"PageUpAlone", "", kTwoButtons + "getpageup\nbtntime 300\nbtnwait %1\nbtnwait %2\n",
                 "100 key NEXT\n400 key PRIOR\n", "%1=-2\n%2=-12\n"},
        WaitCase{"Insert", "", kTwoButtons + "getinsert\nbtnwait %1\n", "100 key INSERT\n", "%1=-50\n"},
        WaitCase{"Zxc", "", kTwoButtons + "getzxc\nbtnwait %1\n", "100 key X\n", "%1=-52\n"},
        WaitCase{"Tab", "", kTwoButtons + "gettab\nbtnwait %1\n", "100 key TAB\n", "%1=-20\n"},
        WaitCase{"EnterHeldFromBeforeDoesNotCount", "", kTwoButtons + "getenter\nbtntime 400\nbtnwait %1\nbtnwait %2\n",
                 "0 keydown RETURN\n200 keyup RETURN\n600 key RETURN\n", "%1=-2\n%2=-19\n"},
        WaitCase{"EscapeOnRelease", "useescspc\n", kTwoButtons + "btnwait %1\n", "100 key ESCAPE 50\n", "%1=-10\n"},
        WaitCase{"SpaceOnRelease", "useescspc\n", kTwoButtons + "btnwait %1\n", "100 move 12 12\n150 key SPACE 50\n",
                 "%1=-11\n"},
        WaitCase{"SpaceIsAClickWithSpclclk", "useescspc\n", kTwoButtons + "spclclk\nbtnwait %1\n",
                 "100 move 12 12\n150 key SPACE\n", "%1=1\n"},
        WaitCase{"EscapeMovesThePointerOffAHoveredButton", "useescspc\n",
                 kTwoButtons + "escoutcursor 300,300\nbtnwait %1\n", "100 move 12 12\n150 key ESCAPE\n300 click\n", ""},
        WaitCase{"MouseOverRangeReturnsWithoutAClick", "", kTwoButtons + "getmouseover 2,2\nbtnwait %1\n",
                 "100 move 12 12\n200 move 35 35\n", "%1=2\n"},
        WaitCase{"PressModeReturnsWithTheButtonDown", "", kTwoButtons + "btndown 1\nbtnwait %1\n",
                 "100 move 12 12\n150 ldown\n", "%1=1\n"},
        WaitCase{"PressModeNothingHoveredReturnsZero", "", kTwoButtons + "btn0down\nmov %1,5\nbtnwait %1\n",
                 "100 move 300 300\n150 ldown\n", ""},
        WaitCase{"PressModeNothingHoveredWaitsOnAButton", "", kTwoButtons + "btn0down\nbtnwait %1\n",
                 "100 move 12 12\n150 ldown\n200 lup\n", "%1=1\n"},
        WaitCase{"KeysAreNotReadInTheBackground", "", kTwoButtons + "gettab\nbtntime 400\nbtnwait %1\n",
                 "50 focus out\n100 key TAB\n", "%1=-2\n"},
        WaitCase{"DownMovesThePointerToTheNextButton", "", kTwoButtons + "btnwait %1\n",
                 "100 move 12 12\n150 key DOWN\n300 click\n", "%1=2\n"},
        WaitCase{"UpWrapsToTheLastButton", "", kTwoButtons + "btnwait %1\n", "100 move 300 300\n150 key UP\n300 click\n",
                 "%1=2\n"},
        WaitCase{"UpDownWithNoEligibleButtonDoNothing", "",
                 std::string(kButtonPicture) + "btn 1,0,0,20,20,0,0\nbtntime 400\nbtnwait %1\n",
                 "100 move 300 300\n150 key DOWN\n250 key UP\n", "%1=-2\n"}),
    [](const testing::TestParamInfo<WaitCase>& p) { return std::string(p.param.name); });

TEST(ButtonWait, BtnwaitClearsTheTableOnlyOnAButton) {
  // A click outside keeps the buttons for the next wait; a click on one empties the table,
  // btnwait2 keeps it.
  GameRun run = RunWithInput(kTwoButtons + "btnwait %1\nbtnwait %2\nbtnwait %3\n",
                             "100 move 300 300\n150 click\n300 move 12 12\n350 click\n500 click\n");
  // The zeros of %1 and %3 are not listed. Had the first wait emptied the table, %2 would be
  // missing as well.
  EXPECT_EQ(run.dump, "%2=1\n");
  EXPECT_TRUE(run.state->buttons.table.empty());
  EXPECT_FALSE(HasPicture(run.state->buttons.picture));

  // The second click needs no new move: the pointer still rests on button 1, which is hit again
  // because the table was kept.
  GameRun kept = RunWithInput(kTwoButtons + "btnwait2 %1\nbtnwait2 %2\n", "100 move 12 12\n150 click\n300 click\n");
  EXPECT_EQ(kept.dump, "%1=1\n%2=1\n");
  EXPECT_EQ(kept.state->buttons.table.size(), 2u);
}

TEST(ButtonWait, PictureButtonsShowTheirImageCutToThePicture) {
  // Button 2's image starts at column 8 of a 12-wide picture: only its first four columns
  // exist there; the rest of the button is left as the screen was.
  GameRun run = RunWithInput(std::string(kButtonPicture) +
                                 "btn 1,100,100,4,4,4,0\nbtn 2,200,100,8,4,8,0\nbtn 3,300,100,4,4,-2,-2\n"
                                 "btnwait2 %1\nbtnwait2 %2\nbtnwait2 %3\n",
                             "100 move 101 101\n150 click\n300 move 201 101\n350 click\n500 move 301 101\n550 click\n");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%1=1\n%2=2\n%3=3\n");
  EXPECT_EQ(WindowPixel(run, 101, 101), kBlack);  // button 1 went off again
  EXPECT_EQ(WindowPixel(run, 203, 103), kBlack);  // and button 2
  // Button 3 reads from (-2, -2): only the picture's top-left 2 x 2 red pixels land, at (302, 102).
  EXPECT_EQ(WindowPixel(run, 302, 102), kRed);
  EXPECT_EQ(WindowPixel(run, 303, 103), kRed);
  // Screen (301, 101) is one pixel into button 3 and would read picture pixel (-1, -1), which does
  // not exist, so the background stays.
  EXPECT_EQ(WindowPixel(run, 301, 101), kBlack);

  // A run of its own, because button 2 had gone off by the end of the run above. Picture columns 8
  // to 11 land on screen columns 200 to 203; column 204 would read column 12, just past the
  // picture.
  GameRun on = RunWithInput(std::string(kButtonPicture) + "btn 2,200,100,8,4,8,0\nbtnwait2 %1\n",
                            "100 move 201 101\n150 click\n");
  EXPECT_EQ(WindowPixel(on, 200, 100), kBlue);
  EXPECT_EQ(WindowPixel(on, 203, 103), kBlue);
  EXPECT_EQ(WindowPixel(on, 204, 100), kBlack);
  EXPECT_EQ(WindowPixel(on, 207, 103), kBlack);
}

TEST(ButtonWait, SpriteButtonsGoToCellOneWhileHovered) {
  // Sprite 1 is put in cell 1 before the wait, so that its return to cell 0 can be seen. The
  // second argument of spbtn is the number the wait returns, which is why hovering sprite 2 gives
  // 4.
  const std::string lines =
      "lsp 1,\":c/2;>16,8,#ff0000#00ff00\",50,50\nlsp 2,\":c/2;>16,8,#ff0000#00ff00\",80,50\n"
      "cell 1,1\nspbtn 1,3\nspbtn 2,4\nspbtn 9,5\nbtnwait2 %1\n";
  // At the start every sprite button is in cell 0; sprite 2 stays hovered at the end.
  GameRun run = RunWithInput(lines, "100 move 52 52\n200 move 82 52\n300 click\n");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%1=4\n");
  EXPECT_EQ(run.state->buttons.table.size(), 2u);  // sprite 9 is not loaded: no button
  EXPECT_EQ(run.state->sprites.first[1].picture.cell, 0);
  EXPECT_EQ(run.state->sprites.first[2].picture.cell, 1);
  EXPECT_EQ(WindowPixel(run, 52, 52), kRed);
  EXPECT_EQ(WindowPixel(run, 82, 52), kGreen);
}

TEST(ButtonWait, TransparentHitTestSkipsClearPixels) {
  // Left-up keyed sprite: its top-left colour (red, the left half of the 8 x 8 cell) is clear.
  const std::string lines =
      "lsp 1,\":l;>8,8,#ff0000\",50,50\nbtndef \":c;>4,4,#00ff00\"\nbtn 7,40,40,40,40,0,0\n"
      "spbtn 1,3\n";
  EXPECT_EQ(RunWithInput(lines + "btnwait %1\n", "100 move 52 52\n150 click\n").dump, "%1=3\n");
  EXPECT_EQ(RunWithInput(lines + "transbtn\nbtnwait %1\n", "100 move 52 52\n150 click\n").dump, "%1=7\n");
}

TEST(ButtonWait, ExtendedButtonsRunTheirActions) {
  // The two strings are opposites on purpose: the default shows sprite 2 and hides sprite 3, and
  // the button's own hides 2 and shows 3. Run in the other order they would leave sprite 2 visible
  // and sprite 3 hidden, so the checks below also prove the order.
  const std::string lines =
      "lsp 1,\":c/2;>16,8,#ff0000#00ff00\",50,50\nlsp 2,\":c;>8,8,#0000ff\",100,100\n"
      "lsp 3,\":c;>8,8,#0000ff\",120,100\nexbtn_d \"P2 C3\"\nexbtn 1,6,\"C2 M3,10,20\"\n";
  // Hovered: cell 1, the default string, then its own: sprite 2 hidden, sprite 3 moved and shown.
  GameRun on = RunWithInput(lines + "btnwait2 %1\n", "100 move 52 52\n150 click\n");
  ASSERT_EQ(on.error, "");
  EXPECT_EQ(on.dump, "%1=6\n");
  const auto& sp = on.state->sprites.first;
  EXPECT_EQ(sp[1].picture.cell, 1);
  EXPECT_EQ(sp[2].visible, 0);
  EXPECT_EQ((std::array<int32_t, 3>{sp[3].visible, sp[3].x, sp[3].y}), (std::array<int32_t, 3>{1, 10, 20}));
  // Sprite 3 now covers (10, 20) to (17, 27), so this point shows that the move reached the window
  // and not just the sprite's fields.
  EXPECT_EQ(WindowPixel(on, 12, 22), kBlue);
  // Left again: only the default string.
  GameRun off = RunWithInput(lines + "btnwait2 %1\n", "100 move 52 52\n200 move 300 300\n250 click\n");
  const auto& sp2 = off.state->sprites.first;
  EXPECT_EQ(sp2[1].picture.cell, 0);
  EXPECT_EQ(sp2[2].visible, 1);
  EXPECT_EQ(sp2[3].visible, 0);
}

TEST(ButtonWait, ShiftCCopiesThePageToTheClipboard) {
  // SHIFT is held from 100 to 200 so that C at 150 is pressed with it. The right click at 300 is
  // there to end the wait.
  GameRun run = RunWithInput("textspeed 0\nあい\n" + kTwoButtons + "btnwait2 %1\n",
                             "100 keydown SHIFT\n150 key C\n200 keyup SHIFT\n300 rclick\n");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.state->platform->ClipboardText(), "あい\n\n");
}

TEST(ButtonWait, TextModeEndsOnSkip) {
  // The variables start at 5 so that a stored 0 differs from a variable left alone, which would be
  // listed as 5. CONTROL ends textbtnwait with 0; selectbtnwait goes on to the right click and
  // stores -1.
  GameRun run = RunWithInput(kTwoButtons + "mov %1,5\ntextbtnwait %1\nmov %2,5\nselectbtnwait %2\n",
                             "0 keydown CONTROL\n50 keyup CONTROL\n100 rclick\n");
  EXPECT_EQ(run.dump, "%2=-1\n");
}

TEST(ButtonCommands, TableEditsAndErrors) {
  // Each row holds a name, the script, the variables left and the error. The loop stops with %1 at
  // 512, so 511 buttons fit in the table. The message for selectbtnwait names textbtnwait, and
  // that text is what is expected. In TbtnwaitStoresZero the 4 is overwritten by 0 and so drops
  // out of the list. P1,1 is refused because the sprite has a single cell, numbered 0.
  RunCases({
      {"TheFiveHundredTwelfthIsFatal",
       "for %1=1 to 512\nbtn %1,0,0,1,1,0,0\nnext\n", "%1=512\n",
       "エラー: ボタン定義がオーバーフローしました。btndef命令は適切に使われていますか？"},
      {"WaitNeedsANumberVariable", "btnwait $1\n", "", "構文エラー: btnwaitの第一引数は数字変数です。"},
      {"SelectbtnwaitMessage", "selectbtnwait $1\n", "", "構文エラー: textbtnwaitの第一引数は数字変数です。"},
      {"TbtnwaitStoresZero", "mov %1,4\ntbtnwait %1\nend\n", "", ""},
      {"TbtnwaitMessage", "tbtnwait $1\n", "", "構文エラー: tbtnwaitの第一引数は数字変数です。"},
      {"GettextbtnstrMessage", "gettextbtnstr %1,1\n", "", "構文エラー: gettextbtnstrの第１引数は文字変数です。"},
      {"ActionSpriteOutOfRange", "spstr \"P1000\"\n", "", "エラー: 拡張ボタン指定が間違っています：P1000"},
      {"ActionRangeBackwards", "spstr \"C5-2\"\n", "", "エラー: 拡張ボタン指定が間違っています：C5-2"},
      {"ActionRangePastTheTable", "spstr \"C5-1000\"\n", "", "エラー: 拡張ボタン指定が間違っています：C5-1000"},
      {"ActionCellPastTheCells", "lsp 1,\":c;>4,4,#ff0000\",0,0\nspstr \"P1,1\"\n", "",
       "エラー: 拡張ボタン指定が間違っています：P1,1"},
      {"ActionChannelOutOfRange", "spstr \"S200,()\"\n", "", "エラー: 拡張ボタン指定が間違っています：S200,()"},
  });
  // btncancel takes a count of buttons off the end of the table, not a button number: 5 from two
  // empties it without an error, then 1 from buttons 3 and 4 leaves 3.
  GameRun run = RunLines(kTwoButtons + "btncancel 5\nbtn 3,0,0,5,5,0,0\nbtn 4,0,0,5,5,0,0\nbtncancel 1\n");
  ASSERT_EQ(run.error, "");
  // This has to stop the test on a wrong size, since the next line reads entry 0.
  ASSERT_EQ(run.state->buttons.table.size(), 1u);
  EXPECT_EQ(run.state->buttons.table[0].number, 3);
}

}  // namespace

namespace {

// Text buttons: "<" [number] text ">" in display text, at the text window's default grid
// (origin 21, 16; cells 26 x 28; 23 columns).
const std::string kTextButtons = "textspeed 0\nあ<5いう>え\n" + std::string(21, ' ') +
                                 "ああああああああああああああああああああああ<7かき>\n";

TEST(TextButtons, BothPartsOfAWrappedButtonHit) {
  // The grid gives the points. Column 1 of the first line starts at 21 + 26 = 47, so (60, 30) is
  // on button 5. Column 22, the last, starts at 21 + 22 x 26 = 593 and the second line at 16 + 28
  // = 44, so (600, 58) is on the first character of button 7. Its second character wraps to column
  // 0 of the third line, x 21 to 46 and y 72 to 99: x = 30 hits it and x = 60 does not.
  struct Case {
    const char* input;
    const char* dump;
  } cases[] = {
      {"300 move 60 30\n350 click\n", "%1=5\n"},
      {"300 move 600 58\n350 click\n", "%1=7\n"},  // first part, at the end of the second line
      {"300 move 30 86\n350 click\n", "%1=7\n"},   // second part, at the start of the third
      {"300 move 60 86\n350 click\n", ""},          // past the second part's end
  };
  for (const Case& c : cases) {
    GameRun run = RunWithInput(kTextButtons + "textbtnwait %1\n", c.input);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.dump, c.dump) << c.input;
  }
}

TEST(TextButtons, HoverRedrawsInTheSecondLinkColour) {
  GameRun on = RunWithInput(kTextButtons + "textbtnwait %1\n", "300 move 60 30\n350 click\n");
  ASSERT_EQ(on.error, "");
  // In blue, green, red order link1 is yellow and link2 a pale cyan.
  const Bgr link2{0xFF, 0xFF, 0x88}, link1{0x00, 0xFF, 0xFF};
  EXPECT_EQ(WindowPixel(on, 60, 28), link2);
  // This is the button's position in the page's list, not its number, which is 5.
  EXPECT_EQ(on.state->buttons.hovered_text_button, 0);
  // The pointer has not moved since the click, so the return to the first colour comes from
  // erasetextbtn and not from leaving the button.
  GameRun erased = RunWithInput(kTextButtons + "textbtnwait %1\nerasetextbtn\n", "300 move 60 30\n350 click\n");
  EXPECT_EQ(WindowPixel(erased, 60, 28), link1);
}

TEST(TextButtons, TextsActionsAndTheSwitch) {
  // The text of button 7 comes back whole although it is split over two lines. No button is
  // numbered 9, so $2 stays empty and is not listed. The string given by textexbtn runs when
  // button 5 is hovered and hides sprite 3.
  GameRun run = RunWithInput(kTextButtons + "gettextbtnstr $1,7\ngettextbtnstr $2,9\n"
                             "lsp 3,\":c;>8,8,#0000ff\",300,300\ntextexbtn 5,\"C3\"\ntextbtnwait %1\n",
                             "300 move 60 30\n350 click\n");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%1=5\n$1=かき\n");
  EXPECT_EQ(run.state->sprites.first[3].visible, 0);
  // textbtnoff: the text buttons no longer take part.
  EXPECT_EQ(RunWithInput(kTextButtons + "textbtnoff\ntextbtnwait %1\n", "300 move 60 30\n350 click\n").dump, "");
}

}  // namespace

namespace {

TEST(ButtonWait, GetskipoffEndsWhenSkipModeChanges) {
  // The menu entry switches skip mode during the wait, and with getskipoff that change ends it,
  // without a click or a key, with a code of its own.
  GameRun run = RunWithInput(kTwoButtons + "getskipoff\nbtnwait %1\n", "100 menu 40006\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%1=-60\n");
}

TEST(TextButtons, CountAndTextsAreBounded) {
  // 1100 empty buttons on one page: the first 1024 are kept. A button of 300 bytes keeps 255.
  std::string many = "textspeed 0\n";
  for (int i = 0; i < 1100; ++i) many += "<>";
  GameRun run = RunWithInput(many + "\n", "");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.state->display.text_buttons.size(), 1024u);
  GameRun wide = RunWithInput("textspeed 0\n<9" + std::string(300, 'a') + ">\ngettextbtnstr $1,9\nlen %1,$1\n", "");
  ASSERT_EQ(wide.error, "");
  // The dump also lists $1 with its long text, so the line for %1 is searched for instead of
  // comparing the whole.
  EXPECT_NE(wide.dump.find("%1=255\n"), std::string::npos) << wide.dump;
}

}  // namespace

namespace {

// The button waits write the name logs once they have lasted a second, as the click wait does,
// so that a player who stops there (the run cut short by the time limit) loses nothing.
TEST(ButtonWait, WaitsWriteTheNameLogsAfterASecond) {
  for (const char* wait : {"btnwait %1\n", "bexec $1\n"}) {
    for (const int64_t wait_ms : {500, 1500}) {
      // A new folder for every run: a log left by a 1500 ms run would otherwise be found by the
      // 500 ms run of the next command.
      TempFolder folder;
      EngineOptions options = InputTestOptions();
      // The limit counts from before the script starts, so the start time is added to leave about
      // wait_ms for the wait itself. No input is given, and the limit is what ends the run, with
      // exit code 3.
      options.max_time_ms = InputGameStartMs() + wait_ms;
      GameRun run = RunLinesIn(folder, std::string("*here\n") + wait, "labellog\n", options);
      EXPECT_EQ(run.exit_code, 3);
      const std::string file = HostFileContents(folder.path + "/Morvllog.dat");
      // The log must be absent exactly when the wait was cut short before a second: at 500 there
      // is no file, at 1500 there is one. Comparing the two conditions checks both directions in
      // one line.
      EXPECT_EQ(file == "<missing>", wait_ms < 1000) << wait << wait_ms;
    }
  }
}

}  // namespace
