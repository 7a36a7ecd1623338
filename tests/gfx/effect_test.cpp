// PerformEffect on a small headless scene: the common steps around the routines (speed, skip and
// click cuts, the end state, the pause, kinds that keep the old frame), effect modules through
// the module loader, and the effect commands run from scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/message_pump.h"
#include "app/screenshots.h"
#include "gfx/effect.h"
#include "gfx/scene_test_support.h"
#include "platform/headless_backend.h"
#include "script/command_runner.h"
#include "support/png_reader.h"

namespace {

constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 32;

// A scene whose screen and window show `old` and whose composition holds random pixels.
struct EffectScene {
  TinyScene t;
  EngineState& s = t.s;
  Surface old_frame;
  explicit EffectScene(HeadlessOptions input = {}, int32_t width = kWidth, int32_t height = kHeight)
      : t(width, height) {
    s.platform = CreateHeadlessBackend(std::move(input));
    std::mt19937 rng(21);
    FillRandom(s.scene.screen_buffer, rng);
    FillRandom(s.scene.composition_buffer, rng);
    s.window_image.image = s.scene.screen_buffer;
    old_frame = s.scene.screen_buffer;
  }
  uint32_t Now() { return s.platform->NowMs(); }
  // Runs the effect; returns the virtual ms it took, or -1 when it raised a fatal error.
  int64_t Run(int32_t kind, int32_t duration, const PixelRect* rect = nullptr, const std::string& image = "") {
    const uint32_t start = Now();
    const std::string error = t.h.Catch([&](EngineState& st) { PerformEffect(st, {kind, duration, image}, rect); });
    last_error = error;
    return error.empty() ? static_cast<int64_t>(Now() - start) : -1;
  }
  bool ShowsNewFrame(const PixelRect& rect) const {
    for (int32_t y = 0; y < s.screen.height; ++y)
      for (int32_t x = 0; x < s.screen.width; ++x) {
        const bool inside = x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2;
        const Bgr want = inside ? GetPixel(s.scene.composition_buffer, x, y) : GetPixel(old_frame, x, y);
        if (!(GetPixel(s.window_image.image, x, y) == want) || !(GetPixel(s.scene.screen_buffer, x, y) == want))
          return false;
      }
    return true;
  }
  std::string last_error;
};

HeadlessOptions Inputs(const std::string& text) {
  HeadlessOptions options;
  std::string error;
  EXPECT_TRUE(ParseScriptedInput(text, options.inputs, error)) << error;
  return options;
}

TEST(PerformEffect, EveryKindEndsWithTheComposedFrameInItsRectangle) {
  const PixelRect rect{5, 3, 40, 27};
  for (int32_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}) {
    EffectScene e;
    SetPixel(e.s.scene.screen_buffer, 0, 0, Bgr{1, 2, 3});  // outside the rectangle: stays
    e.old_frame = e.s.scene.screen_buffer;
    e.s.window_image.image = e.old_frame;
    const int64_t took = e.Run(kind, 300, &rect, ":c;>4,4,#808080");
    ASSERT_GE(took, 0) << kind << " " << e.last_error;
    EXPECT_TRUE(e.ShowsNewFrame(rect)) << "kind " << kind;
    EXPECT_TRUE(e.s.scene.dirty.empty) << kind;
    // Animated kinds take about their duration, then the 30 ms pause; kind 1 takes no time.
    if (kind == 1) {
      EXPECT_EQ(took, 0);
    } else {
      EXPECT_GE(took, 30) << kind;
    }
  }
}

