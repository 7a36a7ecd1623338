// The composer: the layer order and its switches, the filters, the background-skip rule, the
// background alias and clipping to the area.
#include <gtest/gtest.h>

#include <functional>

#include "gfx/compose.h"
#include "gfx/scene_test_support.h"
#include "text/text_window_state.h"

namespace {

// Every colour here is different, so reading one pixel after composing tells which layer ended on
// top. All but kBg differ in blue alone, which comes first in Bgr. A new layer needs a value not
// yet used, or a case with the wrong layer on top could still pass.
constexpr Bgr kBg{10, 10, 10};
constexpr Bgr kBack{1, 0, 0};       // sprite 700, behind the standing pictures
constexpr Bgr kLeft{2, 0, 0};
constexpr Bgr kCentre{3, 0, 0};
constexpr Bgr kRight{4, 0, 0};
constexpr Bgr kFront{5, 0, 0};      // sprite 10, in front
constexpr Bgr kTop{6, 0, 0};        // sprite 0
constexpr Bgr kSecond{7, 0, 0};     // second-family sprite 5
constexpr Bgr kSecondTop{8, 0, 0};  // second-family sprite 0
constexpr Bgr kText{9, 0, 0};       // the text window's picture

// The subtraction is done in int, so each channel is cast back to fit the braces. kSecond {7, 0,
// 0} gives {248, 255, 255}.
Bgr Inverted(Bgr p) {
  return {static_cast<uint8_t>(255 - p.b), static_cast<uint8_t>(255 - p.g), static_cast<uint8_t>(255 - p.r)};
}

// Every layer covers the whole 4 x 4 screen; the pixel (1, 1) shows the topmost one.
struct LayerCase {
  const char* name;
  // Runs on a fresh scene whose background is already kBg. The corners of the standing pictures
  // are changed only afterwards, so a setup may add them as plain one-colour pictures.
  std::function<void(EngineState&)> setup;
  Bgr expected;
};

void Back(EngineState& s) { PutSprite(s, 700, SolidPicture(4, 4, kBack)); }
void Left(EngineState& s) { PutStanding(s, kStandingLeft, SolidPicture(4, 4, kLeft, TransMode::LEFTUP)); }
void Centre(EngineState& s) { PutStanding(s, kStandingCentre, SolidPicture(4, 4, kCentre, TransMode::LEFTUP)); }
void Right(EngineState& s) { PutStanding(s, kStandingRight, SolidPicture(4, 4, kRight, TransMode::LEFTUP)); }
void Front(EngineState& s) { PutSprite(s, 10, SolidPicture(4, 4, kFront)); }
void Top(EngineState& s) { PutSprite(s, 0, SolidPicture(4, 4, kTop)); }
// The second family is placed by its centre: 2, 2 is the middle of the 4 x 4 screen, so this
// picture covers all of it.
void Second(EngineState& s) { PutSprite2(s, 5, SolidPicture(4, 4, kSecond), 2, 2); }
void SecondTop(EngineState& s) { PutSprite2(s, 0, SolidPicture(4, 4, kSecondTop), 2, 2); }
// A shown text window over the whole screen, drawn from a picture of its own.
void TextWin(EngineState& s) {
  // The reset comes first so that the fields set below are the ones ComposeFrame sees.
  ResetTextWindowForScreen(s);
  TextWindow& w = s.text.window;
  w.window_colour = -1;
  w.picture = SolidPicture(4, 4, kText);
  w.x1 = w.y1 = 0;
  // The corners are inclusive: 0 to 3 is four pixels each way, the whole screen.
  w.x2 = w.y2 = 3;
  w.window_shown = 1;
}

// Sprites with LEFTUP mode take the top-left pixel as transparent: a picture of one colour would
// vanish, so the standing pictures above get a different top-left pixel.
void KeyCorners(EngineState& s) {
  // Must run after the setup, since it edits pictures already in the scene; slots without a
  // picture are passed over. Only (0, 0) changes, so the rest no longer matches the transparent
  // colour and (1, 1) stays solid.
  for (StandingPicture& p : s.scene.standing)
    if (HasPicture(p.picture)) SetPixel(p.picture, 0, 0, {99, 99, 99});
}

// Each case adds some layers, sets at most a few switches and names the colour that must win. The
// layers overlap completely, so a wrong order or a switch that is ignored changes the pixel that
// is read.
TEST(ComposeFrame, LayerOrder) {
  // The cases rely on humanz starting at 499: sprite 499 is drawn in front of the standing
  // pictures, while 500 and kBack's 700 lie behind them. Lowering humanz to 9 therefore moves
  // sprite 10 behind as well. Within a family the lower number wins, so sprite 0 covers sprite 10.
  const std::vector<LayerCase> cases = {
      {"background alone", [](EngineState&) {}, kBg},
      {"back sprite over the background", Back, kBack},
      {"standing picture over a sprite above humanz",
       [](EngineState& s) { Back(s); Centre(s); }, kCentre},
      {"sprite at humanz over the standing pictures",
       [](EngineState& s) { Centre(s); PutSprite(s, 499, SolidPicture(4, 4, kFront)); }, kFront},
      {"sprite humanz + 1 behind them",
       [](EngineState& s) { Centre(s); PutSprite(s, 500, SolidPicture(4, 4, kFront)); }, kCentre},
      {"lower sprite numbers on top", [](EngineState& s) { Front(s); Top(s); }, kTop},
      {"a lower humanz moves sprites behind",
       [](EngineState& s) { s.scene.humanz = 9; Front(s); Centre(s); }, kCentre},
      {"no humanorder: right on top", [](EngineState& s) { Left(s); Centre(s); Right(s); }, kRight},
      {"humanorder RLC: R on top",
       [](EngineState& s) { s.scene.humanorder = "RLC"; Left(s); Centre(s); Right(s); }, kRight},
      {"humanorder lcr: L on top",
       [](EngineState& s) { s.scene.humanorder = "lcr"; Left(s); Centre(s); Right(s); }, kLeft},
      {"humanorder of two letters draws only those",
       [](EngineState& s) { s.scene.humanorder = "CL"; Right(s); }, kBg},
      {"second family over every first-family sprite", [](EngineState& s) { Top(s); Second(s); }, kSecond},
      {"second family: lower numbers on top", [](EngineState& s) { Second(s); SecondTop(s); }, kSecondTop},
      {"invisible sprite", [](EngineState& s) { Top(s); s.sprites.first[0].visible = 0; }, kBg},
      {"hidden range", [](EngineState& s) { Front(s); s.scene.hidden_lo = 10; s.scene.hidden_hi = 20; }, kBg},
      {"hidden range leaves others",
       [](EngineState& s) { Back(s); Front(s); s.scene.hidden_lo = 10; s.scene.hidden_hi = 20; }, kBack},
      {"all sprites hidden: sprites and standing pictures",
       [](EngineState& s) { Back(s); Centre(s); Top(s); s.scene.all_sprites_hidden = true; }, kBg},
      {"all sprites hidden with noteraseman keeps standing pictures",
       [](EngineState& s) { Back(s); Centre(s); Top(s); s.scene.all_sprites_hidden = true; s.scene.noteraseman = true; },
       kCentre},
      {"all sprites hidden leaves the second family",
       [](EngineState& s) { Top(s); Second(s); s.scene.all_sprites_hidden = true; }, kSecond},
      {"second family hidden", [](EngineState& s) { Top(s); Second(s); s.scene.second_family_hidden = true; }, kTop},
      {"mode_tiro: sprites 0 to 9 left out while the player hides the window",
       [](EngineState& s) { Back(s); Top(s); s.scene.tiro_mode = true; s.scene.window_hidden_by_player = true; }, kBack},
      {"mode_tiro: sprites 0 to 9 drawn while the window is not hidden by the player",
       [](EngineState& s) { Back(s); Top(s); s.scene.tiro_mode = true; }, kTop},
      {"window hidden by the player without mode_tiro keeps sprites 0 to 9",
       [](EngineState& s) { Back(s); Top(s); s.scene.window_hidden_by_player = true; }, kTop},
      {"layer plug-in slot draws no picture",
       [](EngineState& s) { Top(s); s.sprites.first[0].specifier = "*3"; }, kBg},
      {"nega inverts the second family", [](EngineState& s) { Second(s); s.scene.nega = 1; }, Inverted(kSecond)},
      {"windowback: front sprites above the filters",
       [](EngineState& s) { Top(s); s.scene.nega = 1; s.scene.windowback = true; }, kTop},
      {"windowback: second family above the filters",
       [](EngineState& s) { Centre(s); Second(s); s.scene.nega = 1; s.scene.windowback = true; }, kSecond},
      {"windowback: front sprites above the second family",
       [](EngineState& s) { Second(s); Top(s); s.scene.windowback = true; }, kTop},
      {"text window over every layer",
       [](EngineState& s) { Top(s); SecondTop(s); TextWin(s); }, kText},
      {"filters leave the text window alone", [](EngineState& s) { TextWin(s); s.scene.nega = 1; }, kText},
      {"a hidden text window is not drawn",
       [](EngineState& s) { Top(s); TextWin(s); s.text.window.window_shown = 0; }, kTop},
      {"text mode 0 draws no window", [](EngineState& s) { Top(s); TextWin(s); s.text.window.text_mode = 0; }, kTop},
      {"windowback: front sprites over the text window",
       [](EngineState& s) { TextWin(s); Top(s); s.scene.windowback = true; }, kTop},
      {"windowback: text window over the second family and the standing pictures",
       [](EngineState& s) { Centre(s); SecondTop(s); TextWin(s); s.scene.windowback = true; }, kText},
      {"windowback: filters leave the text window alone",
       [](EngineState& s) { TextWin(s); s.scene.nega = 1; s.scene.windowback = true; }, kText},
      {"windowback: standing pictures below the filters",
       [](EngineState& s) { Centre(s); s.scene.nega = 1; s.scene.windowback = true; }, Inverted(kCentre)},
  };
  for (const LayerCase& c : cases) {
    // A new scene for each case keeps switches such as nega or windowback from leaking into the
    // next one.
    TinyScene t(4, 4);
    FillAll(t.s.scene.background, kBg);
    c.setup(t.s);
    KeyCorners(t.s);
    // A null area means the whole screen.
    ComposeFrame(t.s, nullptr);
    // Not (0, 0): KeyCorners makes that pixel of the standing pictures transparent, so whatever
    // lies beneath would show there.
    EXPECT_EQ(GetPixel(t.composed(), 1, 1), c.expected) << c.name;
  }
}

TEST(ComposeFrame, FiltersInTheirOrder) {
  struct FilterCase {
    const char* name;
    int32_t nega;
    bool monocro;
    // The order here is red, green, blue, the reverse of Bgr. 0x804020 is red 128, green 64, blue
    // 32, so a grey of 70 is expected as {8, 17, 35}. The tinted values agree with a * b / 255
    // rounded down: 70 * 64 / 255 = 17.57 gives 17.
    uint32_t tint;  // 0xRRGGBB
    Bgr expected;
  };
  // The background pixel is blue 30, green 60, red 120: grey (30 + 60 + 120) / 3 = 70.
  const std::vector<FilterCase> cases = {
      {"nega 1 inverts", 1, false, 0, {225, 195, 135}},
      {"monocro white is plain grey", 0, true, 0xFFFFFF, {70, 70, 70}},
      {"monocro tints the grey", 0, true, 0x804020, {8, 17, 35}},  // T(70, 32), T(70, 64), T(70, 128)
      // Inverted first: grey (225 + 195 + 135) / 3 = 185, then tinted.
      {"nega 1 applies before the grey", 1, true, 0x804020, {23, 46, 92}},
      {"nega 2 inverts the tinted grey", 2, true, 0x804020, {247, 238, 220}},
      {"nega 2 alone inverts", 2, false, 0, {225, 195, 135}},
  };
  for (const FilterCase& c : cases) {
    // Both runs must give the same filtered pixel; the partial one also shows that the filters
    // stop at the edge of the area.
    for (bool whole : {true, false}) {
      TinyScene t(5, 3);
      FillAll(t.s.scene.background, {30, 60, 120});
      t.s.scene.nega = c.nega;
      t.s.scene.monocro = c.monocro;
      t.s.scene.monocro_red = static_cast<int32_t>(c.tint >> 16) & 255;
      t.s.scene.monocro_green = static_cast<int32_t>(c.tint >> 8) & 255;
      t.s.scene.monocro_blue = static_cast<int32_t>(c.tint) & 255;
      // A marker colour that no case expects, so an untouched pixel can be told from a composed
      // one.
      FillAll(t.composed(), {1, 2, 3});
      // Columns 1 to 3 of row 1. The checked pixel (2, 1) lies inside, and (0, 1) is the neighbour
      // just left of it.
      const PixelRect part{1, 1, 3, 1};
      ComposeFrame(t.s, whole ? nullptr : &part);
      EXPECT_EQ(GetPixel(t.composed(), 2, 1), c.expected) << c.name << (whole ? " (whole)" : " (part)");
      if (!whole) {
        EXPECT_EQ(GetPixel(t.composed(), 0, 1), (Bgr{1, 2, 3})) << c.name << ": outside the area";
      }
    }
  }
}

TEST(ComposeFrame, ComposesOnlyTheAreaCutToTheScreen) {
  TinyScene t(6, 4);
  FillAll(t.s.scene.background, kBg);
  PutSprite(t.s, 0, SolidPicture(6, 4, kTop));
  // Centred on (3, 2), the 6 x 6 picture spans rows -1 to 4 and so covers all four rows of the
  // screen. It hides sprite 0 wherever something is composed.
  PutSprite2(t.s, 1, SolidPicture(6, 6, kSecond), 3, 2);
  FillAll(t.composed(), {0, 0, 0});
  // Reaches far past the screen and must be cut to (4, 2) to (5, 3), which leaves four pixels.
  const PixelRect area{4, 2, 40, 40};
  ComposeFrame(t.s, &area);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x)
      EXPECT_EQ(GetPixel(t.composed(), x, y), (x >= 4 && y >= 2) ? kSecond : Bgr{}) << x << "," << y;
  // Starts beyond the last column, 5. Clamping its left edge to the screen instead of dropping the
  // area would paint column 5, which is why (5, 0) is checked.
  const PixelRect outside{7, 0, 9, 3};
  FillAll(t.composed(), {0, 0, 0});
  ComposeFrame(t.s, &outside);
  EXPECT_EQ(GetPixel(t.composed(), 5, 0), Bgr{});
}

