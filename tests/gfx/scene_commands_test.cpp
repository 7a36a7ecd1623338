// The scene commands run from scripts, checked on what the window shows at the end.
#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "script/command_runner.h"

namespace {

// Runs short command scripts through RunLines and compares the error text, the scene fields and
// single window pixels they leave behind. The first string holds the script's commands and the
// optional second one its define block, where settings such as humanz and stralias go. Commands
// change the scene and mark a dirty area: effect 1 brings the change to the window at once, while
// effect 0 leaves it for a later print or repaint. Pixel checks therefore depend on how a script
// ends. Script colours are written #rrggbb, but Bgr lists blue first.
Bgr WindowPixel(const GameRun& run, int32_t x, int32_t y) { return GetPixel(run.state->window_image.image, x, y); }

constexpr Bgr kRed{0, 0, 255};
constexpr Bgr kBlue{255, 0, 0};
constexpr Bgr kBlack{0, 0, 0};

// The slot is placed by its centre column and its bottom edge: 320 - 200 / 2 = 220 and 480 - 400 =
// 80. The picture fills columns 220 to 419 and rows 80 to 479, and the black pixels checked lie
// one step outside.
TEST(SceneCommands, LdPlacesTheCentrePictureOnTheBaseline) {
  GameRun run = RunLines("ld c,\":c;>200,400,#ff0000\",1");
  ASSERT_EQ(run.error, "");
  const StandingPicture& p = run.state->scene.standing[kStandingCentre];
  EXPECT_EQ(p.x, 220);
  EXPECT_EQ(p.y, 80);
  EXPECT_EQ(WindowPixel(run, 220, 80), kRed);
  EXPECT_EQ(WindowPixel(run, 419, 479), kRed);
  EXPECT_EQ(WindowPixel(run, 219, 80), kBlack);
  EXPECT_EQ(WindowPixel(run, 420, 479), kBlack);
  EXPECT_EQ(WindowPixel(run, 220, 79), kBlack);
}

// humanpos gives the centre columns and underline the row just below the pictures: 100 - 200 / 2 =
// 0 and 400 - 100 = 300 on the left, 300 - 20 / 2 = 290 and 400 - 10 = 390 on the right. A capital
// R names the same slot as r.
TEST(SceneCommands, HumanposAndUnderlineMoveTheSlots) {
  GameRun run = RunLines("humanpos 100,200,300\nunderline 400\nld l,\":c;>200,100,#ff0000\",1\n"
                         "ld R,\":c;>20,10,#0000ff\",1");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.state->scene.standing[kStandingLeft].x, 0);
  EXPECT_EQ(run.state->scene.standing[kStandingLeft].y, 300);
  EXPECT_EQ(run.state->scene.standing[kStandingRight].x, 290);
  EXPECT_EQ(run.state->scene.standing[kStandingRight].y, 390);
  EXPECT_EQ(WindowPixel(run, 0, 300), kRed);
  EXPECT_EQ(WindowPixel(run, 290, 399), kBlue);
}

// The margins are (640 - 320) / 2 = 160 and (480 - 240) / 2 = 120, so the last picture column is
// 479 and the last row 359.
TEST(SceneCommands, BgCentresASmallPictureOnBlack) {
  GameRun run = RunLines("bg \">320,240,#0000ff\",1");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(WindowPixel(run, 160, 120), kBlue);
  EXPECT_EQ(WindowPixel(run, 479, 359), kBlue);
  EXPECT_EQ(WindowPixel(run, 159, 120), kBlack);
  EXPECT_EQ(WindowPixel(run, 480, 359), kBlack);
  EXPECT_EQ(WindowPixel(run, 160, 360), kBlack);
  EXPECT_EQ(run.state->scene.background_name, ">320,240,#0000ff");
}