// On a 640 x 480 screen every kind of 480 ms lasts what its steps add up to, then the 30 ms
// pause: the blinds, the fades, the wipes, the scrolls (80 steps of 6 ms) and the hold 480 ms;
// the sweeps 49 steps of 10 ms or 43 of 480 * 480 / 20160 ms; the mosaics 6 frames of 48 ms.
TEST(PerformEffect, EveryKindLastsItsStepsOnTheVirtualClock) {
  TempFolder game;
  std::filesystem::copy_file(MORVANE_TEST_EFFECT_MODULE, game.path + "/wipe.so");
  InFolder inside(game.path);
  struct Case {
    int32_t kind;
    int64_t length;  // ms, the pause included
    bool whole_screen;  // the step count of sweeps and scrolls follows the area
  };
  const Case cases[] = {{1, 0, false},    {2, 510, false},  {3, 510, false},  {4, 510, false},  {5, 510, false},
                        {6, 520, true},   {7, 520, true},   {8, 521, true},   {9, 521, true},   {10, 510, false},
                        {11, 510, true},  {12, 510, true},  {13, 510, true},  {14, 510, true},  {15, 510, false},
                        {16, 318, false}, {17, 318, false}, {18, 510, false}, {90, 510, false}, {99, 510, false}};
  const PixelRect small{100, 100, 163, 147};
  for (const Case& c : cases) {
    EffectScene e({}, 640, 480);
    const std::string image = c.kind == 99 ? "wipe.dll/4" : ":c;>4,4,#808080";
    const int64_t took = e.Run(c.kind, 480, c.whole_screen ? nullptr : &small, image);
    ASSERT_GE(took, 0) << c.kind << " " << e.last_error;
    EXPECT_GE(took, c.length) << "kind " << c.kind;
    EXPECT_LE(took, c.length + 3) << "kind " << c.kind;
  }
}

TEST(PerformEffect, MosaicOutAndHoldKeepTheOldFrameAndLeaveTheScreenDirty) {
  for (int32_t kind : {16, 90}) {
    EffectScene e;
    const int64_t took = e.Run(kind, 200);
    ASSERT_GE(took, 0) << e.last_error;
    EXPECT_GE(took, 200 + 30) << kind;  // narrow screen: 5 mosaic frames of 2/10 of the duration
    ASSERT_FALSE(e.s.scene.dirty.empty);
    EXPECT_EQ(e.s.scene.dirty.rect, FullRect(kWidth, kHeight));
    if (kind == 90) {
      EXPECT_EQ(FirstDifference(e.s.window_image.image.dib.bits, e.old_frame.dib.bits), -1);
    } else {
      // The coarsest mosaic is one block over this whole small screen, the colour of the
      // bottom-left pixel.
      EXPECT_EQ(GetPixel(e.s.window_image.image, kWidth - 1, 0), GetPixel(e.old_frame, 0, kHeight - 1));
    }
    EXPECT_EQ(FirstDifference(e.s.window_image.image.dib.bits, e.s.scene.screen_buffer.dib.bits), -1);
  }
}

TEST(PerformEffect, DurationsFollowTheSpeedAndSkipSettings) {
  struct Case {
    const char* name;
    int32_t speed;
    bool skip_mode, skip_cut;
    int64_t low, high;  // virtual ms for a 1000 ms crossfade, pause included
  };
  const Case cases[] = {{"normal", 0, false, false, 1030, 1040},
                        {"halved", 1, false, false, 530, 540},
                        {"instant", 2, false, false, 0, 0},
                        {"skipping", 0, true, false, 155, 165},
                        {"skipping halved", 1, true, false, 92, 100},
                        {"skipping with effectcut", 0, true, true, 0, 0}};
  for (const Case& c : cases) {
    EffectScene e;
    e.s.effects.speed = c.speed;
    e.s.waits.skip_mode = c.skip_mode ? 1 : 0;
    e.s.effects.skip_cut = c.skip_cut;
    const int64_t took = e.Run(10, 1000);
    EXPECT_GE(took, c.low) << c.name;
    EXPECT_LE(took, c.high) << c.name;
    EXPECT_TRUE(e.ShowsNewFrame(FullRect(kWidth, kHeight))) << c.name;
  }
}

TEST(PerformEffect, HoldingCtrlMakesACrossfadeEightTimesFaster) {
  EffectScene e(Inputs("0 keydown CONTROL\n"));
  e.Run(1, 0);  // lets the key-down message arrive
  SleepThenPumpMessage(e.s);
  ASSERT_TRUE(e.s.platform->IsKeyDown(kVkControl));
  const int64_t took = e.Run(10, 1000);
  EXPECT_GE(took, 155);
  EXPECT_LE(took, 165);
}

