// The text window's commands and how the window comes onto the screen and goes again.
#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "text/text_test_support.h"

namespace {

Bgr Shown(const GameRun& run, int32_t x, int32_t y) { return GetPixel(run.state->window_image.image, x, y); }

// A point of the default window's first cell that the synthetic glyph inks, and one it leaves.
constexpr int32_t kInkX = 21 + 13, kInkY = 16 + 13;
constexpr int32_t kBareX = 300, kBareY = 300;

TEST(TextWindow, SetwindowRefusesBadGridsAndGlyphSizes) {
  struct Case {
    const char* name;
    const char* numbers;  // x, y, columns, lines, glyph width, glyph height
  } cases[] = {
      {"negative columns", "0,0,-1,10,26,26"}, {"negative lines", "0,0,10,-1,26,26"},
      {"glyph width 0", "0,0,10,10,0,26"},     {"glyph height 0", "0,0,10,10,26,0"},
      {"negative glyph", "0,0,10,10,-26,26"},  {"absurd glyph", "0,0,10,10,26,100000"},
  };
  for (const Case& c : cases) {
    GameRun run = RunText(std::string("setwindow ") + c.numbers + ",0,2,20,1,1,#999999,0,0,639,479");
    EXPECT_EQ(run.error, "エラー: setwindowの縦横文字数指定が間違っています。") << c.name;
  }
  GameRun good = RunText("setwindow 10,20,30,12,20,22,1,4,0,0,0,#123456,5,6,630,470\nあ");
  ASSERT_EQ(good.exit_code, 0) << good.error_text;
  const TextWindow& w = good.state->text.window;
  EXPECT_EQ(w.advance_x, 21);
  EXPECT_EQ(w.advance_y, 26);
  EXPECT_EQ(w.window_colour, 0x123456);
  EXPECT_EQ(w.x2, 630);
  EXPECT_EQ(good.state->waits.text_speed, 0);
}

TEST(TextWindow, SetwindowEmptiesTheHistorySetwindow3KeepsIt) {
  const std::string window = "0,0,23,16,26,26,0,2,0,1,1,#999999,0,0,639,479";
  GameRun cleared = RunText("あ\\\nsetwindow " + window);
  GameRun kept = RunText("あ\\\nsetwindow3 " + window);
  ASSERT_EQ(cleared.exit_code, 0) << cleared.error_text;
  ASSERT_EQ(kept.exit_code, 0) << kept.error_text;
  EXPECT_EQ(cleared.state->history.page_count, 0);
  EXPECT_EQ(kept.state->history.page_count, 1);
}

TEST(TextWindow, APictureBackgroundSetsTheRectangle) {
  // A string starting with "#" is a colour too; otherwise it names the window picture, whose
  // size makes the rectangle.
  GameRun colour = RunText("setwindow 0,0,23,16,26,26,0,2,0,1,1,\"#00ff00\",1,2,3,4");
  ASSERT_EQ(colour.exit_code, 0) << colour.error_text;
  EXPECT_EQ(colour.state->text.window.window_colour, 0x00FF00);
  GameRun picture = RunText("setwindow 30,40,10,5,26,26,0,2,0,1,1,\":c;>100,60,#ff0000\",20,30\nあ");
  ASSERT_EQ(picture.exit_code, 0) << picture.error_text;
  const TextWindow& w = picture.state->text.window;
  EXPECT_EQ(w.window_colour, -1);
  EXPECT_EQ(w.x2, 20 + 100 - 1);
  EXPECT_EQ(w.y2, 30 + 60 - 1);
  // The window picture is drawn under the characters.
  EXPECT_EQ(Shown(picture, 25, 35), (Bgr{0, 0, 255}));
  EXPECT_EQ(Shown(picture, 125, 35), Bgr{});
}

// Sprite number -1 of sp_rgb_gradation and spreload is the window picture: recoloured in
// place, then read again from its specifier; each shows at the next display update.
TEST(TextWindow, TheWindowPictureIsRecolouredAndReloaded) {
  const std::string window = "setwindow 30,40,10,5,26,26,0,2,0,1,1,\":c;>100,60,#ff0000\",20,30\nあ\n";
  GameRun green = RunText(window + "sp_rgb_gradation -1,0,255,0,0,255,0,255,0,0,0\nprint 1");
  ASSERT_EQ(green.exit_code, 0) << green.error_text;
  EXPECT_EQ(Shown(green, 25, 35), (Bgr{0, 255, 0}));
  GameRun reloaded = RunText(window + "sp_rgb_gradation -1,0,255,0,0,255,0,255,0,0,0\nspreload -1\nprint 1");
  ASSERT_EQ(reloaded.exit_code, 0) << reloaded.error_text;
  EXPECT_EQ(Shown(reloaded, 25, 35), (Bgr{0, 0, 255}));
  // A window with a tint colour has no picture: both leave it alone.
  GameRun tint = RunText("あ\nsp_rgb_gradation -1,0,255,0,0,255,0,255,0,0,0\nspreload -1\nprint 1");
  EXPECT_EQ(tint.exit_code, 0) << tint.error_text;
}

TEST(TextWindow, TheFirstCharacterShowsTheWindow) {
  // The window tint (#999999 over the background) appears with the first character of a page.
  GameRun run = RunText("bg #ff0000,1\nあ");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_TRUE(run.state->text.window.window_on);
  EXPECT_EQ(Shown(run, kBareX, kBareY), (Bgr{0, 0, 153}));
  EXPECT_EQ(Shown(run, kInkX, kInkY), (Bgr{255, 255, 255}));
  // A white window leaves the background as it is.
  GameRun white = RunText("setwindow 21,16,23,16,26,26,0,2,0,1,1,#ffffff,0,0,639,479\nbg #ff0000,1\nあ");
  EXPECT_EQ(Shown(white, kBareX, kBareY), (Bgr{0, 0, 255}));
}

TEST(TextWindow, EraseModeDecidesWhetherBgHidesTheWindow) {
  GameRun hides = RunText("あ\nbg #0000ff,1");
  ASSERT_EQ(hides.exit_code, 0) << hides.error_text;
  EXPECT_FALSE(hides.state->text.window.window_on);
  EXPECT_EQ(Shown(hides, kInkX, kInkY), (Bgr{255, 0, 0}));
  // erasetextwindow 0: the window and its characters stay through the scene change.
  GameRun keeps = RunText("erasetextwindow 0\nあ\nbg #0000ff,1");
  ASSERT_EQ(keeps.exit_code, 0) << keeps.error_text;
  EXPECT_TRUE(keeps.state->text.window.window_on);
  EXPECT_EQ(Shown(keeps, kInkX, kInkY), (Bgr{255, 255, 255}));
  EXPECT_EQ(Shown(keeps, kBareX, kBareY), (Bgr{153, 0, 0}));
}

TEST(TextWindow, HideShowAndModeCommands) {
  struct Case {
    const char* name;
    std::string lines;
    Bgr ink;   // what the window shows at the first character's ink
    Bgr bare;  // and at a bare point of the window
  } cases[] = {
      {"texthide keeps the background", "bg #ff0000,1\nあ\ntexthide", {0, 0, 153}, {0, 0, 153}},
      {"textshow brings the characters back", "bg #ff0000,1\nあ\ntexthide\ntextshow", {255, 255, 255}, {0, 0, 153}},
      {"textoff takes the window away", "bg #ff0000,1\nerasetextwindow 0\nあ\ntextoff", {0, 0, 255}, {0, 0, 255}},
      {"texton brings it back", "bg #ff0000,1\nあ\ntextoff\ntexton", {255, 255, 255}, {0, 0, 153}},
      {"textclear empties the page", "bg #ff0000,1\nあ\ntextclear", {0, 0, 153}, {0, 0, 153}},
      {"textmode 0 hides the window", "bg #ff0000,1\nあ\ntextmode 0", {0, 0, 255}, {0, 0, 255}},
      {"setwindow2 changes the background", "bg #ff0000,1\nあ\nsetwindow2 #00ff00", {255, 255, 255}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    GameRun run = RunText(c.lines);
    ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.error_text;
    EXPECT_EQ(Shown(run, kInkX, kInkY), c.ink) << c.name;
    EXPECT_EQ(Shown(run, kBareX, kBareY), c.bare) << c.name;
  }
}

TEST(TextWindow, ShadowsOnTheScreen) {
  // A white character over grey (128) under a white window. The synthetic glyph's last column
  // (21) has coverage 12 x 255 / 16 = 191; the one-pixel shadow darkens column 22 to
  // T(128, 64) = 32.
  const std::string window = "setwindow 21,16,23,16,26,26,0,2,0,0,1,#ffffff,0,0,639,479\nbg #808080,1\n";
  GameRun plain = RunText(window + "あ");
  ASSERT_EQ(plain.exit_code, 0) << plain.error_text;
  const int32_t y = kInkY;
  EXPECT_EQ(Shown(plain, 21 + 21, y), (Bgr{191, 191, 191}));
  EXPECT_EQ(Shown(plain, 21 + 22, y), (Bgr{32, 32, 32}));
  EXPECT_EQ(Shown(plain, 21 + 23, y), (Bgr{128, 128, 128}));
  // With the shade distance (3, 2) the whole character is moved instead: pixel (x, y) takes the
  // shade of the glyph's pixel (x - 3, y - 2), and there is no one-pixel shadow.
  GameRun shade = RunText(window + "shadedistance 3,2\nあ");
  ASSERT_EQ(shade.exit_code, 0) << shade.error_text;
  EXPECT_EQ(Shown(shade, 21 + 22, y), (Bgr{0, 0, 0}));
  EXPECT_EQ(Shown(shade, 21 + 24, y), (Bgr{32, 32, 32}));
  EXPECT_EQ(Shown(shade, 21 + 25, y), (Bgr{128, 128, 128}));
  // Recomposing the window (a scene change with the window kept) gives the same pixels.
  GameRun again = RunText("erasetextwindow 0\n" + window + "shadedistance 3,2\nあ\nbg #808080,1");
  ASSERT_EQ(again.exit_code, 0) << again.error_text;
  for (int32_t x = 21; x < 21 + 30; ++x) EXPECT_EQ(Shown(again, x, y), Shown(shade, x, y)) << x;
}

TEST(TextWindow, StyleCommandErrors) {
  struct Case {
    const char* lines;
    const char* error;
  } cases[] = {
      {"kinsoku maybe", "エラー: kinsoku命令にはonかoffを指定してください。"},
      {"setcolor 256,#ffffff", "エラー: setcolorの番号は0-255です"},
      {"spfont 12", "エラー: spfontの引数は、文字列もしくはclearです。"},
      {"getcursorpos $1,%2", "構文エラー: getcurposの第１，２引数は数字変数です。"},
      {"getcursorpos2 %1,$2", "構文エラー: getcurpos2の第１，２引数は数字変数です。"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunText(c.lines).error, c.error) << c.lines;
  const std::string long_face(300, 'a');
  EXPECT_EQ(RunText("rubyon 10,10,\"" + long_face + "\"").error, "エラー: ルビフォント名が長すぎます。");
}

TEST(TextWindow, StyleCommandsSetTheirFields) {
  GameRun run = RunText(
      "font \"ＭＳ 明朝\"\nrubyon2 12,10,\"ＭＳ ゴシック\"\nlinkcolor #010203,#040506\nspfont \"x\"\n"
      "windoweffect 10,500\nerasetextwindow 2\nindent 3\nmojitype 2\n\\",
      "windowchip 5\nwindowback\ndefaultfont \"IPAMincho\"\n");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const TextWindowState& t = run.state->text;
  EXPECT_EQ(Utf8Of(t.window.selected_face), "ＭＳ 明朝");
  EXPECT_EQ(Utf8Of(t.window.face_in_use), "ＭＳ 明朝");  // taken into use by the page wait
  EXPECT_EQ(t.ruby.mode2, 1);
  EXPECT_EQ(t.ruby.width, 12);
  EXPECT_EQ(Utf8Of(t.ruby.face_sjis), "ＭＳ ゴシック");
  EXPECT_EQ(t.link_colour2, 0x040506);
  EXPECT_EQ(t.sprite_font.width, 26);
  EXPECT_EQ(t.window_effect.effect, 10);
  EXPECT_EQ(t.window_effect.duration, 500);
  EXPECT_EQ(t.window.erase_mode, 1);
  EXPECT_EQ(t.window.keep_for_standing, 1);
  EXPECT_EQ(t.window.indent, 3);
  EXPECT_EQ(t.mojitype, 2);
  EXPECT_EQ(t.window_chips, std::vector<int32_t>{5});
  EXPECT_TRUE(run.state->scene.windowback);
  EXPECT_EQ(t.default_face, "IPAMincho");
}

}  // namespace

namespace {

TEST(TextWindow, DrawTextStringForButtonsAndMenus) {
  GameRun run = RunText("");
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EngineState& s = *run.state;
  int32_t column = 0, line = 0;
  // Cells: the string goes on cell by cell and ends at the start of the next line.
  EXPECT_EQ(DrawTextString(s, SjisOf("あ い"), column, line, 0xFF0000), 2);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(InkedCells(s), std::vector<std::string>{"##" + std::string(21, '.')});
  EXPECT_EQ(s.text.layer.colour.dib.row(kInkY)[3 * kInkX + 2], 255);
  EXPECT_EQ(s.text.layer.colour.dib.row(kInkY)[3 * kInkX], 0);
  // Past the column count the string goes on at the next line, kinsoku included.
  column = 20;
  line = 2;
  EXPECT_EQ(DrawTextString(s, SjisOf("あいう。"), column, line, 0xFFFFFF), 4);
  EXPECT_EQ(InkedCells(s)[3], "##" + std::string(21, '.'));
  // Without the rule the string still breaks at the column count, one character later.
  s.text.window.kinsoku_off = 1;
  column = 20;
  line = 4;
  EXPECT_EQ(DrawTextString(s, SjisOf("あいう。"), column, line, 0xFFFFFF), 4);
  const std::vector<std::string> cells = InkedCells(s);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[5], "#" + std::string(22, '.'));
  s.text.window.kinsoku_off = 0;
  // A pixel position: the column and line stay as they are; a cell off the window is skipped.
  column = -100;
  line = -50;
  EXPECT_EQ(DrawTextString(s, SjisOf("あ"), column, line, 0xFFFFFF), 1);
  EXPECT_EQ(column, -100);
  EXPECT_NE(s.text.layer.mask_row(50 + 13)[100 + 13], 0);
  column = -630;
  EXPECT_EQ(DrawTextString(s, SjisOf("あ"), column, line, 0xFFFFFF), 0);
}

}  // namespace