// Starts from a sprite that does cover the background, then breaks one condition at a time. Each
// change is undone before the next, so every false result has a single cause.
TEST(ComposeFrame, BackgroundSkippedOnlyUnderAnOpaqueFullScreenLayer) {
  TinyScene t(4, 4);
  EXPECT_FALSE(BackgroundIsCovered(t.s));
  PutSprite(t.s, 3, SolidPicture(4, 4, kTop, TransMode::COPY, 255));
  EXPECT_TRUE(BackgroundIsCovered(t.s));
  t.s.sprites.first[3].picture.alpha = -1;  // never set: the copy is not left out
  EXPECT_FALSE(BackgroundIsCovered(t.s));
  t.s.sprites.first[3].picture.alpha = 255;
  t.s.sprites.first[3].x = 1;  // one column of the background shows
  EXPECT_FALSE(BackgroundIsCovered(t.s));
  t.s.sprites.first[3].x = 0;
  // A range of one number, which hides just sprite 3; a hidden sprite covers nothing.
  t.s.scene.hidden_lo = t.s.scene.hidden_hi = 3;
  EXPECT_FALSE(BackgroundIsCovered(t.s));
  // hidden_hi is still 3, so the range now holds no sprite and the next false result comes from
  // LEFTUP alone.
  t.s.scene.hidden_lo = 9999;
  t.s.sprites.first[3].picture.trans_mode = TransMode::LEFTUP;
  EXPECT_FALSE(BackgroundIsCovered(t.s));

  // A picture larger than the screen counts too: five columns from -1 reach column 3, the last
  // one. Sprite 3 is still LEFTUP, so only this picture can cover the background.
  PutStanding(t.s, kStandingLeft, SolidPicture(5, 5, kLeft, TransMode::COPY), -1, 0);
  EXPECT_TRUE(BackgroundIsCovered(t.s));
  // noteraseman is not set, so this hides the standing pictures as well as the sprites.
  t.s.scene.all_sprites_hidden = true;
  EXPECT_FALSE(BackgroundIsCovered(t.s));
}

