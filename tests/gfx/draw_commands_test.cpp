// The manual drawing commands: straight into the ScreenBuffer, shown only by draw; the copies
// between the window image, the ScreenBuffer and the background; blt from the button picture.
#include <gtest/gtest.h>

#include "gfx/scene_test_support.h"
#include "script/command_runner.h"
#include "text/text_window_state.h"

namespace {

Bgr Screen(TinyScene& t, int32_t x, int32_t y) { return GetPixel(t.s.scene.screen_buffer, x, y); }
Bgr Window(TinyScene& t, int32_t x, int32_t y) { return GetPixel(t.s.window_image.image, x, y); }

TEST(DrawCommands, DrawShowsWhatTheOthersDrew) {
  TinyScene t(8, 6, "10, 20, 300");
  ASSERT_EQ(RunCommand(t.h, "drawfill"), "");
  EXPECT_EQ(Screen(t, 7, 5), (Bgr{255, 20, 10}));  // red 10, green 20, blue held at 255
  EXPECT_EQ(Window(t, 7, 5), Bgr{});                // not shown yet
  ASSERT_EQ(RunCommand(t.h, "draw"), "");
  EXPECT_EQ(Window(t, 7, 5), (Bgr{255, 20, 10}));
  ASSERT_EQ(RunCommand(t.h, "drawclear"), "");
  EXPECT_EQ(Screen(t, 0, 0), Bgr{});
  EXPECT_EQ(Window(t, 0, 0), (Bgr{255, 20, 10}));

  FillAll(t.s.scene.background, {1, 2, 3});
  ASSERT_EQ(RunCommand(t.h, "drawbg"), "");
  EXPECT_EQ(Screen(t, 4, 4), (Bgr{1, 2, 3}));
}

TEST(DrawCommands, OfscpyAndBgcpyReadTheWindow) {
  TinyScene t(8, 6);
  FillAll(t.s.window_image.image, {9, 8, 7});
  ASSERT_EQ(RunCommand(t.h, "ofscopy"), "");
  EXPECT_EQ(Screen(t, 3, 3), (Bgr{9, 8, 7}));
  EXPECT_EQ(GetPixel(t.s.scene.background, 3, 3), Bgr{});

  FillAll(t.s.window_image.image, {4, 5, 6});
  t.s.scene.background_name = "old.bmp";
  ASSERT_EQ(RunCommand(t.h, "bgcpy"), "");
  EXPECT_EQ(Screen(t, 3, 3), (Bgr{4, 5, 6}));
  EXPECT_EQ(GetPixel(t.s.scene.background, 7, 5), (Bgr{4, 5, 6}));
  EXPECT_EQ(t.s.scene.background_name, "*bgcpy");
}

TEST(DrawCommands, DrawspSetsCellAndAlphaHeldToTheirRanges) {
  TinyScene t(8, 6, "3, 7, 999, 2, 1");
  Surface cells = MakeSurface(4, 2);  // two cells of 2 x 2: the second is white
  FillAll(cells, {0, 0, 0});
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 2; x < 4; ++x) SetPixel(cells, x, y, {255, 255, 255});
  cells.cells = 2;
  cells.trans_mode = TransMode::COPY;
  PutSprite(t.s, 3, std::move(cells));
  ASSERT_EQ(RunCommand(t.h, "drawsp"), "");
  EXPECT_EQ(t.s.sprites.first[3].picture.cell, 1);
  EXPECT_EQ(t.s.sprites.first[3].picture.alpha, 255);
  EXPECT_EQ(Screen(t, 2, 1), (Bgr{255, 255, 255}));
  EXPECT_EQ(Screen(t, 3, 2), (Bgr{255, 255, 255}));
  EXPECT_EQ(Screen(t, 4, 1), Bgr{});

  TinyScene bad(8, 6, "1000, 0, 0, 0, 0");
  EXPECT_EQ(RunCommand(bad.h, "drawsp"), "エラー: drawspのスプライト番号1000は範囲外です。");
}

TEST(DrawCommands, Drawsp2RestoresTheSpritesAlpha) {
  TinyScene t(8, 8, "0, 0, 128, 4, 4, 100, 100, 0");
  PutSprite(t.s, 0, SolidPicture(4, 4, {200, 200, 200}, TransMode::COPY, 40));
  ASSERT_EQ(RunCommand(t.h, "drawsp2"), "");
  EXPECT_EQ(t.s.sprites.first[0].picture.alpha, 40);
  EXPECT_EQ(Screen(t, 4, 4), (Bgr{100, 100, 100}));  // T(200, 128) over black
}

TEST(DrawCommands, BltStretchesTheButtonPictureIntoTheWindow) {
  TinyScene t(8, 6, "1, 1, 4, 2, 2, 0, 2, 1");
  Surface button = MakeSurface(4, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) SetPixel(button, x, y, {static_cast<uint8_t>(10 * y + x + 1), 0, 0});
  t.s.buttons.picture = std::move(button);
  ASSERT_EQ(RunCommand(t.h, "blt"), "");
  // Source columns 2, 3 of row 0 doubled across four columns and two rows.
  const uint8_t expected[4] = {3, 3, 4, 4};
  for (int32_t y = 1; y <= 2; ++y)
    for (int32_t x = 1; x <= 4; ++x) EXPECT_EQ(Window(t, x, y).b, expected[x - 1]) << x << "," << y;
  EXPECT_EQ(Window(t, 5, 1), Bgr{});
  EXPECT_EQ(Window(t, 1, 3), Bgr{});
  EXPECT_EQ(Screen(t, 1, 1), Bgr{});  // straight into the window only

  TinyScene same(8, 6, "0, 0, 2, 2, 1, 1");  // without the source size: w x h
  same.s.buttons.picture = SolidPicture(4, 4, {5, 5, 5});
  ASSERT_EQ(RunCommand(same.h, "blt"), "");
  EXPECT_EQ(Window(same, 1, 1), (Bgr{5, 5, 5}));
  EXPECT_EQ(Window(same, 2, 2), Bgr{});
}

TEST(DrawCommands, DrawtextDrawsTheTextWindowIntoTheScreenBuffer) {
  TinyScene t(8, 6);
  ResetTextWindowForCycle(t.s);
  ResetTextWindowForScreen(t.s);
  t.s.text.window.x1 = 2;  // the window: (2, 1) to (5, 4), tinted #999999
  t.s.text.window.y1 = 1;
  t.s.text.window.x2 = 5;
  t.s.text.window.y2 = 4;
  TextLayer& layer = t.s.text.layer;
  layer.mask_row(2)[3] = 255;  // one white character pixel
  std::fill_n(layer.colour.dib.row(2) + 9, 3, uint8_t{255});
  FillAll(t.s.scene.screen_buffer, {200, 200, 200});
  ASSERT_EQ(RunCommand(t.h, "drawtext"), "");
  EXPECT_EQ(Screen(t, 1, 1), (Bgr{200, 200, 200}));  // outside the window
  EXPECT_EQ(Screen(t, 2, 1), (Bgr{120, 120, 120}));  // T(200, 153)
  EXPECT_EQ(Screen(t, 3, 2), (Bgr{255, 255, 255}));  // the character
  EXPECT_EQ(Screen(t, 4, 2), (Bgr{0, 0, 0}));        // its shadow: T(120, 0)
  EXPECT_EQ(Window(t, 3, 2), Bgr{});                 // not shown until draw
}

}  // namespace
