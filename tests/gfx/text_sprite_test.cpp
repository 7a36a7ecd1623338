// String sprites: the text laid out in its box and drawn with the synthetic glyphs (6 x 6 glyphs
// ink the square [1, 5) x [1, 5) of their cell), one ALPHA cell per colour.
#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "text/text_test_support.h"

namespace {

const Sprite& SpriteOf(const GameRun& run, int32_t n) { return run.state->sprites.first[static_cast<size_t>(n)]; }

// '#' for each cell (column, row) of the colour half of picture cell k whose middle pixel is
// inked, one string per row.
std::vector<std::string> InkedBoxCells(const Surface& p, int32_t k, int32_t columns, int32_t rows, int32_t advance) {
  const int32_t left = k * CellWidth(p);
  std::vector<std::string> out;
  for (int32_t row = 0; row < rows; ++row) {
    std::string line;
    for (int32_t column = 0; column < columns; ++column) {
      const Bgr pixel = GetPixel(p, left + 1 + column * advance + 2, 1 + row * advance + 2);
      line.push_back(pixel == Bgr{} ? '.' : '#');
    }
    out.push_back(line);
  }
  return out;
}

TEST(TextSprites, StrspLaysTheTextOutInItsBoxOneCellPerColour) {
  GameRun run = RunText("strsp 5,\"あいう\",10,20,2,2,6,6,0,0,0,0,#ff0000,#0000ff");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const Sprite& sp = SpriteOf(run, 5);
  EXPECT_EQ(sp.specifier, "bklg");
  EXPECT_EQ(sp.x, 10);
  EXPECT_EQ(sp.y, 20);
  EXPECT_EQ(sp.visible, 1);
  const Surface& p = sp.picture;
  // A cell: 2 x 6 wide and 2 x 6 high, a pixel of margin all round; colour and mask halves.
  ASSERT_EQ(p.dib.width, 2 * 2 * 14);
  ASSERT_EQ(p.dib.height, 14);
  EXPECT_EQ(p.cells, 2);
  EXPECT_EQ(p.trans_mode, TransMode::ALPHA);
  EXPECT_EQ(p.cell_delay, 16777215);
  EXPECT_EQ(p.loop_mode, 3);
  EXPECT_EQ(p.alpha, 255);
  EXPECT_EQ(InkedBoxCells(p, 0, 2, 2, 6), (std::vector<std::string>{"##", "#."}));
  EXPECT_EQ(GetPixel(p, 3, 3), (Bgr{0, 0, 255}));
  EXPECT_EQ(GetPixel(p, 28 + 3, 3), (Bgr{255, 0, 0}));  // the second cell in blue
  // The mask half: opaque under the text, clear elsewhere, the same in both cells.
  EXPECT_EQ(GetPixel(p, 14 + 3, 3), Bgr{});
  EXPECT_EQ(GetPixel(p, 14 + 0, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(GetPixel(p, 28 + 14 + 3, 3), Bgr{});
  EXPECT_EQ(GetPixel(p, 14 + 9, 9), (Bgr{255, 255, 255}));
  ASSERT_FALSE(run.state->scene.dirty.empty);
}

TEST(TextSprites, LineEndsAndTheLineBreakingRule) {
  struct Case {
    const char* text;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {"あ\\い", {"#..", "#..", "..."}},        // "\" starts a new line
      {"あいうえおか", {"###", "###", "..."}},  // wraps at the column count
      {"あいう。", {"##.", "##.", "..."}},      // "。" may not begin a line: "う" goes with it
      {"あいうえおかきくけこ", {"###", "###", "###"}},  // what does not fit is left out
  };
  for (const Case& c : cases) {
    GameRun run = RunText(std::string("strsp 1,\"") + c.text + "\",0,0,3,3,6,6,0,0,0,0");
    ASSERT_EQ(run.exit_code, 0) << run.error_text;
    EXPECT_EQ(InkedBoxCells(SpriteOf(run, 1).picture, 0, 3, 3, 6), c.cells) << c.text;
  }
}

// Ruby groups: the marks take no cell, the base is laid out as characters and its ruby (half
// the glyph size) is drawn in the room above the line that ruby leaves.
TEST(TextSprites, RubyGroupsDrawTheirRubyOverTheBase) {
  GameRun run = RunText("rubyon\nstrsp 1,\"(あい/かき)う\",0,0,4,2,6,6,0,4,0,0");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const Surface& p = SpriteOf(run, 1).picture;
  auto inked = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    for (int32_t y = y1; y < y2; ++y)
      for (int32_t x = x1; x < x2; ++x)
        if (GetPixel(p, x, y) != Bgr{}) return true;
    return false;
  };
  // Line 0 starts 4 pixels down (advance 10 less the glyph's 6), a pixel of margin round the box.
  for (int32_t column = 0; column < 3; ++column)
    EXPECT_TRUE(inked(1 + 6 * column + 2, 1 + 4 + 2, 1 + 6 * column + 4, 1 + 4 + 4)) << column;
  EXPECT_TRUE(inked(1, 1 + 1, 1 + 12, 1 + 4));        // the ruby over the base's two cells
  EXPECT_FALSE(inked(1 + 12, 1, 1 + 18, 1 + 4));      // none over the third character
  EXPECT_FALSE(inked(1, 1 + 10, 1 + 24, 1 + 20));     // nothing went on to the second line
}

// Vertical writing: the lines are the box's columns from the right, each running down.
TEST(TextSprites, VerticalWritingRunsDownFromTheRight) {
  GameRun run = RunText("tateyoko 1\nstrsp 1,\"あいう\",0,0,2,2,6,6,0,0,0,0");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(InkedBoxCells(SpriteOf(run, 1).picture, 0, 2, 2, 6), (std::vector<std::string>{"##", ".#"}));
}

TEST(TextSprites, LogspTakesTheWindowFontAndLogsp2ItsOwnSize) {
  GameRun run = RunText("logsph 3,\"あ\",0,0\nlogsp2 4,\"あ\",0,0,10,12,2,3,#00ff00");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const TextWindow& w = run.state->text.window;
  const Surface& window_font = SpriteOf(run, 3).picture;
  EXPECT_EQ(SpriteOf(run, 3).visible, 0);
  // The window's box: columns x advance, lines x advance, one pixel of default shadow, margins.
  EXPECT_EQ(CellWidth(window_font), 2 * (w.columns * w.advance_x + 1 + 2));
  EXPECT_EQ(window_font.dib.height, w.lines * w.advance_y + std::max(0, w.glyph_height - w.advance_y) + 2);
  EXPECT_EQ(GetPixel(window_font, 1 + w.glyph_width / 2, 1 + w.glyph_height / 2), (Bgr{255, 255, 255}));  // white
  const Surface& own = SpriteOf(run, 4).picture;
  EXPECT_EQ(CellWidth(own), 2 * (w.columns * 12 + 1 + 2));
  EXPECT_EQ(own.dib.height, w.lines * 15 + 2);
  EXPECT_EQ(GetPixel(own, 6, 6).g, 255);
}

// Sizes are computed in 64 bits; a side above 16384 leaves the picture empty, not the run ended.
TEST(TextSprites, OversizedBoxesMakeEmptyPictures) {
  for (const char* line : {"strsp 1,\"あ\",0,0,3000,1,6,6,0,0,0,0", "strsp 1,\"あ\",0,0,1,2000000000,6,6,0,0,0,0",
                           "strsp 1,\"あ\",0,0,2000000000,2000000000,100,100,2000000000,0,0,0",
                           "logsp2 1,\"あ\",0,0,20,20,2147483600,0"}) {
    GameRun run = RunText(line);
    ASSERT_EQ(run.exit_code, 0) << line << ": " << run.error_text;
    EXPECT_EQ(SpriteOf(run, 1).specifier, "bklg") << line;
    EXPECT_FALSE(HasPicture(SpriteOf(run, 1).picture)) << line;
  }
  EXPECT_EQ(RunText("strsp 1000,\"あ\",0,0,1,1,6,6,0,0,0,0").error,
            "エラー: 定義されていないスプライト1000を使おうとしました。");
}

// Sprite changes take the text window away first, unless the erase mode keeps it.
TEST(TextSprites, SpriteCommandsHideTheTextWindowByTheEraseMode) {
  for (const char* command : {"lsp 1,\":c;>4,4,#ff0000\",0,0", "csp 1", "vsp 1,1", "amsp2 0,0,0,100,100,0",
                              "strsp 2,\"あ\",0,0,1,1,6,6,0,0,0,0", "cell 1,0", "spreload 1",
                              "sp_rgb_gradation 1,0,0,0,0,0,0,255,0,0,0"}) {
    const std::string before = std::string("lsp 1,\":c;>4,4,#ff0000\",0,0\nlsp2 0,\":c;>4,4,#ff0000\",0,0,100,100,0\n");
    GameRun hides = RunText(before + "あ\n" + command);
    ASSERT_EQ(hides.exit_code, 0) << command << ": " << hides.error_text;
    EXPECT_EQ(hides.state->text.window.window_on, 0) << command;
    GameRun keeps = RunText(before + "erasetextwindow 0\nあ\n" + command);
    ASSERT_EQ(keeps.exit_code, 0) << command << ": " << keeps.error_text;
    EXPECT_EQ(keeps.state->text.window.window_on, 1) << command;
  }
}

}  // namespace
