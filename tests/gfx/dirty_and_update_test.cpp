// The DirtyRect, the display update and the instant effect.
#include <gtest/gtest.h>

#include "gfx/display_update.h"
#include "gfx/present_pacing.h"
#include "gfx/scene_test_support.h"
#include "app/message_pump.h"
#include "gfx/window_image.h"
#include "platform/headless_backend.h"

namespace {

TEST(AddDirty, UnitesAndCutsToTheScreen) {
  TinyScene t(10, 8);
  // A reference, so it also sees the reset further down, which assigns a new value to the same
  // object.
  DirtyRect& d = t.s.scene.dirty;
  EXPECT_TRUE(d.empty);
  // A dirty pixel at (0, 0) is a real dirty pixel, not the empty state.
  AddDirty(t.s, 0, 0, 0, 0);
  ASSERT_FALSE(d.empty);
  EXPECT_EQ(d.rect, (PixelRect{0, 0, 0, 0}));
  AddDirty(t.s, 3, 2, 4, 5);
  EXPECT_EQ(d.rect, (PixelRect{0, 0, 4, 5}));
  // Cut to the 10 x 8 screen this is (0, 6) to (9, 7); united with (0, 0) to (4, 5) it gives the
  // whole screen.
  AddDirty(t.s, -5, 6, 20, 30);
  EXPECT_EQ(d.rect, (PixelRect{0, 0, 9, 7}));

  t.s.scene.dirty = DirtyRect{};
  // Clamping both corners would turn this into the pixel (0, 0), so an area off the screen has to
  // be dropped instead.
  AddDirty(t.s, -9, -9, -1, -1);  // wholly off the screen
  EXPECT_TRUE(d.empty);
  AddDirty(t.s, 5, 5, 4, 6);  // no pixel
  EXPECT_TRUE(d.empty);
  AddDirty(t.s, 8, 7, 12, 12);
  EXPECT_EQ(d.rect, (PixelRect{8, 7, 9, 7}));
}

// Follows one dirty pixel from the composition through the ScreenBuffer and the window image to
// the presented frame, while its neighbour stays black.
TEST(DisplayUpdate, ShowsTheDirtyAreaAndEmptiesIt) {
  TinyScene t(6, 4);
  FillAll(t.s.scene.background, {50, 60, 70});
  AddDirty(t.s, 0, 0, 0, 0);
  DisplayUpdate(t.s, EffectArgument{1, 0, ""});
  EXPECT_TRUE(t.s.scene.dirty.empty);
  EXPECT_EQ(GetPixel(t.s.scene.screen_buffer, 0, 0), (Bgr{50, 60, 70}));
  EXPECT_EQ(GetPixel(t.s.window_image.image, 0, 0), (Bgr{50, 60, 70}));
  EXPECT_EQ(GetPixel(t.s.window_image.image, 1, 0), Bgr{});  // not dirty, not composed
  EXPECT_EQ(GetPixel(t.s.scene.composition_buffer, 1, 0), Bgr{});
  // The first frame reaches the window at once.
  const HeadlessFrame* frame = HeadlessLastFrame(*t.s.platform);
  ASSERT_EQ(frame->present_count, 1);
  EXPECT_EQ(frame->PixelAt(0, 0)[2], 70);
}

// The dirty area must outlive the call, or a later update would not know what still has to be
// shown.
TEST(DisplayUpdate, EffectZeroLeavesEverythingAsItWas) {
  TinyScene t(6, 4);
  FillAll(t.s.scene.background, {50, 60, 70});
  AddDirty(t.s, 1, 1, 2, 2);
  DisplayUpdate(t.s, EffectArgument{0, 500, ""});
  EXPECT_FALSE(t.s.scene.dirty.empty);
  EXPECT_EQ(t.s.scene.dirty.rect, (PixelRect{1, 1, 2, 2}));
  EXPECT_EQ(GetPixel(t.s.scene.composition_buffer, 1, 1), Bgr{});
  EXPECT_EQ(GetPixel(t.s.window_image.image, 1, 1), Bgr{});
}

// The two kinds fail with different messages. Catch hands back the error text, so the test can go
// on after each one.
TEST(PerformEffect, UndefinedAndUnknownKindsAreFatal) {
  TinyScene t(4, 4);
  EXPECT_EQ(t.h.Catch([](EngineState& s) { PerformEffect(s, EffectArgument{-1, 0, ""}, nullptr); }),
            "エラー: 未定義のエフェクトを使いました");
  EXPECT_EQ(t.h.Catch([](EngineState& s) { PerformEffect(s, EffectArgument{19, 0, ""}, nullptr); }),
            "エラー: 不正なエフェクト番号です。EFFECT命令をチェックしてください。");
}

TEST(WindowImage, PresentsAreCoalescedToTheDisplayRate) {
  TinyScene t(4, 4);
  // Fetched once and read after every present: the same object is updated in place.
  const HeadlessFrame* frame = HeadlessLastFrame(*t.s.platform);
  ShowWindowArea(t.s, PixelRect{0, 0, 0, 0});
  EXPECT_EQ(frame->present_count, 1);
  SetPixel(t.s.window_image.image, 1, 1, {1, 2, 3});
  ShowWindowArea(t.s, PixelRect{1, 1, 1, 1});
  ShowWindowArea(t.s, PixelRect{2, 2, 2, 2});
  EXPECT_EQ(frame->present_count, 1);  // too soon: waits for the next refresh
  // Moves the platform's clock on by one refresh at 60 Hz, so the next call may present.
  t.s.platform->SleepMs(PresentIntervalMs(60));
  // Asks for (3, 3) only, yet the frame must also carry the change at (1, 1), which was still
  // waiting.
  ShowWindowArea(t.s, PixelRect{3, 3, 3, 3});
  EXPECT_EQ(frame->present_count, 2);
  EXPECT_EQ(frame->PixelAt(1, 1)[0], 1);
  EXPECT_TRUE(t.s.window_image.unshown.empty);
}

}  // namespace

namespace {

TEST(WindowImage, APaintSendsTheWholeImageAgainAndPumpsSendDueFrames) {
  TinyScene t(4, 4);
  const HeadlessFrame* frame = HeadlessLastFrame(*t.s.platform);
  ShowWindowArea(t.s, PixelRect{0, 0, 3, 3});
  ASSERT_EQ(frame->present_count, 1);
  SetPixel(t.s.window_image.image, 2, 2, {7, 7, 7});
  ShowWindowArea(t.s, PixelRect{2, 2, 2, 2});  // too soon: waits
  EXPECT_EQ(frame->present_count, 1);
  // An idle pump lets the clock run; once a refresh has passed, a pump sends the waiting frame.
  for (int i = 0; i < 40 && frame->present_count == 1; ++i) PumpMessage(t.s);
  EXPECT_EQ(frame->present_count, 2);
  EXPECT_EQ(frame->PixelAt(2, 2)[0], 7);
  // Nothing is waiting by now, so the third present can come only from the Paint message.
  PostEngineMessage(t.s, PlatformMessage{MessageKind::Paint});
  PumpMessage(t.s);
  EXPECT_EQ(frame->present_count, 3);
}

}  // namespace
