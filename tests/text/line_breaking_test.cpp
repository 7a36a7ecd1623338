// Where display text lands in the grid: wrapping, the line-breaking rule, line continuation,
// indent, vertical writing and the end of the page.
#include <gtest/gtest.h>

#include "text/line_breaking.h"
#include "text/text_test_support.h"

namespace {

struct LayoutCase {
  const char* name;
  std::string lines;                // after *start (UTF-8)
  std::vector<std::string> rows;    // InkedCells afterwards
  int32_t column, line;             // the cursor afterwards
  std::string define = "";
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PutsTheCharactersInTheirCells) {
  const LayoutCase& c = GetParam();
  GameRun run = RunText(c.lines, c.define);
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(InkedCells(*run.state), c.rows);
  EXPECT_EQ(run.state->text.window.cursor_column, c.column);
  EXPECT_EQ(run.state->text.window.cursor_line, c.line);
}

const std::string kFull = std::string(23, '#');
std::string Row(const std::string& ink, size_t width = 23) { return ink + std::string(width - ink.size(), '.'); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        // A line of exactly as many characters as columns wraps once: the next line starts at
        // column 0 of the next line, with no blank line between.
        LayoutCase{"FullLineWrapsOnce", Repeat("あ", 23) + "\nい", {kFull, Row("#")}, 0, 2},
        LayoutCase{"LongLineWraps", Repeat("あ", 25), {kFull, Row("##")}, 0, 2},
        // A character followed by "。" that would fill the last column moves on with it.
        LayoutCase{"NoStartCharacterPullsItsNeighbour", Repeat("あ", 22) + "い。", {Row(std::string(22, '#')), Row("##")},
                   0, 2},
        LayoutCase{"ChainOfNoStartCharacters", Repeat("あ", 21) + "い」。",
                   {Row(std::string(21, '#')), Row("###")}, 0, 2},
        LayoutCase{"NoEndBracketMovesOn", Repeat("あ", 22) + "「い", {Row(std::string(22, '#')), Row("##")}, 0, 2},
        LayoutCase{"KinsokuOff", "kinsoku off\n" + Repeat("あ", 22) + "い。", {kFull, Row("#")}, 0, 2},
        LayoutCase{"SetkinsokuReplacesTheLists", Repeat("あ", 22) + "い。", {kFull, Row("#")}, 0, 2,
                   "setkinsoku \"\",\"\"\n"},
        LayoutCase{"AddkinsokuAppends", Repeat("あ", 22) + "いｘ", {Row(std::string(22, '#')), Row("##")}, 0, 2,
                   "addkinsoku \"ｘ\",\"\"\n"},
        // A line ending in "/" goes on with the next display line on the same window line.
        LayoutCase{"SlashContinuesTheLine", "あい/\nうえ", {Row("####")}, 0, 1},
        LayoutCase{"IndentAfterAWrap", "indent 2\n" + Repeat("あ", 25), {kFull, Row("..##")}, 0, 2},
        LayoutCase{"LocateMovesTheCursor", "locate 3,2\nあ", {Row(""), Row(""), Row("...#")}, 0, 3},
        LayoutCase{"BrEndsTheLine", "あ\nbr\nい", {Row("#"), Row(""), Row("#")}, 0, 3},
        // A page wait starts the next page at the first cell; a text whose page was just
        // cleared does not break the line at its end.
        LayoutCase{"PageWaitStartsANewPage", "あいう\\え", {Row("#")}, 1, 0},
        LayoutCase{"UnderscoreRemovesTheWait", "あ_\\い", {Row("##")}, 0, 1},
        // English text: two half-width characters to a cell.
        LayoutCase{"EnglishLine", ">abcde", {Row("###")}, 0, 1, "english\n"},
        // Vertical writing: lines run from the right, characters downwards.
        LayoutCase{"VerticalWriting", "tateyoko 1\nあいう", {Row("###", 16)}, 0, 1}),
    [](const testing::TestParamInfo<LayoutCase>& param_info) { return std::string(param_info.param.name); });

TEST(Layout, CellPixelPositions) {
  // Default grid: origin 21, 16; advance 26 x 28. The last cell of a line is at x = 593.
  GameRun run = RunText(Repeat("あ", 23) + "\ngetcursorpos2 %1,%2:getcursorpos %3,%4");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(run.state->vars.num[1], 21 + 22 * 26);
  EXPECT_EQ(run.state->vars.num[2], 16);
  EXPECT_EQ(run.state->vars.num[3], 21);
  EXPECT_EQ(run.state->vars.num[4], 16 + 28);
  // Vertical writing: the first line is the rightmost column.
  GameRun vertical = RunText("tateyoko 1\nあい\ngetcursorpos2 %1,%2");
  ASSERT_EQ(vertical.exit_code, 0) << vertical.error_text;
  EXPECT_EQ(vertical.state->vars.num[1], 21 + 22 * 26);
  EXPECT_EQ(vertical.state->vars.num[2], 16 + 28);
}

TEST(Layout, VerticalRequestWaitsForTheTopOfAPage) {
  // Requested in the middle of a page, vertical writing begins only after the next page wait.
  GameRun run = RunText("あ\ntateyoko 1\nい\\う");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_TRUE(run.state->text.window.vertical_active);
  EXPECT_EQ(InkedCells(*run.state), std::vector<std::string>{Row("#", 16)});
}

TEST(Layout, TheLastLineFillsWithoutAnError) {
  // A full last line followed by a wait is not an overflow; a character past it is.
  const std::string window = "setwindow 21,16,4,3,26,26,0,2,0,1,1,#999999,0,0,639,479\n";
  GameRun full = RunText(window + Repeat("あ", 12) + "@\\");
  EXPECT_EQ(full.exit_code, 0) << full.error_text;
  GameRun full_click = RunText(window + Repeat("あ", 12) + "@");
  EXPECT_EQ(full_click.exit_code, 0) << full_click.error_text;
  EXPECT_EQ(InkedCells(*full_click.state), (std::vector<std::string>{"####", "####", "####"}));
  GameRun over = RunText(window + Repeat("あ", 13));
  EXPECT_EQ(over.error, "エラー: 文字が枠をはみ出してしまいました。");
  GameRun br = RunText(window + "br:br:br:br");
  EXPECT_EQ(br.exit_code, 0) << br.error_text;
}

TEST(Layout, CharactersMustLieInsideTheWindowRectangle) {
  // The window ends before the grid does: x + glyph width must stay left of x2.
  GameRun run = RunText("setwindow 21,16,23,16,26,26,0,2,0,1,1,#999999,0,0,100,479\n" + Repeat("あ", 4));
  EXPECT_EQ(run.error, "エラー！: 文字がウィンドウからはみ出ました");
}

TEST(LineBreaking, LookaheadCollectsRubyBasesAsUnbreakable) {
  const std::string no_end = SjisOf("（［");
  const std::string text = SjisOf("@あ(漢字/かんじ)い");
  Lookahead a = CollectLookahead(text, 0, false, no_end);
  EXPECT_TRUE(a.wait_follows);
  ASSERT_EQ(a.chars.size(), 4u);
  const uint16_t stand_in = 0x8169;  // （
  EXPECT_EQ(a.chars[1], stand_in);
  EXPECT_EQ(a.chars[2], stand_in);
  EXPECT_EQ(CharactersKeptTogether(a, "", no_end), 0);  // あ may end a line
  Lookahead base = CollectLookahead(text, 3, false, no_end);
  EXPECT_FALSE(base.wait_follows);
  EXPECT_EQ(CharactersKeptTogether(base, "", no_end), 2);  // both base characters go with い
}

}  // namespace