TEST(SceneCommands, BgColoursAndTheirNames) {
  struct Case {
    const char* argument;
    const char* name;
    Bgr colour;
  };
  // A bare colour word is kept as the name, while the same word in quotes is stored in its #rrggbb
  // form. A quoted colour code keeps its own spelling, capitals included.
  const std::vector<Case> cases = {
      {"#ff8000", "#ff8000", {0, 128, 255}},
      {"\"#00Ff00\"", "#00Ff00", {0, 255, 0}},
      {"white", "white", {255, 255, 255}},
      {"black", "black", {0, 0, 0}},
      {"\"black\"", "#000000", {0, 0, 0}},
      {"\"WHITE\"", "#FFFFFF", {255, 255, 255}},
  };
  for (const Case& c : cases) {
    GameRun run = RunLines(std::string("bg ") + c.argument + ",1");
    ASSERT_EQ(run.error, "") << c.argument;
    // The bottom right corner is read because a colour has to fill the whole window.
    EXPECT_EQ(WindowPixel(run, 639, 479), c.colour) << c.argument;
    EXPECT_EQ(run.state->scene.background_name, c.name) << c.argument;
  }
  // A string alias is read as the picture's name.
  GameRun alias = RunLines("bg pic,1", "stralias pic,\">640,480,#0000ff\"\n");
  ASSERT_EQ(alias.error, "");
  EXPECT_EQ(WindowPixel(alias, 10, 10), kBlue);
}

// Without humanpos the slots centre on columns 160, 320 and 480, so pictures 10 wide start at 155,
// 315 and 475, and row 479 is their last.
TEST(SceneCommands, BgAndClClearStandingPictures) {
  GameRun cl = RunLines("ld l,\":c;>10,10,#ff0000\",1\nld r,\":c;>10,10,#ff0000\",1\ncl l,1");
  ASSERT_EQ(cl.error, "");
  EXPECT_TRUE(cl.state->scene.standing[kStandingLeft].specifier.empty());
  EXPECT_FALSE(cl.state->scene.standing[kStandingRight].specifier.empty());
  EXPECT_EQ(WindowPixel(cl, 155, 479), kBlack);
  EXPECT_EQ(WindowPixel(cl, 475, 479), kRed);

  GameRun all = RunLines("ld l,\":c;>10,10,#ff0000\",1\nld c,\":c;>10,10,#ff0000\",1\ncl a,1");
  ASSERT_EQ(all.error, "");
  for (const StandingPicture& p : all.state->scene.standing) EXPECT_TRUE(p.specifier.empty());
  EXPECT_EQ(WindowPixel(all, 315, 479), kBlack);

  // bg frees the standing pictures as well as changing the background, so white shows where the
  // centre picture stood.
  GameRun bg = RunLines("ld c,\":c;>10,10,#ff0000\",1\nbg white,1");
  ASSERT_EQ(bg.error, "");
  EXPECT_TRUE(bg.state->scene.standing[kStandingCentre].specifier.empty());
  EXPECT_EQ(WindowPixel(bg, 315, 479), (Bgr{255, 255, 255}));
}

TEST(SceneCommands, EffectZeroDefersTheChangeToTheNextUpdate) {
  GameRun deferred = RunLines("ld c,\":c;>10,10,#ff0000\",0");
  ASSERT_EQ(deferred.error, "");
  EXPECT_EQ(WindowPixel(deferred, 315, 479), kBlack);
  EXPECT_FALSE(deferred.state->scene.dirty.empty);

  GameRun shown = RunLines("ld c,\":c;>10,10,#ff0000\",0\nprint 1");
  ASSERT_EQ(shown.error, "");
  EXPECT_EQ(WindowPixel(shown, 315, 479), kRed);
  EXPECT_TRUE(shown.state->scene.dirty.empty);
}

