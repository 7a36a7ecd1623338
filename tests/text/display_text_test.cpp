// Display text: line assembly, the special characters, clickstr and the routines it hands text
// and waits to.
#include <gtest/gtest.h>

#include "platform/headless_backend.h"
#include "text/text_test_support.h"

namespace {

std::string Row(const std::string& ink, size_t width = 23) { return ink + std::string(width - ink.size(), '.'); }

std::string History(const GameRun& run) { return Utf8Of(run.state->history.current); }

TEST(DisplayText, ExpandsVariablesWithFullWidthDigits) {
  GameRun run = RunText("mov $1,\"名前\":mov %2,-305:mov %3,0\n$1は%2と%3!w%2あ");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  // In "!w%2" the character two before "%" is "!": that reference stays as it is (a wait of no
  // digits, then "%2" drawn in one cell); the others are replaced by their values.
  EXPECT_EQ(History(run), "名前は－３０５と０%2あ\n");
}

TEST(DisplayText, AssignmentsDrawNothing) {
  GameRun run = RunText("あ{%10,5,$3,abc}い");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(run.state->vars.num[10], 5);
  EXPECT_EQ(run.state->vars.str[3], "abc");
  EXPECT_EQ(InkedCells(*run.state), std::vector<std::string>{Row("##")});
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"{%4096,1}", "エラー: 変数番号が範囲外をさしています。"},
      {"{$5000,x}", "エラー: 文字列変数番号が範囲外です。"},
      {"{#1,2}", "エラー: 表示文中の{}の指定が間違っています。"},
      {"{%1,2", "エラー: 表示文中の{}の指定が間違っています。"},
  };
  for (const Bad& b : bad) EXPECT_EQ(RunText(b.text).error, b.error) << b.text;
}

TEST(DisplayText, ColoursFromTheTextAndTheTable) {
  GameRun run = RunText("setcolor 7,#00ff00\n#ff0000あ&7い");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const TextLayer& layer = run.state->text.layer;
  // The colour layer holds the premultiplied colour; inside the ink it is the colour itself.
  const uint8_t* first = layer.colour.dib.row(16 + 13) + 3 * (21 + 13);
  const uint8_t* second = layer.colour.dib.row(16 + 13) + 3 * (21 + 26 + 13);
  EXPECT_EQ(first[2], 255);
  EXPECT_EQ(first[1], 0);
  EXPECT_EQ(second[1], 255);
  EXPECT_EQ(second[2], 0);
  // The colour stays the text colour afterwards.
  EXPECT_EQ(run.state->text.window.green, 255);
  EXPECT_EQ(RunText("#12345gあ").error, "構文エラー: カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。");
}

TEST(DisplayText, SlashMustEndTheLine) {
  EXPECT_EQ(RunText("あ/い").error, "エラー: 表示文中の、/の次は改行文字でなければなりません。");
}

TEST(DisplayText, TextButtonsNumberedOnThePage) {
  // An explicit number sets the counter; the next button without a number takes it.
  GameRun run = RunText("あ<5ボタン>と<いち>");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const auto& buttons = run.state->display.text_buttons;
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].number, 5);
  EXPECT_EQ(buttons[1].number, 5);
  EXPECT_EQ(Utf8Of(buttons[0].text), "ボタン");
  EXPECT_EQ(buttons[0].x1, 21 + 26);
  EXPECT_EQ(buttons[0].x2, 21 + 4 * 26 - 1);
  EXPECT_EQ(buttons[1].x1, 21 + 5 * 26);
  // Button characters are drawn in the first link colour (#FFFF00), the rest in the text colour.
  const uint8_t* button = run.state->text.layer.colour.dib.row(16 + 13) + 3 * (21 + 26 + 13);
  EXPECT_EQ(button[0], 0);
  EXPECT_EQ(button[2], 255);
  const uint8_t* plain = run.state->text.layer.colour.dib.row(16 + 13) + 3 * (21 + 4 * 26 + 13);
  EXPECT_EQ(plain[0], 255);
}