TEST(PerformEffect, AClickCutsTheEffectShortOnlyWithTheClickCutOn) {
  for (int32_t click_cut : {1, 0}) {
    EffectScene e(Inputs("100 click\n"));
    e.s.waits.effect_skip = click_cut;
    const int64_t took = e.Run(10, 2000);
    EXPECT_TRUE(e.ShowsNewFrame(FullRect(kWidth, kHeight)));
    if (click_cut) {
      EXPECT_LE(took, 100 + kHeadlessMinimumPressMs + 30 + 5);  // the button is held a few ms
      EXPECT_EQ(e.s.input.click, 0);  // the click is used up
    } else {
      EXPECT_GE(took, 2030);
    }
  }
}

TEST(PerformEffect, AResetOrQuitEndsTheEffectAtOnceAndStaysRequested) {
  // A reset confirmed from the menu 300 ms into a 2-second crossfade.
  HeadlessOptions reset = Inputs("300 menu 40028\n");
  reset.answers = {kIdYes};
  EffectScene e(reset);
  const int64_t took = e.Run(10, 2000);
  EXPECT_GE(took, 300);
  EXPECT_LE(took, 305);  // no pause either
  EXPECT_EQ(e.s.run.restart_request, 1);
  EXPECT_TRUE(e.ShowsNewFrame(FullRect(kWidth, kHeight)));

  EffectScene quitting;
  quitting.s.run.quitting = 1;
  EXPECT_LE(quitting.Run(18, 1000, nullptr, ":c;>4,4,#808080"), 1);
  EXPECT_EQ(quitting.s.run.quitting, 1);
}

TEST(PerformEffect, NothingAndUndefinedAndUnknownKinds) {
  EffectScene e;
  AddDirty(e.s, 1, 1, 4, 4);
  EXPECT_EQ(e.Run(0, 500), 0);
  EXPECT_FALSE(e.s.scene.dirty.empty);  // kind 0 leaves everything as it was
  EXPECT_TRUE(e.ShowsNewFrame(PixelRect{0, 0, -1, -1}));

  EXPECT_EQ(e.Run(kUndefinedEffectKind, 0), -1);
  EXPECT_EQ(e.last_error, "エラー: 未定義のエフェクトを使いました");
  EXPECT_EQ(e.Run(50, 100), -1);
  EXPECT_EQ(e.last_error, "エラー: 不正なエフェクト番号です。EFFECT命令をチェックしてください。");
  EXPECT_EQ(e.Run(15, 100), -1);
  EXPECT_EQ(e.last_error, "エラー: エフェクトの三番目の画像指定がありません。");
  EXPECT_EQ(e.Run(18, 100), -1);
  EXPECT_EQ(e.last_error, "エラー: エフェクトの三番目の画像指定がありません。");
}

// Durations of 0 or below (given so, or after halving or dividing by 8) make the effect instant.
TEST(PerformEffect, DurationsThatComeToNothingAreInstant) {
  struct Case {
    int32_t kind, duration, speed;
    bool skipping;
  };
  for (const Case c : {Case{10, 0, 0, false}, Case{10, -500, 0, false}, Case{18, 1, 1, false},
                       Case{15, 7, 0, true}, Case{10, INT32_MIN, 0, false}, Case{2, -1, 0, false}}) {
    EffectScene e;
    e.s.effects.speed = c.speed;
    e.s.waits.skip_mode = c.skipping;
    EXPECT_EQ(e.Run(c.kind, c.duration, nullptr, ":c;>4,4,#808080"), 0) << c.kind << " " << c.duration;
    EXPECT_TRUE(e.ShowsNewFrame(FullRect(kWidth, kHeight)));
  }
}

TEST(PerformEffect, AMaskWithNoPixelsEndsTheWipe) {
  for (int32_t kind : {15, 18}) {
    EffectScene e;
    e.s.pictures.no_load_error = 1;
    const int64_t took = e.Run(kind, 1000, nullptr, "nosuchmask.bmp");
    ASSERT_GE(took, 0) << e.last_error;
    EXPECT_LE(took, 30);
    EXPECT_TRUE(e.ShowsNewFrame(FullRect(kWidth, kHeight)));
  }
}