// A standing picture in COPY mode drawn with an alpha lets the background show through, so the
// background must still be drawn beneath it.
TEST(ComposeFrame, TranslucentCopyStandingPictureKeepsTheBackground) {
  TinyScene t(4, 4);
  FillAll(t.s.scene.background, {200, 0, 0});
  PutStanding(t.s, kStandingCentre, SolidPicture(4, 4, {0, 0, 200}, TransMode::COPY, 128));
  FillAll(t.composed(), {0, 255, 0});  // stale content that must not show
  // With a true result the background would be left out and the picture blended over the stale
  // green, leaving 255 * 127 / 255 = 127 in the green channel instead of 0.
  EXPECT_FALSE(BackgroundIsCovered(t.s));
  ComposeFrame(t.s, nullptr);
  // T(200, 128) = 100 and T(200, 127) = 99 per channel.
  EXPECT_EQ(GetPixel(t.composed(), 2, 2), (Bgr{99, 0, 100}));
}

TEST(ComposeFrame, BackgroundAliasShowsTheBackgroundAtItsOffsetOnBlack) {
  TinyScene t(6, 4);
  // Left 2, top 1, width 3, height 2: the background belongs in columns 2 to 4 of rows 1 and 2.
  t.s.scene.alias = BackgroundAlias{2, 1, 3, 2};
  Surface bg = MakeSurface(3, 2);
  // The pixels get 1 to 3 and 11 to 13, all different and none of them black, so a shift by one
  // pixel or a swapped row is noticed.
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) SetPixel(bg, x, y, {static_cast<uint8_t>(10 * y + x + 1), 0, 0});
  t.s.scene.background = std::move(bg);
  // Stale content again: the part around the alias has to be painted black, not just left alone.
  FillAll(t.composed(), {7, 7, 7});
  ComposeFrame(t.s, nullptr);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 2;
      // Turns the screen position back into one in the background: (4, 2) is its pixel (2, 1),
      // with blue 10 + 2 + 1 = 13.
      const Bgr expected = inside ? Bgr{static_cast<uint8_t>(10 * (y - 1) + (x - 2) + 1), 0, 0} : Bgr{};
      EXPECT_EQ(GetPixel(t.composed(), x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
