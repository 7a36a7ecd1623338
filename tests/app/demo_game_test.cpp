#include <gtest/gtest.h>

#include <filesystem>

#include <cstring>

#include "gfx/gfx_test_support.h"
#include "sound/sound_decode.h"
#include "support/engine_harness.h"
#include "support/png_reader.h"

namespace {

// A player who lets the title scene's effects run (a click would cut them short) and then
// clicks every half second until the end.
std::string DemoPlayer() {
  std::string input;
  for (int32_t i = 0; i < 40; ++i) input += std::to_string(4000 + 500 * i) + " click\n";
  return input;
}

// Runs a copy of the demo game played by that player: the runner locks the game folder, and
// the tests run at once.
GameRun RunDemo(EngineOptions options = {}) {
  TempFolder copy;
  std::filesystem::copy(std::string(MORVANE_SOURCE_DIR) + "/games/demo", copy.path,
                        std::filesystem::copy_options::recursive);
  TempFolder input;
  if (options.input_path.empty()) GiveInput(input, options, DemoPlayer());
  return RunGameFolder(copy.path, std::move(options));
}

TEST(DemoGame, RunsItsDefineBlockAndGameToEnd) {
  GameRun run = RunDemo();
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(run.state->screen.width, 800);
  EXPECT_EQ(run.state->vars.global_boundary, 1000);
  // The sum of the first ten Fibonacci numbers, doubled; the tenth number; a clamped value.
  EXPECT_NE(run.dump.find("%10=176\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("%15=34\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("%20=100\n%21=6\n"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("$1=ようこそ、34\n"), std::string::npos) << run.dump;
}

TEST(DemoGame, ShowsTheTitleSceneWithBothStandingPictures) {
  GameRun run = RunDemo();
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const Surface& window = run.state->window_image.image;
  ASSERT_EQ(window.dib.width, 800);
  EXPECT_EQ(GetPixel(window, 400, 118), (Bgr{214, 244, 250}));  // the moon
  EXPECT_EQ(GetPixel(window, 200, 300), (Bgr{244, 236, 230}));  // the left one's dress
  EXPECT_EQ(GetPixel(window, 600, 300), (Bgr{84, 96, 70}));     // the right one's coat
  // Around them the sky shows through the clear part of the pictures.
  EXPECT_EQ(GetPixel(window, 75, 90), GetPixel(run.state->scene.background, 75, 90));
  // Between them, the firefly: an animated sprite of four cells that runs back and forth.
  const Sprite& firefly = run.state->sprites.first[10];
  EXPECT_EQ(firefly.picture.cells, 4);
  EXPECT_EQ(firefly.picture.loop_mode, 2);
  EXPECT_EQ(VisibleCellWidth(firefly.picture), 32);
  const Bgr sky = GetPixel(run.state->scene.background, 367, 315);
  const Bgr glow = GetPixel(window, 367, 315);
  EXPECT_GT(glow.g, sky.g + 40);  // its bright core over the dark sky
}

// Frames part-way through the effects of the title scene (the run starts them at about 540 ms,
// 1570 ms and 2130 ms): the crossfade from black, and the soft wipe, which brings in the left
// of his coat before the right.
TEST(DemoGame, TitleEffectsRunFrameByFrame) {
  TempFolder shots;
  EngineOptions options;
  options.screenshots_at = {{1050, shots.path + "/fade.png"}, {2550, shots.path + "/wipe.png"}};
  GameRun run = RunDemo(options);
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  RgbImage fade, wipe;
  ASSERT_TRUE(ReadPngFile(shots.path + "/fade.png", fade));
  ASSERT_TRUE(ReadPngFile(shots.path + "/wipe.png", wipe));
  const Surface& window = run.state->window_image.image;
  const int32_t moon = fade.At(400, 118)[0];  // red, on its way from black to the moon's 250
  EXPECT_GT(moon, 40);
  EXPECT_LT(moon, GetPixel(window, 400, 118).r - 40);
  // His coat (green 96 once in, see above) over the sky, at y = 300, above the text window.
  const int32_t sky = GetPixel(run.state->scene.background, 560, 300).g;
  const int32_t left = wipe.At(560, 300)[1];
  const int32_t right = wipe.At(640, 300)[1];
  EXPECT_GT(left, right);
  EXPECT_GT(right, sky);
  EXPECT_LT(left, 96);
}

}  // namespace

namespace {

TEST(DemoGame, HisNameIsTypedInTheField) {
  // The field opens once the title menu is left (the first click); the player erases the name it
  // holds, types another and presses Enter.
  TempFolder input;
  EngineOptions options;
  GiveInput(input, options, "4100 key BACK\n4150 text 湊\n4200 key RETURN\n" + DemoPlayer());
  GameRun run = RunDemo(options);
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  EXPECT_EQ(Utf8Of(run.state->vars.str[10]), "湊");
  EXPECT_NE(Utf8Of(run.state->history.pages[0]).find("【湊】"), std::string::npos);
  // A player who only clicks keeps the name the field starts with.
  GameRun clicking = RunDemo();
  EXPECT_EQ(Utf8Of(clicking.state->vars.str[10]), "蓮");
  EXPECT_NE(Utf8Of(clicking.state->history.pages[0]).find("おはよう、蓮。"), std::string::npos);
}

TEST(DemoGame, ShowsPagesOfTextInItsWindow) {
  GameRun run = RunDemo();
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const EngineState& s = *run.state;
  // Two pages went to the history, ruby marks and all; the third is on the screen.
  ASSERT_EQ(s.history.page_count, 2);
  EXPECT_NE(Utf8Of(s.history.pages[0]).find("(朝霧/あさぎり)"), std::string::npos);
  EXPECT_NE(Utf8Of(s.history.current).find("待っていた。"), std::string::npos);
  ASSERT_TRUE(s.text.window.window_on);

  // Ink of the installed font in a cell of the grid (27 columns from x = 40; lines 40 apart
  // from y = 392, the characters 14 lower to leave room for ruby).
  auto inked = [&](int32_t column, int32_t line) {
    for (int32_t y = 392 + 40 * line + 14; y < 392 + 40 * line + 40; ++y)
      for (int32_t x = 40 + 26 * column; x < 40 + 26 * column + 26; ++x)
        if (s.text.layer.mask_row(y)[x]) return true;
    return false;
  };
  EXPECT_TRUE(inked(25, 0));
  EXPECT_FALSE(inked(26, 0));  // the last cell stays empty: "た" went on with its "。"
  EXPECT_TRUE(inked(0, 1));
  EXPECT_TRUE(inked(1, 1));
  EXPECT_FALSE(inked(2, 1));
  EXPECT_TRUE(inked(0, 2));
  EXPECT_FALSE(inked(0, 3));

  // What the window shows: a bare corner of the text window is the scene tinted #555577; the
  // characters are white.
  const Surface& shown = s.window_image.image;
  const Bgr under = GetPixel(s.scene.background, 770, 570);
  EXPECT_EQ(GetPixel(shown, 770, 570), (Bgr{static_cast<uint8_t>(under.b * 0x77 / 255),
                                            static_cast<uint8_t>(under.g * 0x55 / 255),
                                            static_cast<uint8_t>(under.r * 0x55 / 255)}));
  int32_t white = 0;
  for (int32_t y = 392 + 14; y < 392 + 40; ++y)
    for (int32_t x = 40; x < 40 + 27 * 26; ++x) white += GetPixel(shown, x, y) == Bgr{255, 255, 255};
  EXPECT_GT(white, 1000);
}

TEST(DemoGame, PlaysItsMusicTheChimeAndTheVoice) {
  EngineOptions options;
  TempFolder out;
  options.audio_out_path = out.path + "/demo.wav";
  GameRun run = RunDemo(options);
  ASSERT_EQ(run.exit_code, 0) << run.error_text;
  const std::string wav = HostFileContents(options.audio_out_path);
  ASSERT_GT(wav.size(), 44u);
  std::vector<int16_t> samples((wav.size() - 44) / 2);
  std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
  // The waltz plays from the title on: hardly a silent stretch of 100 ms from its start to the end.
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;
  ASSERT_LT(first, samples.size());
  const size_t window = 4410 * 2;
  size_t silent = 0, windows = 0;
  for (size_t at = first; at + window <= samples.size(); at += window, ++windows) {
    int32_t peak = 0;
    for (size_t i = at; i < at + window; ++i) peak = std::max<int32_t>(peak, std::abs(samples[i]));
    if (peak < 200) ++silent;
  }
  EXPECT_GT(windows, 50u);
  EXPECT_LT(silent * 10, windows);
}

TEST(DemoGame, ItsSoundFilesAreWhatTheScriptPlays) {
  const std::string demo = std::string(MORVANE_SOURCE_DIR) + "/games/demo/";
  PcmSound chime, voice;
  ASSERT_TRUE(DecodeWav(HostFileContents(demo + "chime.wav"), chime));
  EXPECT_NEAR(static_cast<double>(chime.Frames()), 0.8 * 44100, 100);
  ASSERT_TRUE(DecodeWav(HostFileContents(demo + "voice/aoi01.wav"), voice));
  EXPECT_GT(voice.Frames(), 44100 / 2);
  EXPECT_EQ(SniffSound(HostFileContents(demo + "bgm.mid")), SoundKind::Midi);
}

}  // namespace

namespace {

// The player of DemoPlayer with the pointer resting at (x, y) from before the title menu.
GameRun RunDemoWithPointerAt(int32_t x, int32_t y) {
  TempFolder input;
  EngineOptions options;
  GiveInput(input, options, "3500 move " + std::to_string(x) + " " + std::to_string(y) + "\n" + DemoPlayer());
  return RunDemo(std::move(options));
}

TEST(DemoGame, TitleMenuAndTheChoiceBranch) {
  // Beside the title buttons and on "空を見る" (the second choice button, at 300, 420): the story
  // starts, and the choice takes the sky's line.
  GameRun sky = RunDemoWithPointerAt(330, 430);
  ASSERT_EQ(sky.exit_code, 0) << sky.error_text;
  EXPECT_NE(sky.dump.find("%31=2\n"), std::string::npos) << sky.dump;
  bool sky_line = false;
  for (const std::string& page : sky.state->history.pages) sky_line |= Utf8Of(page).find("空も") != std::string::npos;
  EXPECT_TRUE(sky_line);
  // On "おわる" (at 490, 520): the demo ends at its title.
  GameRun ended = RunDemoWithPointerAt(500, 530);
  ASSERT_EQ(ended.exit_code, 0) << ended.error_text;
  EXPECT_NE(ended.dump.find("%30=2\n"), std::string::npos) << ended.dump;
  EXPECT_TRUE(ended.state->history.pages.empty());
  EXPECT_TRUE(ended.state->history.current.empty());
}

}  // namespace