TEST(PerformEffect, ScreenshotsPartWayThroughACrossfadeShowThatFrame) {
  EffectScene e;
  FillAll(e.s.scene.screen_buffer, Bgr{0, 0, 0});
  FillAll(e.s.scene.composition_buffer, Bgr{255, 255, 255});
  e.s.window_image.image = e.s.scene.screen_buffer;
  TempFolder out;
  e.s.options.screenshots_at.push_back({500, out.path + "/half.png"});
  StartScreenshotClock(e.s);
  ASSERT_GE(e.Run(10, 1000), 0);
  RgbImage shot;
  ASSERT_TRUE(ReadPngFile(out.path + "/half.png", shot));
  // Opacity at 500 ms is 1 + 500 * 254 / 1000 = 128 in the bytes of the last frame's parity, and
  // the previous frame's opacity in the others. Parity alternates byte by byte in the memory.
  const std::vector<uint8_t> p = shot.At(0, 0);
  const int32_t a = std::max(p[0], p[1]);
  const int32_t b = std::min(p[0], p[1]);
  EXPECT_GE(a, 127);
  EXPECT_LE(a, 129);
  EXPECT_EQ(a - b, 1);
  EXPECT_EQ(p[0], p[2]);  // bytes 0 and 2 of the first pixel share their parity
  EXPECT_EQ(shot.At(1, 0)[1], p[1] == a ? b : a);  // the second pixel starts on the other parity
}

// Kind 99 through the real module loader: the test module copied into the game folder.
TEST(PerformEffect, EffectModulesAreLoadedFromTheGameFolder) {
  TempFolder game;
  std::filesystem::copy_file(MORVANE_TEST_EFFECT_MODULE, game.path + "/wipe.so");
  InFolder inside(game.path);
  {
    EffectScene e;
    const PixelRect rect{8, 4, 39, 19};
    const int64_t took = e.Run(99, 400, &rect, "wipe.dll/r2");
    ASSERT_GE(took, 0) << e.last_error;
    EXPECT_GE(took, 430);
    EXPECT_TRUE(e.ShowsNewFrame(rect));
  }
  {
    EffectScene e;
    e.s.waits.skip_mode = 1;  // 7 / 8 ms: instant, without the module's frames or the pause
    EXPECT_EQ(e.Run(99, 7, nullptr, "wipe.dll/r2"), 0);
    EXPECT_TRUE(e.ShowsNewFrame(FullRect(kWidth, kHeight)));
  }
  {
    EffectScene e;
    e.s.effects.speed = 2;  // instant: the module is not even looked for
    EXPECT_EQ(e.Run(99, 400, nullptr, "missing.dll"), 0);
    EXPECT_TRUE(e.ShowsNewFrame(FullRect(kWidth, kHeight)));
  }
  EffectScene e;
  EXPECT_EQ(e.Run(99, 400, nullptr, "missing.dll/x"), -1);
  EXPECT_EQ(e.last_error, "エラー: エフェクトに指定したDLLが不正です");
  EXPECT_EQ(e.Run(99, 400, nullptr, ""), -1);
}

TEST(EffectCommands, EffectDefinesTableEntries) {
  GameRun run = RunLines("", "effect 2,10,500\neffect 3,1\neffect 4,15,300,\"mask.bmp\"\neffect 255,18,40,\"m\"");
  ASSERT_EQ(run.error, "");
  const auto& table = run.state->effects.table;
  EXPECT_EQ(table[2].kind, 10);
  EXPECT_EQ(table[2].duration, 500);
  EXPECT_EQ(table[3].kind, 1);
  EXPECT_EQ(table[3].duration, 0);  // kind 1 reads no duration
  EXPECT_EQ(table[4].image, "mask.bmp");
  EXPECT_EQ(table[255].image, "m");
  EXPECT_EQ(table[5].kind, kUndefinedEffectKind);

  for (const char* bad : {"effect 1,10,500", "effect 256,10,500", "effect -3,10,500"})
    EXPECT_EQ(RunLines("", bad).error, "パラメータエラー: effect命令の第一パラメータは2～255です。") << bad;
  EXPECT_EQ(RunLines("print 5").error, "エラー: 未定義のエフェクトを使いました");
  EXPECT_EQ(RunLines("print 300").error, "エラー: 未定義のエフェクトを使いました");
  EXPECT_EQ(RunLines("print -2").error, "エラー: 未定義のエフェクトを使いました");
}

