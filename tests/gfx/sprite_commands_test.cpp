// The sprite commands run from scripts: what the slots hold, what the window shows after a
// display update, the dirty areas, the refusals; cell animation through the animation tick.
#include <gtest/gtest.h>

#include "app/message_pump.h"
#include "gfx/compose.h"
#include "gfx/display_update.h"
#include "gfx/picture_fixtures.h"
#include "gfx/scene_test_support.h"
#include "gfx/sprite_animation.h"
#include "platform/headless_backend.h"
#include "script/command_runner.h"

namespace {

// Checks the two sprite families, whose numbered slots scripts load, move, hide and free, and the
// animation that steps a picture through its cells. Some tests run a whole script with RunLines
// and look at the state it leaves; others use TinyScene to run single commands on a 40 x 20
// screen, with arguments read at the script cursor and time moved on by SleepMs. Loading and
// moving change a slot and widen scene.dirty, and a display update or animation tick then brings
// that area to the window. The last test compares the window with a whole frame composed afresh.
constexpr Bgr kRed{0, 0, 255};
constexpr Bgr kGreen{0, 255, 0};
constexpr Bgr kBlue{255, 0, 0};
constexpr Bgr kBlack{0, 0, 0};

Bgr WindowPixel(const GameRun& run, int32_t x, int32_t y) { return GetPixel(run.state->window_image.image, x, y); }
// The reference points into the run's state, so the GameRun has to outlive it. The number is used
// directly as an index.
const Sprite& SpriteOf(const GameRun& run, int32_t n) { return run.state->sprites.first[static_cast<size_t>(n)]; }
const Sprite2& Sprite2Of(const GameRun& run, int32_t n) { return run.state->sprites.second[static_cast<size_t>(n)]; }

TEST(SpriteCommands, LspShowsAtTheNextUpdateAndLowerNumbersLieOnTop) {
  GameRun run = RunLines("lsp 10,\":c;>20,10,#ff0000\",100,50\nlsp 3,\":c;>5,5,#0000ff\",110,52\n"
                         "lsph 4,\":c;>5,5,#00ff00\",100,50\nprint 1");
  ASSERT_EQ(run.error, "");
  // Sprite 4 covers this pixel too and would lie above sprite 10, so red also proves that lsph
  // loaded it hidden.
  EXPECT_EQ(WindowPixel(run, 100, 50), kRed);
  EXPECT_EQ(WindowPixel(run, 119, 59), kRed);
  EXPECT_EQ(WindowPixel(run, 120, 50), kBlack);
  // Sprite 3 covers columns 110 to 114 and rows 52 to 56, all inside sprite 10, so blue here shows
  // that the lower number wins.
  EXPECT_EQ(WindowPixel(run, 111, 53), kBlue);
  const Sprite& sp = SpriteOf(run, 10);
  EXPECT_EQ(sp.specifier, ":c;>20,10,#ff0000");
  EXPECT_EQ(sp.visible, 1);
  EXPECT_EQ(SpriteOf(run, 4).visible, 0);
}

TEST(SpriteCommands, LsphThenVspAppearsOnlyAtTheNextDisplayUpdate) {
  GameRun before = RunLines("lsph 7,\":c;>8,8,#00ff00\",30,30\nprint 1\nvsp 7,1");
  ASSERT_EQ(before.error, "");
  EXPECT_EQ(WindowPixel(before, 30, 30), kBlack);
  EXPECT_FALSE(before.state->scene.dirty.empty);
  // vsp 8,1 names a free slot and must pass without an error or a change to the picture.
  GameRun after = RunLines("lsph 7,\":c;>8,8,#00ff00\",30,30\nprint 1\nvsp 7,1\nprint 1\nvsp 7,0\nvsp 8,1\nprint 1");
  ASSERT_EQ(after.error, "");
  EXPECT_EQ(WindowPixel(after, 30, 30), kBlack);  // hidden again: its area was dirtied
  GameRun shown = RunLines("lsph 7,\":c;>8,8,#00ff00\",30,30\nvsp 7,1\nprint 1");
  EXPECT_EQ(WindowPixel(shown, 37, 37), kGreen);
}

TEST(SpriteCommands, MovesDirtyBothPlacesAndClampAlpha) {
  // msp adds to the position and alpha, while amsp sets them. Sprite 3 goes from 100 by 50 to 150,
  // and sprite 2 is given 300 and held at 255.
  GameRun run = RunLines("lsp 1,\":c;>10,10,#ff0000\",0,0\nprint 1\nmsp 1,50,20,-300\nprint 1\n"
                         "lsp 2,\":c;>4,4,#ff0000\",0,0\namsp 2,5,6,300\n"
                         "lsp 3,\":c;>4,4,#ff0000\",0,0,100\nmsp 3,0,0,50");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(SpriteOf(run, 1).picture.alpha, 0);  // -1 counts as 255, then -300, held at 0
  EXPECT_EQ(SpriteOf(run, 1).x, 50);
  EXPECT_EQ(SpriteOf(run, 1).y, 20);
  EXPECT_EQ(WindowPixel(run, 5, 5), kBlack);  // the old place was dirtied and recomposed
  EXPECT_EQ(SpriteOf(run, 2).picture.alpha, 255);
  EXPECT_EQ(SpriteOf(run, 2).x, 5);
  EXPECT_EQ(SpriteOf(run, 3).picture.alpha, 150);

  GameRun dirty = RunLines("lsp 1,\":c;>10,10,#ff0000\",0,0\nprint 1\nmsp 1,100,200");
  ASSERT_FALSE(dirty.state->scene.dirty.empty);
  // One rectangle encloses the old place at 0,0 and the new one, whose far corner is 100 + 10 + 1
  // = 111 and 200 + 10 + 1 = 211.
  EXPECT_EQ(dirty.state->scene.dirty.rect, (PixelRect{0, 0, 111, 211}));
}

TEST(SpriteCommands, CspFreesOneOrEverySprite) {
  GameRun run = RunLines("lsp 1,\":c;>10,10,#ff0000\",0,0\nlsp 999,\":c;>10,10,#ff0000\",5,5\nprint 1\ncsp 1\n"
                         "print 1");
  ASSERT_EQ(run.error, "");
  EXPECT_TRUE(SpriteOf(run, 1).specifier.empty());
  EXPECT_FALSE(HasPicture(SpriteOf(run, 1).picture));
  // Pixel 1,1 belonged to sprite 1 alone. Pixel 6,6 lay under both sprites, so sprite 999 has to
  // be drawn again there once sprite 1 is gone.
  EXPECT_EQ(WindowPixel(run, 1, 1), kBlack);
  EXPECT_EQ(WindowPixel(run, 6, 6), kRed);

  GameRun all = RunLines("lsp 1,\":c;>10,10,#ff0000\",0,0\nlsp 999,\":c;>10,10,#ff0000\",5,5\ncsp -1\n"
                         "lsp2 3,\":c;>10,10,#ff0000\",50,50,100,100,0\ncsp2 -1");
  ASSERT_EQ(all.error, "");
  for (const Sprite& sp : all.state->sprites.first) {
    ASSERT_TRUE(sp.specifier.empty());
    // A freed slot is parked at -1000, -1000 rather than at 0, 0.
    ASSERT_EQ(sp.x, -1000);
    ASSERT_EQ(sp.y, -1000);
  }
  for (const Sprite2& sp : all.state->sprites.second) {
    ASSERT_TRUE(sp.specifier.empty());
    ASSERT_EQ(sp.x, -1000);
  }
}

TEST(SpriteCommands, SpriteNumbersOutsideTheFamiliesAreRefused) {
  struct Case {
    const char* line;
    const char* error;
  };
  // -1 means every sprite to csp, so -2 is the first negative number it refuses. The moving
  // commands also refuse a free slot, because they need a loaded picture to act on.
  const Case cases[] = {
      {"lsp 1000,\"x.bmp\",0,0", "エラー: 定義されていないスプライト1000を使おうとしました。"},
      {"lsp -1,\"x.bmp\",0,0", "エラー: 定義されていないスプライト-1を使おうとしました。"},
      {"vsp 5000,1", "エラー: 定義されていないスプライト5000を使おうとしました。"},
      {"csp -2", "エラー: 定義されていないスプライト-2を使おうとしました。"},
      {"cell 1000,1", "エラー: 定義されていないスプライト1000を使おうとしました。"},
      {"msp 12,1,1", "エラー: 定義されていないスプライト12を使おうとしました。"},  // free slot
      {"amsp 12,1,1", "エラー: 定義されていないスプライト12を使おうとしました。"},
      {"lsp2 256,\"x.bmp\",0,0,100,100,0", "エラー: 定義されていないスプライト２256を使おうとしました。"},
      {"csp2 300", "エラー: 定義されていないスプライト２300を使おうとしました。"},
      {"msp2 4,1,1,0,0,0", "エラー: 定義されていないスプライト２4を使おうとしました。"},  // free slot
      {"amsp2 4,1,1,0,0,0", "エラー: 定義されていないスプライト２4を使おうとしました。"},
      {"getspsize 1,$1,%2", "構文エラー: getspsizeの第ニ引数は数字変数です。"},
      {"getspsize 1,%1,2", "構文エラー: getspsizeの第三引数は数字変数です。"},
      {"getspsize 1,%1,%2,$3", "構文エラー: getspsizeの第四引数は数字変数です。"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLines(c.line).error, c.error) << c.line;
  // Other commands on free slots do nothing.
  EXPECT_EQ(RunLines("vsp 12,1\ncsp 12\nvsp2 12,1\ncsp2 12\nspreload 12\nsp_rgb_gradation 12,0,0,0,0,0,0,0,0,0,0")
                .error,
            "");
}

TEST(SpriteCommands, QueriesAndCells) {
  // Mode a keeps a mask beside the colours, so 800 / 4 cells / 2 halves gives a width of 100. Mode
  // c has no mask half, and 30 / 3 gives 10. getspmode reports whether the sprite is shown: 1
  // after lsp, 0 after lsph.
  GameRun run = RunLines("lsp 5,\":a/4;>800,10,#ff0000\",0,0\ngetspsize 5,%1,%2,%3\ngetspmode %4,5\n"
                         "lsph 6,\":c/3;>30,10,#ff0000#00ff00#0000ff\",0,0\ngetspmode %5,6\ncell 6,10\n"
                         "getspsize 6,%6,%7");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.state->vars.num[1], 100);
  EXPECT_EQ(run.state->vars.num[2], 10);
  EXPECT_EQ(run.state->vars.num[3], 4);
  EXPECT_EQ(run.state->vars.num[4], 1);
  EXPECT_EQ(run.state->vars.num[5], 0);
  EXPECT_EQ(SpriteOf(run, 6).picture.cell, 2);  // held to the last cell
  EXPECT_EQ(run.state->vars.num[6], 10);
}

// Loading the specifier a slot already holds reuses its picture: the cell starts again at 0 and
// the alpha stays unless a new one is given.
TEST(SpriteCommands, LoadingTheSameSpecifierAgainKeepsTheAlphaAndResetsTheCell) {
  // The same text has to be used for both loads, since it is the matching specifier that lets the
  // slot keep its picture.
  const std::string tag = "\":c/3;>30,10,#ff0000#00ff00#0000ff\"";
  GameRun run = RunLines("lsp 1," + tag + ",0,0,100\ncell 1,2\nlsp 1," + tag + ",5,6\n" +
                         "lsp 2," + tag + ",0,0,100\nlsp 2," + tag + ",0,0,40\nprint 1");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(SpriteOf(run, 1).picture.alpha, 100);
  EXPECT_EQ(SpriteOf(run, 1).picture.cell, 0);
  EXPECT_EQ(SpriteOf(run, 1).x, 5);
  EXPECT_EQ(SpriteOf(run, 2).picture.alpha, 40);
}

TEST(SpriteCommands, SecondFamilyLoadsMovesAndKeepsAnglesInRange) {
  struct Case {
    const char* move;
    int32_t angle;
  };
  // After a move a single turn of 360 is added or taken off: 30 + 350 = 380 becomes 20, and 30 -
  // 60 = -30 becomes 330. Only one turn is removed, so 800 ends at 440, not at 80.
  const Case cases[] = {{"amsp2 0,1,2,100,100,370", 10}, {"amsp2 0,1,2,100,100,-30", 330},
                        {"amsp2 0,1,2,100,100,800", 440}, {"msp2 0,0,0,0,0,350", 20},
                        {"msp2 0,0,0,0,0,-60", 330}};
  for (const Case& c : cases) {
    GameRun run = RunLines(std::string("lsp2add 0,\":c;>10,10,#ff0000\",50,60,100,100,30\n") + c.move);
    ASSERT_EQ(run.error, "") << c.move;
    EXPECT_EQ(Sprite2Of(run, 0).angle, c.angle) << c.move;
  }
  // The numbers after the position are the two scales in percent, the angle and the alpha. msp2
  // adds to each: 150 + 10 = 160 and 120 - 20 = 100.
  GameRun run = RunLines("lsp2sub 1,\":c;>10,10,#ff0000\",50,60,150,120,45,300\n"
                         "lsph2 2,\":c;>10,10,#ff0000\",5,6,100,100,0\nmsp2 1,5,-5,10,-20,0,-100");
  ASSERT_EQ(run.error, "");
  const Sprite2& sp = Sprite2Of(run, 1);
  EXPECT_EQ(sp.blend, 2);
  EXPECT_EQ(sp.x, 55);
  EXPECT_EQ(sp.y, 55);
  EXPECT_EQ(sp.scale_x, 160);
  EXPECT_EQ(sp.scale_y, 100);
  EXPECT_EQ(sp.picture.alpha, 155);  // loaded at 300, held at 255, then -100
  EXPECT_EQ(Sprite2Of(run, 2).visible, 0);
  // A second family sprite loaded without an alpha holds 255 itself, not the -1 found in the first
  // family.
  EXPECT_EQ(Sprite2Of(run, 2).picture.alpha, 255);
}

TEST(SpriteCommands, ATurnedSpriteAtTwiceTheScaleDirtiesTwiceTheSquare) {
  // Nothing is displayed after the load, so the dirty area is still exactly what lsp2 marked.
  // EXPECT_EQ is used because the fatal ASSERT macros cannot be used in a function that returns a
  // value.
  auto side = [](int32_t scale) {
    GameRun run = RunLines("lsp2 0,\":c;>40,30,#ff0000\",300,200," + std::to_string(scale) + "," +
                           std::to_string(scale) + ",0");
    EXPECT_EQ(run.error, "");
    return RectWidth(run.state->scene.dirty.rect);
  };
  // The square is sized by the picture's diagonal, sqrt(40 * 40 + 30 * 30) = 50, so that it holds
  // the sprite at any angle. At scale 100 that is 50 + 3 = 53, and at scale 200 it is 100 + 3 =
  // 103.
  EXPECT_EQ(side(100), 53);
  EXPECT_EQ(side(200), 103);
}

TEST(SpriteCommands, SpreloadReadsTheFileAgain) {
  TempFolder game;
  game.Write("a.bmp", MakeBmpFile(4, 4, Solid(4, 4, Rgba{255, 0, 0})));
  InFolder inside(game.path);
  // One text serves both commands: lsp reads the first line and spreload the 1 on the second.
  const std::string text = "1,\"a.bmp\",0,0,200\n1";
  TinyScene t(40, 20, text);
  ASSERT_EQ(RunCommand(t.h, "lsp"), "");
  const Sprite& sp = t.s.sprites.first[1];
  EXPECT_EQ(GetPixel(sp.picture, 0, 0), kRed);
  game.Write("a.bmp", MakeBmpFile(4, 4, Solid(4, 4, Rgba{0, 0, 255})));
  // Puts the cursor on the last character, the sprite number for spreload. Changing the end of the
  // text means changing this offset.
  t.s.script.cursor = static_cast<int32_t>(text.size() - 1);
  ASSERT_EQ(RunCommand(t.h, "spreload"), "");
  // The specifier is unchanged, so an ordinary reload could have reused the red picture; blue
  // proves that the file was read again. sp still refers to the same slot.
  EXPECT_EQ(GetPixel(sp.picture, 0, 0), kBlue);
  EXPECT_EQ(sp.picture.alpha, 200);  // kept
  EXPECT_FALSE(t.s.scene.dirty.empty);
}

TEST(SpriteCommands, RgbGradationRecoloursAndRefusesPalettePictures) {
  TempFolder game;
  std::vector<uint8_t> indices(16, 0);
  game.Write("p.bmp", MakeBmp8File(4, 4, indices, {Rgba{1, 2, 3}}));
  // After the sprite number come the top colour, the bottom colour and the key colour, each as
  // red, green, blue, then the mask value. The key 3,2,1 is the picture's own #030201, so every
  // row is recoloured, from pure red in row 0 to pure blue in row 7.
  GameRun run = RunLinesIn(game, "lsp 1,\":c;>4,8,#030201\",0,0\nsp_rgb_gradation 1,200,0,0,0,0,200,3,2,1,0");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(GetPixel(SpriteOf(run, 1).picture, 0, 0), (Bgr{0, 0, 200}));
  EXPECT_EQ(GetPixel(SpriteOf(run, 1).picture, 0, 7), (Bgr{200, 0, 0}));
  EXPECT_FALSE(run.state->scene.dirty.empty);
  EXPECT_EQ(RunLinesIn(game, "lsp 1,\"p.bmp\",0,0\nsp_rgb_gradation 1,200,0,0,0,0,200,3,2,1,0").error,
            "エラー: sp_rgb_gradationは24ビットの画像にしか使えません。");
}

TEST(SpriteCommands, SpstrRunsButtonActions) {
  // C hides a sprite or a range, M moves one to a place, and P shows one, with an optional cell.
  // Letters may be in either case, and spaces or tabs separate the actions. P700 and C999 name
  // free slots and are passed over.
  GameRun run = RunLines("lsp 1,\":c;>4,4,#ff0000\",0,0\nlsp 2,\":c;>4,4,#ff0000\",0,0\n"
                         "lsph 5,\":c/3;>12,4,#ff0000#00ff00#0000ff\",0,0\nlsp 9,\":c;>4,4,#ff0000\",0,0\n"
                         "spstr \"c1-2 m 9,30,-40\tP5,2 P700 C999\"");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(SpriteOf(run, 1).visible, 0);
  EXPECT_EQ(SpriteOf(run, 2).visible, 0);
  EXPECT_EQ(SpriteOf(run, 9).x, 30);
  EXPECT_EQ(SpriteOf(run, 9).y, -40);
  EXPECT_EQ(SpriteOf(run, 5).visible, 1);
  EXPECT_EQ(SpriteOf(run, 5).picture.cell, 2);
  // The message repeats the whole string, including the valid C1 before the part that failed.
  EXPECT_EQ(RunLines("spstr \"C1 X2\"").error, "エラー: 拡張ボタン指定が間違っています：C1 X2");
  EXPECT_EQ(RunLines("spstr \"M1,2\"").error, "エラー: 拡張ボタン指定が間違っています：M1,2");
  EXPECT_EQ(RunLines("spstr \"S1,a\"").error, "エラー: 拡張ボタン指定が間違っています：S1,a");
}

// ":c/3,100,m" pictures animate on the animation tick: cell 0, then 1, 2 ... every 100 ms.
TEST(SpriteAnimation, TheTickMovesCellsOnAndShowsThem) {
  struct Case {
    int32_t loop_mode;
    std::vector<Bgr> colours;  // shown after each 101 ms
  };
  // Starting from red, loop mode 0 wraps to the first cell, mode 1 stays on the last, and mode 2
  // walks back down through the middle one.
  const Case cases[] = {{0, {kGreen, kBlue, kRed, kGreen}}, {1, {kGreen, kBlue, kBlue, kBlue}},
                        {2, {kGreen, kBlue, kGreen, kRed}}};
  for (const Case& c : cases) {
    TinyScene t(40, 20, "10,\":c/3,100," + std::to_string(c.loop_mode) + ";>30,10,#ff0000#00ff00#0000ff\",2,3");
    ASSERT_EQ(RunCommand(t.h, "lsp"), "");
    DisplayUpdate(t.s, EffectArgument{1, 0, ""});
    EXPECT_EQ(GetPixel(t.s.window_image.image, 2, 3), kRed);
    for (const Bgr want : c.colours) {
      // 101 ms is just past the 100 ms delay, so each pass moves exactly one cell on.
      SleepMs(t.s, 101);
      AnimateSprites(t.s);
      // The sprite covers columns 2 to 11 and rows 3 to 12, so this is its far corner. No display
      // update is called in the loop: the tick has to put the new cell on the window itself and
      // leave nothing dirty.
      EXPECT_EQ(GetPixel(t.s.window_image.image, 11, 12), want) << "loop mode " << c.loop_mode;
      EXPECT_TRUE(t.s.scene.dirty.empty);
    }
  }
}

TEST(SpriteAnimation, StandingPicturesAnimateAndHiddenSpritesDoNot) {
  TinyScene t(40, 20, "10,\":c/2,50,0;>20,10,#ff0000#00ff00\",0,0");
  ASSERT_EQ(RunCommand(t.h, "lsph"), "");
  Surface standing = SolidPicture(4, 4, kBlue);
  // This picture does not come from a loader, so its cell count, delay and start time are set by
  // hand. Starting at the current time makes the 51 ms below pass one 50 ms delay.
  standing.cells = 2;
  standing.cell_delay = 50;
  standing.animation_start = t.s.platform->NowMs();
  PutStanding(t.s, kStandingLeft, standing, 30, 10);
  SleepMs(t.s, 51);
  AnimateSprites(t.s);
  EXPECT_EQ(t.s.sprites.first[10].picture.cell, 0);
  EXPECT_EQ(t.s.scene.standing[kStandingLeft].picture.cell, 1);
}

// spwait waits for the animation to come round, then for one more cell delay; the picture is
// shown cell by cell meanwhile.
TEST(SpriteAnimation, SpwaitWaitsForTheAnimationToComeRound) {
  struct Case {
    const char* tag;
    int64_t low, high;  // ms the wait takes
    int32_t cell_after;
    bool start_reset;   // the animation start is set to 0 afterwards
    int32_t delay_after = 100;
  };
  // The waits are counts of 100 ms delays. Mode 0 takes two steps plus the last hold, 300 ms; mode
  // 2 takes four steps plus one delay, 500 ms. The upper limits leave a few ms of slack.
  const Case cases[] = {
      {":c/3,100,0", 300, 312, 2, true},    // 0 -> 1 -> 2, then the last cell held 100 ms
      {":c/3,100,1", 300, 312, 2, false},   // stops on the last cell, then one delay
      {":c/3,100,2", 500, 516, 0, true},    // 0 -> 1 -> 2 -> 1 -> 0, then 100 ms
      {":c/3,100,3", 0, 0, 0, false, kNoAnimationDelay},  // never animates: at once
      {":c/1,100,0", 0, 0, 0, false},       // one cell: at once
      // A delay of -1 asks for the delay table, and there is none: no animation, no wait.
      {":c/3,-1,0", 0, 0, 0, false, kPerCellDelays},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("10,\"") + c.tag + ";>30,10,#ff0000#00ff00#0000ff\",2,3\n10";
    TinyScene t(40, 20, text);
    ASSERT_EQ(RunCommand(t.h, "lsp"), "");
    // Moves the cursor to the closing 10, which spwait reads as its sprite number. The offset 2 is
    // the length of that number.
    t.s.script.cursor = static_cast<int32_t>(text.size() - 2);
    const int64_t start = HeadlessElapsedMs(*t.s.platform);
    ASSERT_EQ(RunCommand(t.h, "spwait"), "") << c.tag;
    const int64_t took = HeadlessElapsedMs(*t.s.platform) - start;
    EXPECT_GE(took, c.low) << c.tag;
    EXPECT_LE(took, c.high) << c.tag;
    const Surface& p = t.s.sprites.first[10].picture;
    EXPECT_EQ(p.cell, c.cell_after) << c.tag;
    EXPECT_EQ(p.cell_delay, c.delay_after) << c.tag;  // restored
    if (c.start_reset) {
      EXPECT_EQ(p.animation_start, 0u) << c.tag;
    }
    // What the window shows is the cell the sprite is on.
    const Bgr colours[3] = {kRed, kGreen, kBlue};
    // A wait that returns at once draws nothing, and no display update has run since lsp, so the
    // window can only be checked when there was a real wait.
    if (c.low > 0) {
      EXPECT_EQ(GetPixel(t.s.window_image.image, 3, 4), colours[p.cell]) << c.tag;
    }
  }
  EXPECT_EQ(RunLines("spwait 1000").error, "エラー: 定義されていないスプライト1000を使おうとしました。");
  EXPECT_EQ(RunLines("spwait 5").error, "");  // a free slot: at once
}

}  // namespace