TEST(DisplayText, RubyWiderThanItsBaseCentresTheBase) {
  // Ruby glyphs 13 x 13: "かんじ" is 39 pixels over a base of one 26-pixel character, so the
  // base moves right by half the excess (13 / 2) and the line reserves the room above it.
  GameRun run = RunText("rubyon\n(漢/かんじ)い");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(History(run), "(漢/かんじ)い\n");
  const TextLayer& layer = run.state->text.layer;
  auto ink_at = [&](int32_t x, int32_t y) { return layer.mask_row(y)[x] != 0; };
  // With ruby the characters sit advance y - glyph height = 2 pixels lower. The base glyph's
  // ink (inset 26 / 6 = 4 pixels) starts at 21 + 6 + 4.
  const int32_t row = 16 + 2 + 13;
  EXPECT_FALSE(ink_at(21 + 6 + 3, row));
  EXPECT_TRUE(ink_at(21 + 6 + 4, row));
  // The ruby strip lies above: step = 2 x 39 / 7 = 11 < 13, so the first ruby glyph starts at
  // the group's start, 13 pixels above the base.
  EXPECT_TRUE(ink_at(21 + 6, 16 + 2 - 13 + 6));
  // い follows the base by the other half of the excess: at 21 + 26 + 12, near the ruby's end.
  EXPECT_TRUE(ink_at(21 + 26 + 12 + 4, row));
  EXPECT_FALSE(ink_at(21 + 26 + 12 + 3, row));
}

// clickstr "。" with line count 1: a page wait on the last line, a click wait elsewhere.
TEST(DisplayText, ClickstrWaitsAfterItsCharacters) {
  const std::string define = "clickstr \"。\",1\n";
  // On the last line, the "。" is followed by a page wait: the rest starts the next page.
  GameRun last = RunText("locate 0,15\nこんにちは。うん", define);
  ASSERT_EQ(last.exit_code, 0) << last.error_text;
  EXPECT_EQ(InkedCells(*last.state), std::vector<std::string>{Row("##")});
  EXPECT_EQ(Utf8Of(last.state->history.pages.back()), "こんにちは。");
  // Elsewhere it is a click wait: the text goes on on the same page.
  GameRun other = RunText("こんにちは。うん", define);
  EXPECT_EQ(InkedCells(*other.state), std::vector<std::string>{Row("########")});
  // Two in a row give one wait, after the second.
  GameRun twice = RunText("locate 0,15\nあ。。い", define);
  EXPECT_EQ(InkedCells(*twice.state), std::vector<std::string>{Row("#")});
  // "_" before the character takes its wait away.
  GameRun marked = RunText("locate 0,15\nあ_。い", define);
  EXPECT_EQ(InkedCells(*marked.state).size(), 16u);
}

// The textgosub routine gets every wait; after it returns, the rest of the line is read again
// from the script, even when variables were expanded after the clickstr character.
TEST(DisplayText, TextgosubResumesTheLineWhereTheTextStopped) {
  const std::string define = "textgosub *tg\nclickstr \"。\",0\n";
  const std::string routine = "\nend\n*tg\ninc %20\nispage %21\nmov %22,%22*10+%21\ntexec\nreturn";
  struct Case {
    const char* name;
    std::string lines;
    std::string history;
    int32_t calls;
    int32_t kinds;  // ispage of each call, in decimal digits
  } cases[] = {
      {"expanded string after the wait", "mov $1,\"いいいい\"\nあ。$1", "あ。いいいい\n", 1, 0},
      {"expanded number after the wait", "mov %1,12345\nあ。%1", "あ。１２３４５\n", 1, 0},
      // The rest lies inside the value: it cannot be read again from the script, so the wait
      // is not handed over and the text is drawn whole, once.
      {"clickstr inside an expanded value", "mov $1,\"あ。い\"\n$1う", "あ。いう\n", 0, 0},
      {"explicit click wait", "あ@い", "あい\n", 1, 0},
      {"page wait then a click wait", "あ\\い@う", "いう\n", 2, 10},
  };
  for (const Case& c : cases) {
    GameRun run = RunText(c.lines + routine, define);
    ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.error_text;
    EXPECT_EQ(History(run), c.history) << c.name;
    EXPECT_EQ(run.state->vars.num[20], c.calls) << c.name;
    EXPECT_EQ(run.state->vars.num[22], c.kinds) << c.name;
  }
}

TEST(DisplayText, PretextgosubSeesEveryLineAndReadsTags) {
  const std::string define = "pretextgosub *pre\n";
  const std::string routine = "\nend\n*pre\ninc %20\ngettag $1,%2,$3\nreturn";
  GameRun run = RunText("[名前/3+4]こんにちは\nさようなら" + routine, define);
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  // The tag line and the plain line each call the routine once; the text after the tag does not.
  EXPECT_EQ(run.state->vars.num[20], 2);
  // The last call read no tag: the line did not begin with "[".
  EXPECT_EQ(run.state->vars.str[1], "");
  EXPECT_EQ(run.state->vars.num[2], 0);
  EXPECT_EQ(History(run), "こんにちは\nさようなら\n");

  GameRun tag = RunText("[名前/3+4]こんにちは" + routine, define);
  ASSERT_EQ(tag.exit_code, 0) << tag.error_text;
  EXPECT_EQ(Utf8Of(tag.state->vars.str[1]), "名前");
  EXPECT_EQ(tag.state->vars.num[2], 7);
  EXPECT_EQ(tag.state->vars.str[3], "");
  EXPECT_EQ(Utf8Of(tag.state->history.current_tag), "名前/3+4");
  EXPECT_EQ(RunText("[a]x\nend\n*pre\ngettag 5\nreturn", define).error, "エラー: gettag指定が間違っています。");
}