TEST(EffectCommands, SettingsCommands) {
  GameRun run = RunLines("seteffectspeed 1\ngeteffectspeed %3\neffectskip 0", "effectcut\neffectblank 70");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.state->vars.num[3], 1);
  EXPECT_EQ(run.state->effects.speed, 1);
  EXPECT_EQ(run.state->waits.effect_skip, 0);
  EXPECT_TRUE(run.state->effects.skip_cut);
  EXPECT_EQ(run.state->effects.pause_ms, 70);
  EXPECT_EQ(RunLines("geteffectspeed $1").error, "構文エラー: geteffectspeedの第一引数は数字変数です。");
  GameRun fresh = RunLines("");
  EXPECT_EQ(fresh.state->waits.effect_skip, 1);  // on at start
  EXPECT_EQ(fresh.state->effects.pause_ms, 30);
}

// The text window comes and goes through the window effect: vertical blinds bring its tint in
// 16 columns apart, one column more every 1/16 of the duration (100 ms coming, 200 ms going, a
// little after 2100 ms when the first character is up); part-way screenshots show them.
TEST(EffectCommands, WindowEffectBringsTheTextWindowInAndTakesItAway) {
  TempFolder out;
  EngineOptions options;
  // The script starts 500 ms into the run; each part-way frame is taken in the middle of a step.
  options.screenshots_at = {{500 + 250, out.path + "/coming.png"}, {2150 + 500, out.path + "/going.png"}};
  options.screenshot_path = out.path + "/end.png";
  GameRun run = RunGame({{"0.txt", GameScript("setwindow 40,392,20,2,26,26,0,14,30,1,1,#555577,20,380,619,469\n",
                                              "bg \"#ffffff\",1\nwindoweffect 2,1600\nあ\nwindoweffect 2,3200\nlsp 1,\":c;>4,4,#ff0000\",0,0\n"
                                              "print 1\nwait 500\nend\n")}},
                        options);
  ASSERT_EQ(run.error, "") << run.error_text;
  RgbImage coming, going, end;
  ASSERT_TRUE(ReadPngFile(out.path + "/coming.png", coming));
  ASSERT_TRUE(ReadPngFile(out.path + "/going.png", going));
  ASSERT_TRUE(ReadPngFile(out.path + "/end.png", end));
  const std::vector<uint8_t> white{255, 255, 255}, tint{0x55, 0x55, 0x77};
  // Row 460 of the window holds no text; its columns 20 + 16 m + k.
  for (int32_t x = 20; x <= 619; ++x) {
    const int32_t k = (x - 20) % 16;
    ASSERT_EQ(coming.At(x, 460), k <= 2 ? tint : white) << "coming, column " << x;
    ASSERT_EQ(going.At(x, 460), k <= 2 ? white : tint) << "going, column " << x;
    ASSERT_EQ(end.At(x, 460), white) << "end, column " << x;
  }
  EXPECT_EQ(coming.At(10, 460), white);  // outside the window
}

TEST(EffectCommands, FlushoutEndsWhite) {
  GameRun run = RunLines("bg \"#204060\",1\nflushout 270");
  ASSERT_EQ(run.error, "");
  for (const Surface* white : {&run.state->window_image.image, &run.state->scene.screen_buffer,
                               &run.state->scene.composition_buffer, &run.state->scene.background})
    EXPECT_EQ(GetPixel(*white, 320, 240), (Bgr{255, 255, 255}));
  EXPECT_EQ(RunLines("yugami 27").error, "");
}

}  // namespace
