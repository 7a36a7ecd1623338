// The input dialogs: typing, editing the default, the checks of OK (the dialog stays open), the
// cancel paths, the numeric form, the sizes, and the argument errors.
#include <gtest/gtest.h>

#include "input/input_dialog.h"
#include "input_test_support.h"
#include "script/game_cases.h"

namespace {

// Only a null `text` turns the check to %1; an empty string still checks that $1 is empty.
// `number` is ignored whenever `text` is set.
struct DialogCase {
  const char* name;
  const char* lines;  // leaves its result in $1 or %1; gettimer %9 after it
  const char* input;
  const char* text;   // $1 (UTF-8), or nullptr to check %1
  int32_t number = 0;
  // A negative value means the row sets no lower limit on the time.
  int32_t ends_at = -1;  // %9 at least this (the dialog stayed open until then)
};
// Found by googletest through the argument's namespace; failures then show the row's name instead
// of the raw bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class InputDialogs : public testing::TestWithParam<DialogCase> {};

// The timer is reset as the script begins, and the input times count from that same start, so a
// key at 400 can be compared directly with %9. A dialog that wrongly accepted the first RETURN at
// 200 would leave %9 well below 400.
TEST_P(InputDialogs, GiveWhatWasTyped) {
  const DialogCase& c = GetParam();
  GameRun run = RunWithInput(std::string("resettimer\n") + c.lines + "\ngettimer %9\n", c.input);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  if (c.text) {
    EXPECT_EQ(Utf8Of(run.state->vars.str[1]), c.text);
  } else {
    EXPECT_EQ(run.state->vars.num[1], c.number);
  }
  if (c.ends_at >= 0) {
    EXPECT_GE(run.state->vars.num[9], c.ends_at);
  }
  // Holds for accepted and cancelled dialogs alike: whichever way one ends, it has to switch the
  // window's text input off again.
  EXPECT_FALSE(HeadlessWindowState(*run.state->platform)->text_input_on);
}

// A refused text stays in the field to be edited. In TooLongStaysOpen "abcd" is refused at 200,
// BACK leaves "abc" and RETURN at 400 takes it; in LoneMinusRefused the "-" is still there, so
// typing 5 gives -5. PasteFromTheClipboard selects nothing, so C copies the whole "ab" and V adds
// it at the caret. The literal of NoShiftJisFormRefused is split before "b" because b is a hex
// digit and would otherwise join the escape \x80.
INSTANTIATE_TEST_SUITE_P(
    Table, InputDialogs,
    testing::Values(
        DialogCase{"TypedText", "input $1,\"名前は？\",\"\",10,0", "100 text Taro\n200 key RETURN\n", "Taro"},
        DialogCase{"AltEnterIsNoOk", "input $1,\"p\",\"\",10,0",
                   "100 text ab\n200 keydown ALT\n210 key RETURN\n220 keyup ALT\n300 text c\n400 key RETURN\n", "abc", 0, 400},
        DialogCase{"JapaneseText", "inputstr $1,\"名前は？\",10,1", "100 text 山田\n200 key RETURN\n", "山田"},
        DialogCase{"DefaultEdited", "input $1,\"p\",\"abc\",10,0", "100 key BACK\n110 text d\n200 key RETURN\n", "abd"},
        DialogCase{"CaretMovesOverTwoBytes", "input $1,\"p\",\"あい\",10,0",
                   "100 key LEFT\n110 text う\n200 key RETURN\n", "あうい"},
        DialogCase{"TooLongStaysOpen", "inputstr $1,\"p\",3,0",
                   "100 text abcd\n200 key RETURN\n300 key BACK\n400 key RETURN\n", "abc", 0, 400},
        DialogCase{"EmptyStaysOpen", "inputstr $1,\"p\",3,0", "100 key RETURN\n200 text x\n300 key RETURN\n", "x", 0,
                   300},
        DialogCase{"FullWidthRefusesHalfWidth", "inputstr $1,\"p\",20,1",
                   "100 text aあ\n200 key RETURN\n300 key HOME\n310 key DELETE\n400 key RETURN\n", "あ", 0, 400},
        DialogCase{"NoShiftJisFormRefused", "inputstr $1,\"p\",20,0",
                   "100 text a\xF0\x9F\x98\x80" "b\n200 key RETURN\n", "ab"},
        DialogCase{"MaximumZeroMeans255", "inputstr $1,\"p\",0,0", "100 text abcdefghij\n200 key RETURN\n", "abcdefghij"},
        DialogCase{"EscapeGivesTheDefault", "input $1,\"p\",\"keep\",10,0", "100 text x\n200 key ESCAPE\n", "keep"},
        // Closing ends the dialog even when the default is empty and nothing was accepted.
        DialogCase{"EscapeWithEmptyDefaultEnds", "mov $1,\"old\"\ninputstr $1,\"p\",0,0", "100 key ESCAPE\n", ""},
        DialogCase{"SizesAreRead", "input $1,\"p\",\"\",10,0,200,100,150,20", "100 text ok\n200 key RETURN\n", "ok"},
        DialogCase{"NumberWithMinus", "inputnum %1,\"数は？\"", "100 text -12\n200 key RETURN\n", nullptr, -12},
        DialogCase{"MinusAfterADigitRefused", "inputnum %1,\"p\"",
                   "100 text 1-2\n200 key RETURN\n300 key HOME\n310 key DELETE\n320 key DELETE\n400 key RETURN\n",
                   nullptr, 2, 400},
        DialogCase{"LoneMinusRefused", "inputnum %1,\"p\"", "100 text -\n200 key RETURN\n300 text 5\n400 key RETURN\n",
                   nullptr, -5, 400},
        DialogCase{"NumberCancelledKeepsTheVariable", "mov %1,77\ninputnum %1,\"p\"", "100 text 5\n200 key ESCAPE\n",
                   nullptr, 77},
        DialogCase{"PasteFromTheClipboard", "inputstr $1,\"p\",20,0",
                   "100 text ab\n150 keydown CONTROL\n160 key C\n170 key V\n180 keyup CONTROL\n200 key RETURN\n",
                   "abab"}),
    [](const testing::TestParamInfo<DialogCase>& p) { return std::string(p.param.name); });

// Calls the check of OK directly, without a dialog or a script, so each refusal can be compared by
// its exact message.
TEST(InputDialog, ChecksOfOk) {
  struct Case {
    int32_t max;
    bool full_width;
    const char* text;
    const char* refusal;  // nullptr: accepted
  };
  // `max` counts Shift-JIS bytes: "あい" takes 4, which fits into 4 but not into 3. The half-width
  // "ｱ" is a single byte and so fails the full-width test, and the full-width "１" is no digit for
  // the numeric form. Empty text is refused in both forms, each with its own message.
  const Case cases[] = {
      {10, false, "", "文字列を入力してください。"},
      {3, false, "abcd", "文字列が長すぎます。"},
      {4, false, "あい", nullptr},
      {3, false, "あい", "文字列が長すぎます。"},
      {10, true, "あi", "全て全角文字で入力してください。"},
      {10, true, "ｱ", "全て全角文字で入力してください。"},
      {kNumericInput, false, "0", nullptr},
      {kNumericInput, false, "-", "数値を入力してください。"},
      {kNumericInput, false, "", "数値を入力してください。"},
      {kNumericInput, false, "--1", "数値を入力してください。"},
      {kNumericInput, false, "１", "数値を入力してください。"},
  };
  for (const Case& c : cases) {
    InputDialogRequest r;
    // The limit doubles as the switch between the forms: `kNumericInput` in its place asks for a
    // number instead of a text of limited length.
    r.max_bytes = c.max;
    r.full_width = c.full_width;
    const InputRefusal refusal = CheckInputText(r, SjisOf(c.text));
    if (c.refusal == nullptr) {
      EXPECT_EQ(refusal.message, nullptr) << c.text;
    } else {
      ASSERT_NE(refusal.message, nullptr) << c.text;
      EXPECT_STREQ(refusal.message, c.refusal) << c.text;
      // The caption depends on the form alone, not on which check failed.
      EXPECT_STREQ(refusal.caption, c.max == kNumericInput ? "数値入力" : "文字列入力");
    }
  }
}

TEST(InputDialog, PromptBrokenToTheDialogsWidth) {
  struct Case {
    const char* prompt;
    int32_t width;
    std::vector<std::string> lines;
  };
  // The rows show 12 pixels for a two-byte character and 6 for a one-byte one: five of the former
  // fill 60, and "ab表" takes 6 + 6 + 12 = 24. The last prompt would need five lines at two
  // characters each, but only four come back and "九十" is dropped. An empty prompt still gives one
  // empty line.
  const Case cases[] = {
      {"名前", 60, {"名前"}},
      {"あいうえおかき", 60, {"あいうえお", "かき"}},
      {"ab表cd", 24, {"ab表", "cd"}},  // 表's second byte is not taken for a character
      {"あ", 5, {"あ"}},                // too wide alone: the line holds it all the same
      {"", 60, {""}},
      {"一二三四五六七八九十", 24, {"一二", "三四", "五六", "七八"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    // The breaking works on Shift-JIS bytes; the lines are turned back into UTF-8 only for the
    // comparison.
    for (const std::string& line : BreakDialogPrompt(SjisOf(c.prompt), c.width)) lines.push_back(Utf8Of(line));
    EXPECT_EQ(lines, c.lines) << c.prompt;
  }
}

// The messages are compared as whole texts, so their differences count: the one for textfield says
// 文字列変数 and has no closing 。, unlike the other three.
TEST(InputDialog, RefusesWrongVariableKinds) {
  RunCases({
      {"Input", "input %1,\"p\",\"\",1,0\n", "", "構文エラー: inputの第一引数は文字変数です。"},
      {"Inputstr", "inputstr %1,\"p\",1,0\n", "", "構文エラー: inputstrの第一引数は文字変数です。"},
      {"Inputnum", "inputnum $1,\"p\"\n", "", "構文エラー: inputnumの第一引数は数字変数です。"},
      {"Textfield", "textfield %1,0,0,10,10,10,5,0\n", "", "構文エラー: textfield命令の第一引数は文字列変数です"},
  });
}

// `ret` is what getret reads after the field: 1 when an accepted TAB ended it and 0 in the other
// rows.
struct FieldCase {
  const char* name;
  const char* lines;  // textfield into $1; getret %2; gettimer %9 after
  const char* input;
  const char* text;
  int32_t ret;
  int32_t ends_at = -1;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class TextFields : public testing::TestWithParam<FieldCase> {};

// The three added commands use %2 and %9, so a row's own lines have to leave those two alone. They
// run only once the field has ended, which makes %9 the time of its end.
TEST_P(TextFields, EndAsTheirKeysSay) {
  const FieldCase& c = GetParam();
  GameRun run = RunWithInput(std::string("resettimer\n") + c.lines + "\ngetret %2\ngettimer %9\n", c.input);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(Utf8Of(run.state->vars.str[1]), c.text);
  EXPECT_EQ(run.state->vars.num[2], c.ret);
  if (c.ends_at >= 0) {
    EXPECT_GE(run.state->vars.num[9], c.ends_at);
  }
  EXPECT_FALSE(HeadlessWindowState(*run.state->platform)->text_input_on);
}

// Rows that test the refusal of half-width text end in 1 instead of 0, and one row puts a mov in
// front; those spell the command out.
constexpr const char* kField = "textfield $1,100,100,300,120,16,8,0";

// The first ESCAPE only clears a filled field; the one at 300 finds it empty and ends it. A click
// inside the field moves the caret, here between b and c, so X gives "abXcd", while a click
// outside ends the field. In RefusedTabIsNoTab the TAB at 200 is refused for the half-width "a",
// and the later RETURN gives 0: the result belongs to the key that really ended the field. That
// row also shows that an empty field is accepted here, unlike in the input dialogs.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFields,
    testing::Values(
        FieldCase{"EnterEnds", kField, "100 text 山田\n200 key RETURN\n", "山田", 0, 200},
        FieldCase{"TabEndsWithResultOne", kField, "100 text abc\n200 key TAB\n", "abc", 1, 200},
        FieldCase{"StartsWithTheVariable", "mov $1,\"ab\"\ntextfield $1,100,100,300,120,16,8,0",
                  "100 text c\n200 key RETURN\n", "abc", 0},
        FieldCase{"EscapeClearsThenEnds", kField, "100 text abc\n200 key ESCAPE\n300 key ESCAPE\n", "", 0, 300},
        FieldCase{"ClickOnTheScreenEnds", kField, "100 text ab\n150 move 400 300\n200 click\n", "ab", 0, 200},
        FieldCase{"ClickInTheFieldPlacesTheCaret", kField,
                  "100 text abcd\n150 move 117 110\n200 click\n300 text X\n400 key RETURN\n", "abXcd", 0, 400},
        FieldCase{"FullWidthRefusedThenFixed", "textfield $1,100,100,300,120,16,8,1",
                  "100 text aあ\n200 key RETURN\n300 key HOME\n310 key DELETE\n400 key RETURN\n", "あ", 0, 400},
        FieldCase{"AltEnterSwitchesToFullScreenInstead", kField,
                  "100 text ab\n200 keydown ALT\n210 key RETURN\n220 keyup ALT\n400 key RETURN\n", "ab", 0, 400},
        FieldCase{"RefusedTabIsNoTab", "textfield $1,100,100,300,120,16,8,1",
                  "100 text a\n200 key TAB\n300 key BACK\n400 key RETURN\n", "", 0, 400}),
    [](const testing::TestParamInfo<FieldCase>& p) { return std::string(p.param.name); });

TEST(TextField, EndsOnARestartRequest) {
  TempFolder folder;
  // %600 keeps its value over the restart and counts the starts. The first pass makes it 1 and
  // waits in the field; the second makes it 2 and jumps to *done. %601 would become 1 only if the
  // script went on past the field.
  folder.Write("0.txt", SjisOf(";value500\n*define\ngame\n*start\ninc %600\nif %600 > 1 goto *done\n"
                               "textfield $1,100,100,300,120,16,8,0\nmov %601,1\n*done\nend\n"));
  EngineOptions options = InputTestOptions();
  options.answers = {kIdYes};
  // Unlike in the table tests, the times are passed on as they stand, without `FromInputGameStart`
  // adding the start of the game.
  GiveInput(folder, options, "1000 text ab\n2000 menu 40028\n");
  GameRun run = RunGameFolder(folder.path, options);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[600], 2);
  EXPECT_EQ(run.state->vars.num[601], 0);  // the game started again instead of going on
  EXPECT_FALSE(HeadlessWindowState(*run.state->platform)->text_input_on);
}

// The button covers 10 ... 29 both ways, so the click at (15, 15) hits it. In the second run PRIOR
// is pressed and released while another window is in front; the wait must ignore it and go on
// until the click gives 1 instead of -12.
TEST(ButtonWaitKeys, ReadOnlyWhileTheWindowIsInFront) {
  const std::string lines = "btndef \":c/3;>12,4,#ff0000#00ff00#0000ff\"\nbtn 1,10,10,20,20,0,0\ngetpage\nbtnwait %1\n";
  GameRun front = RunWithInput(lines, "100 keydown PRIOR\n");
  EXPECT_EQ(front.state->vars.num[1], -12);
  GameRun behind = RunWithInput(lines, "50 focus out\n100 keydown PRIOR\n200 keyup PRIOR\n300 focus in\n400 move 15 15\n500 click\n");
  EXPECT_EQ(behind.state->vars.num[1], 1);
}

// The RETURN at 110 is used up by the switch and does not end the field. The one at 400, with ALT
// released, does, and only then does isfull read the mode.
TEST(TextField, AltEnterSwitchesTheWindowToFullScreen) {
  GameRun run = RunWithInput("textfield $1,100,100,300,120,16,8,0\nisfull %1\n",
                             "100 keydown ALT\n110 key RETURN\n120 keyup ALT\n400 key RETURN\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[1], 1);
}

}  // namespace