TEST(SceneCommands, ExplicitEffectFormAndUndefinedNumbers) {
  // A number followed by a duration describes the effect on the spot, so 10,500 needs no earlier
  // definition. The bare numbers 5 and 300 refer to effects nobody defined and are refused.
  GameRun kind = RunLines("bg white,10,500");
  ASSERT_EQ(kind.error, "");
  EXPECT_EQ(WindowPixel(kind, 0, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(RunLines("bg white,5").error, "エラー: 未定義のエフェクトを使いました");
  EXPECT_EQ(RunLines("bg white,300").error, "エラー: 未定義のエフェクトを使いました");
}

TEST(SceneCommands, TalDrawsAStandingPictureTranslucentlyFromTheNextUpdate) {
  const std::string scene = "bg \"#0000ff\",1\nld c,\":c;>10,10,#ff0000\",1\n";
  GameRun deferred = RunLines(scene + "tal c,128");
  ASSERT_EQ(deferred.error, "");
  EXPECT_EQ(WindowPixel(deferred, 315, 475), kRed);
  // The picture covers columns 315 to 324 and rows 470 to 479. The area runs to x + width + 1 =
  // 326, while 470 + 10 + 1 = 481 is cut to the last screen row, 479.
  EXPECT_EQ(deferred.state->scene.dirty.rect, (PixelRect{315, 470, 326, 479}));

  // T(255, 128) of the picture over T(255, 127) of the background.
  GameRun half = RunLines(scene + "tal c,128\nprint 1");
  ASSERT_EQ(half.error, "");
  EXPECT_EQ(WindowPixel(half, 315, 475), (Bgr{127, 0, 128}));
  EXPECT_EQ(WindowPixel(half, 300, 475), kBlue);

  GameRun held = RunLines(scene + "tal c,0\nprint 1\ntal C,300\nprint 1");
  ASSERT_EQ(held.error, "");
  // 300 is held to 255. Alpha 0 had not freed the slot, so the second tal still finds the picture
  // and makes it opaque again.
  EXPECT_EQ(held.state->scene.standing[kStandingCentre].picture.alpha, 255);
  EXPECT_EQ(WindowPixel(held, 315, 475), kRed);

  // An empty slot has nothing to change, and the next picture loaded there starts opaque.
  GameRun empty = RunLines("tal l,10\nld l,\":c;>10,10,#ff0000\",1");
  ASSERT_EQ(empty.error, "");
  // -1 is the alpha of a picture loaded without one; had the earlier tal been remembered, this
  // would be 10.
  EXPECT_EQ(empty.state->scene.standing[kStandingLeft].picture.alpha, -1);
  EXPECT_EQ(RunLines("tal a,10").error, "エラー: tal命令の位置指定はl、c、rのいずれかです。");
}

TEST(SceneCommands, HumanorderRedrawsTheWholeScreenInTheNewOrder) {
  // All three slots centre on column 5, so both pictures cover columns 0 to 9 and rows 470 to 479
  // exactly, and the drawing order alone decides the colour.
  GameRun run = RunLines("humanpos 5,5,5\nld l,\":c;>10,10,#ff0000\",1\nld c,\":c;>10,10,#0000ff\",1\n"
                         "humanorder \"LCR\",1");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(WindowPixel(run, 5, 475), kRed);  // L on top
  EXPECT_EQ(run.state->scene.humanorder, "LCR");
}

TEST(SceneCommands, FiltersTakeEffectAtTheNextUpdate) {
  GameRun run = RunLines("bg \"#785028\",1\nmonocro #ffffff\nprint 1");  // r 120, g 80, b 40: grey 80
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(WindowPixel(run, 600, 400), (Bgr{80, 80, 80}));
  GameRun nega = RunLines("bg \"#785028\",1\nnega 1\nprint 1");
  ASSERT_EQ(nega.error, "");
  // Each channel becomes 255 minus itself: 255 - 40 = 215, 255 - 80 = 175 and 255 - 120 = 135.
  EXPECT_EQ(WindowPixel(nega, 0, 0), (Bgr{215, 175, 135}));
  // The tint is set and removed again before anything is drawn, so the background keeps its own
  // colour.
  GameRun off = RunLines("monocro \"#ff0000\"\nmonocro off\nbg \"#785028\",1");
  ASSERT_EQ(off.error, "");
  EXPECT_EQ(WindowPixel(off, 0, 0), (Bgr{40, 80, 120}));
}

TEST(SceneCommands, SwitchesAndSettings) {
  GameRun run = RunLines("sphide 10,20\nallsphide\nallsp2hide", "humanz 10\nnoteraseman\nmode_tiro\nbgalia 1,2,3,4\n");
  ASSERT_EQ(run.error, "");
  const SceneState& scene = run.state->scene;
  EXPECT_EQ(scene.humanz, 10);
  EXPECT_EQ(scene.hidden_lo, 10);
  EXPECT_EQ(scene.hidden_hi, 20);
  EXPECT_TRUE(scene.all_sprites_hidden);
  EXPECT_TRUE(scene.second_family_hidden);
  EXPECT_TRUE(scene.noteraseman);
  EXPECT_TRUE(scene.tiro_mode);
  EXPECT_FALSE(scene.window_hidden_by_player);
  EXPECT_EQ(scene.alias.x, 1);
  EXPECT_EQ(scene.alias.height, 4);

  GameRun back = RunLines("sphide 10,20\nspresume\nallsphide\nallspresume\nallsp2hide\nallsp2resume");
  ASSERT_EQ(back.error, "");
  // With the low end above the high end the range holds no sprite number, which is how "nothing
  // hidden" is stored.
  EXPECT_EQ(back.state->scene.hidden_lo, 9999);
  EXPECT_EQ(back.state->scene.hidden_hi, -9999);
  EXPECT_FALSE(back.state->scene.all_sprites_hidden);
  EXPECT_FALSE(back.state->scene.second_family_hidden);
}

TEST(SceneCommands, Errors) {
  struct Case {
    const char* lines;
    const char* error;
  };
  // The only bare word monocro takes is off. The letter a stands for all slots in cl, but ld needs
  // one slot to load into and refuses it.
  const std::vector<Case> cases = {
      {"monocro blue", "構文エラー: monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。"},
      {"monocro \"red\"", "構文エラー: monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。"},
      {"ld x,\">1,1,#000000\",1", "エラー: ld命令の位置指定はl、c、rのいずれかです。"},
      {"ld a,\">1,1,#000000\",1", "エラー: ld命令の位置指定はl、c、rのいずれかです。"},
      {"cl q,1", "エラー: cl命令の位置指定はl、c、r、aのいずれかです。"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLines(c.lines).error, c.error) << c.lines;
  // humanz and getbgname belong to the define block.
  EXPECT_EQ(RunLines("", "humanz 1000\n").error, "エラー: humanz指定が範囲外です。");
  EXPECT_EQ(RunLines("", "humanz -1\n").error, "エラー: humanz指定が範囲外です。");
  EXPECT_EQ(RunLines("", "getbgname %1\n").error, "構文エラー: getbgnameの第一引数は文字列変数です。");
}

TEST(SceneCommands, GetbgnameReadsTheBackgroundName) {
  // getbgname reads its argument from the harness text, so $5 makes string variable 5 the target.
  ScriptHarness h("$5");
  h.s.scene.background_name = "*bgcpy";
  ASSERT_EQ(RunCommand(h, "getbgname"), "");
  EXPECT_EQ(h.s.vars.str[5], "*bgcpy");
}

TEST(SceneCommands, RepaintComposesTheWholeScreen) {
  // Effect 0 leaves the background waiting in the dirty area; repaint has to show it without a
  // print and leave that area empty.
  GameRun run = RunLines("bg \"#0000ff\",0\nrepaint");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(WindowPixel(run, 639, 0), kBlue);
  EXPECT_TRUE(run.state->scene.dirty.empty);
}

}  // namespace