// After any change and a display update the window equals the whole frame composed afresh: each
// command dirtied every place its sprite was drawn and is drawn (moved, scaled, turned, hidden,
// freed, recelled or replaced).
TEST(SpriteCommands, EveryChangeIsShownWhereItWasAndWhereItIs) {
  TempFolder game;
  std::vector<Rgba> pixels;
  // Red changes with the column, green with the row and blue with the cell, so a picture drawn one
  // pixel off or from the wrong cell differs. The cast wraps red past 255: column 22 gives 264,
  // stored as 8.
  for (int32_t y = 0; y < 14; ++y)
    for (int32_t x = 0; x < 40; ++x)
      pixels.push_back(Rgba{static_cast<uint8_t>(12 * x), static_cast<uint8_t>(18 * y), static_cast<uint8_t>(x < 20 ? 60 : 220)});
  game.Write("p.bmp", MakeBmpFile(40, 14, pixels));  // two cells of 20 x 14
  struct Case {
    const char* name;
    const char* before;  // shown by a first display update
    const char* change;  // then these, then the second update
  };
  // The cases cover a sprite cut by the screen edge, one replaced by a smaller or larger picture,
  // and a scale driven negative, 100 - 250 = -150. A larger picture replaced by a smaller one
  // needs its old area dirtied as well, or its rim would stay on the window.
  const Case cases[] = {
      {"msp", "lsp 3,\":c/2;p.bmp\",50,40,160", "msp 3,7,-5,-40"},
      {"amsp off the screen", "lsp 3,\":c/2;p.bmp\",50,40", "amsp 3,-8,-6"},
      {"vsp", "lsp 3,\":c/2;p.bmp\",50,40\nlsp 4,\":c/2;p.bmp\",55,45", "vsp 4,0"},
      {"csp", "lsp 3,\":c/2;p.bmp\",50,40\nlsp 4,\":c/2;p.bmp\",55,45", "csp 3"},
      {"cell", "lsp 3,\":c/2;p.bmp\",50,40", "cell 3,1"},
      {"lsp over a larger one", "lsp 3,\":c;p.bmp\",50,40", "lsp 3,\":c/2;p.bmp\",60,44"},
      {"lsp of a larger one", "lsp 3,\":c/2;p.bmp\",50,40", "lsp 3,\":c;p.bmp\",48,38"},
      {"msp2 turns and grows", "lsp2 1,\":c/2;p.bmp\",100,80,150,150,45", "msp2 1,3,2,60,-20,30"},
      {"amsp2", "lsp2 1,\":c/2;p.bmp\",100,80,100,100,0", "amsp2 1,30,20,300,50,200"},
      {"msp2 mirrored", "lsp2 1,\":c/2;p.bmp\",100,80,100,100,10", "msp2 1,0,0,-250,0,0"},
      {"vsp2 and csp2", "lsp2add 1,\":c/2;p.bmp\",100,80,120,120,20\nlsp2sub 2,\":c/2;p.bmp\",110,90,100,100,70",
       "vsp2 1,0\ncsp2 2"},
      {"lsp2 again turned", "lsp2 1,\":c/2;p.bmp\",100,80,100,100,0", "lsp2 1,\":c/2;p.bmp\",100,80,200,200,45"},
      {"strsp moved", "strsp 5,\"文字\",20,20,4,1,16,16,0,0,0,1", "amsp 5,60,70"},
      {"strsp replaced", "strsp 5,\"文字の列\",20,20,4,1,16,16,0,0,0,1", "strsp 5,\"字\",24,22,1,1,12,12,0,0,0,0"},
  };
  for (const Case& c : cases) {
    // The first print puts the sprites on the window, so the change has old pixels to clear away.
    // The plain background is not black, which makes an area left uncomposed visible.
    GameRun run = RunLinesIn(game, std::string("bg \"#405060\",1\n") + c.before + "\nprint 1\n" + c.change + "\nprint 1");
    ASSERT_EQ(run.error, "") << c.name;
    EngineState& s = *run.state;
    // Has to hold before the comparison: with an area still pending, the window would rightly
    // differ from a full frame.
    ASSERT_TRUE(s.scene.dirty.empty) << c.name;
    ComposeFrame(s, nullptr);
    // ComposeFrame has just rebuilt the composition buffer, while the window still holds what the
    // dirty updates put there. -1 means that no byte differs.
    EXPECT_EQ(FirstDifference(s.window_image.image.dib.bits, s.scene.composition_buffer.dib.bits), -1) << c.name;
  }
}