TEST(DisplayText, DisplayTextInTheDefineBlockIsRefused) {
  EXPECT_EQ(RunText("", "こんにちは\n").error, "定義ブロックエラー: *defineブロックには、表示文はおけません。");
}

TEST(DisplayText, TextModeZeroRefusesCharacters) {
  EXPECT_EQ(RunText("textmode 0\nあ").error, "エラー！: textmodeが非表示設定なのに文字を書こうとしました。");
}

TEST(DisplayText, LinepageAndLinepage2EndLinesWithWaits) {
  GameRun page = RunText("あ\nい", "linepage\n");
  ASSERT_EQ(page.exit_code, 0) << page.error_text;
  EXPECT_TRUE(InkedCells(*page.state).empty());
  EXPECT_EQ(page.state->history.page_count, 2);
  EXPECT_EQ(Utf8Of(page.state->history.pages.back()), "い");
  // linepage2 1: a click wait, then a page wait once the cursor is on the last line.
  GameRun choice = RunText("あ\nlocate 0,15\nい\nう", "linepage2 1\n");
  ASSERT_EQ(choice.exit_code, 0) << choice.error_text;
  EXPECT_EQ(choice.state->history.page_count, 1);
  EXPECT_EQ(Utf8Of(choice.state->history.pages.back()), "あ\nい");
}

TEST(DisplayText, PageTagJoinsTheLinesOfAPage) {
  // Each line is padded with full-width spaces to whole window lines until the wait.
  GameRun run = RunText("あい\nう\\", "pagetag\n");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const std::string page = Utf8Of(run.state->history.pages.back());
  EXPECT_EQ(page, "あい" + Repeat("　", 21) + "う");
}

TEST(DisplayText, TexecTwoDefersTheNewPage) {
  const std::string define = "textgosub *tg\n";
  GameRun run = RunText("あ\\\nい\nend\n*tg\ntexec2\nreturn", define);
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(InkedCells(*run.state), std::vector<std::string>{Row("#")});
  EXPECT_EQ(run.state->history.page_count, 1);
  EXPECT_EQ(run.state->display.deferred_new_page, 0);
}

TEST(DisplayText, PuttextDrawsAString) {
  GameRun run = RunText("puttext \"あいう\"\nputtext \"え\"");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(InkedCells(*run.state), (std::vector<std::string>{Row("###"), Row("#")}));
}

}  // namespace

namespace {

// The character delay: the text speed per character, cut short by a click. With clickskippage
// the rest of the page is shown at once, without it only the rest of the text.
TEST(DisplayText, AClickDuringTheDelayShowsTheRestAtOnce) {
  TempFolder input;
  input.Write("input.txt", "600 click\n");  // the game starts about 505 ms into the run
  input.Write("none.txt", "# no clicks\n");  // RunText would give a clicking player otherwise
  auto elapsed = [&](const std::string& define, bool click) {
    EngineOptions options;
    options.input_path = input.path + (click ? "/input.txt" : "/none.txt");
    GameRun run = RunText(Repeat("あ", 10) + "\n" + Repeat("い", 10), define, options);
    EXPECT_EQ(run.exit_code, 0) << run.error_text;
    EXPECT_EQ(InkedCells(*run.state).size(), 2u);
    return HeadlessElapsedMs(*run.state->platform);
  };
  const int64_t slow = elapsed("", false);
  const int64_t rest_of_text = elapsed("", true);
  const int64_t rest_of_page = elapsed("clickskippage\n", true);
  // 20 characters of at least 20 ms; a click during the first line leaves the second line's
  // delays, or none.
  EXPECT_GE(slow, 505 + 400);
  EXPECT_GE(rest_of_text, 600 + 200);
  EXPECT_LE(rest_of_text, 605 + 200 + 10);  // the release at 605, then only the second line's
  EXPECT_LT(rest_of_page, 600 + 30);
}

}  // namespace
