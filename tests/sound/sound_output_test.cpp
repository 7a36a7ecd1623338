// The mixer's output as --audio-out writes it: placement on the virtual clock, mixing, loops,
// stops, levels and fades, compared sample by sample.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/engine_state.h"
#include "sound/mixer.h"
#include "sound/sound_output.h"
#include "sound/sound_test_support.h"

namespace {

// The virtual millisecond whose first frame is `frame` (-1 when no millisecond starts there).
int64_t MsStartingAt(int64_t frame) {
  const int64_t ms = (frame * 10 + 440) / 441;
  return FrameAtMs(ms) == frame ? ms : -1;
}

std::vector<int16_t> Frames(const std::vector<int16_t>& out, int64_t from, int64_t frames) {
  return {out.begin() + from * 2, out.begin() + (from + frames) * 2};
}

std::vector<int16_t> ScaledPattern(int32_t frames, int32_t seed, int32_t attenuation) {
  std::vector<int16_t> v;
  for (int32_t x : PatternSamples(frames, seed)) v.push_back(Scaled(x, attenuation));
  return v;
}

TEST(SoundOutput, DwavePlaysTheFileSampleForSample) {
  TempFolder f;
  f.Write("a.wav", PatternWav(4410, 1));
  SoundRun r = RunSoundLines(f, "dwave 1,\"a.wav\"\nwait 500\n");
  ASSERT_EQ(r.run.error, "");
  ASSERT_TRUE(r.header_ok);
  const int64_t first = FirstSoundingFrame(r.out);
  ASSERT_GE(first, 0);
  EXPECT_EQ(Frames(r.out, first, 4410), ScaledPattern(4410, 1, 0));
  EXPECT_EQ(LastSoundingFrame(r.out), first + 4409);
}

TEST(SoundOutput, SoundsStartAtTheFrameOfTheirVirtualMillisecond) {
  TempFolder f;
  f.Write("a.wav", PatternWav(441, 1));
  f.Write("b.wav", PatternWav(441, 2));
  SoundRun r = RunSoundLines(f, "resettimer\ndwave 1,\"a.wav\"\nwait 137\ngettimer %0\ndwave 2,\"b.wav\"\nwait 100\n");
  ASSERT_EQ(r.run.error, "");
  const int64_t a = FirstSoundingFrame(r.out);
  const int64_t ms = MsStartingAt(a);
  ASSERT_GE(ms, 0) << "a sound starts on a millisecond's first frame";
  const int64_t b = FirstSoundingFrame(r.out, a + 441);
  EXPECT_EQ(b, FrameAtMs(ms + r.run.state->vars.num[0]));
  // The whole run is in the file, from time 0 to the end.
  EXPECT_EQ(static_cast<int64_t>(r.out.size() / 2), r.run.state->sound.rendered_frames);
}

TEST(SoundOutput, OverlappingChannelsAddAndSaturate) {
  TempFolder f;
  f.Write("a.wav", MakeWav(44100, 2, 16, std::vector<int32_t>(200, 30000)));
  f.Write("b.wav", MakeWav(44100, 2, 16, std::vector<int32_t>(200, 5000)));
  f.Write("c.wav", MakeWav(44100, 2, 16, std::vector<int32_t>(200, -12000)));
  // All three start in the same millisecond: 30000 + 5000 saturates, then -12000 brings it back
  // only in the 32-bit sum, so the order of the voices cannot matter.
  SoundRun r = RunSoundLines(f, "dwave 5,\"a.wav\"\ndwave 3,\"b.wav\"\ndwave 150,\"c.wav\"\nwait 50\n");
  ASSERT_EQ(r.run.error, "");
  const int64_t first = FirstSoundingFrame(r.out);
  EXPECT_EQ(Frames(r.out, first, 100), std::vector<int16_t>(200, 23000));
  SoundRun loud = RunSoundLines(f, "dwave 5,\"a.wav\"\ndwave 3,\"b.wav\"\nwait 50\n");
  EXPECT_EQ(Frames(loud.out, FirstSoundingFrame(loud.out), 100), std::vector<int16_t>(200, 32767));
}

TEST(SoundOutput, LoopsRepeatWithoutGapAndStopEndsThem) {
  TempFolder f;
  f.Write("a.wav", PatternWav(1000, 3));
  SoundRun r = RunSoundLines(f, "dwaveloop 4,\"a.wav\"\nresettimer\nwait 200\ngettimer %0\ndwavestop 4\nwait 100\n");
  ASSERT_EQ(r.run.error, "");
  const int64_t first = FirstSoundingFrame(r.out);
  const std::vector<int16_t> once = ScaledPattern(1000, 3, 0);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Frames(r.out, first + 1000 * k, 1000), once) << "repeat " << k;
  // Silent from the millisecond of dwavestop on.
  const int64_t stop = FrameAtMs(MsStartingAt(first) + r.run.state->vars.num[0]);
  EXPECT_EQ(LastSoundingFrame(r.out), stop - 1);
}

TEST(SoundOutput, LevelsScaleEachChannelByTheGainTable) {
  TempFolder f;
  f.Write("a.wav", PatternWav(441, 4));
  struct Case {
    const char* lines;
    int32_t attenuation;
    const char* define = "";
  } cases[] = {
      {"sevol 50\ndwave 7,\"a.wav\"\n", 50},
      {"sevol 50\ndwave 0,\"a.wav\"\n", 0},             // channel 0 takes the voice level
      {"voicevol 20\ndwave 0,\"a.wav\"\n", 80},
      {"sevol 50\nchvol 7,90\ndwave 7,\"a.wav\"\n", 50},  // a start gives the effect level again
      {"dwaveload 7,\"a.wav\"\nchvol 7,90\ndwaveplay 7\n", 0},
      {"sevol 1\ndwave 7,\"a.wav\"\n", 99},
      {"sevol 50\ndwave 7,\"a.wav\"\nchvol 7,150\n", 50},  // refused: the old level stays
      {"dwave 198,\"a.wav\"\n", 60, "defsevol 40\n"},
      {"sevol 40\ndwave 198,\"a.wav\"\n", 0},           // sevol leaves 198 and 199 alone
  };
  for (const Case& c : cases) {
    SoundRun r = RunSoundLines(f, std::string(c.lines) + "wait 50\n", c.define);
    ASSERT_EQ(r.run.error, "") << c.lines;
    const int64_t first = FirstSoundingFrame(r.out);
    ASSERT_GE(first, 0) << c.lines;
    EXPECT_EQ(Frames(r.out, first, 441), ScaledPattern(441, 4, c.attenuation)) << c.lines;
  }
  // chvol on a playing channel changes it from that millisecond on.
  SoundRun r = RunSoundLines(f, "resettimer\ndwave 7,\"a.wav\"\nwait 5\ngettimer %0\nchvol 7,90\nwait 50\n");
  const int64_t first = FirstSoundingFrame(r.out);
  const int64_t change = FrameAtMs(MsStartingAt(first) + r.run.state->vars.num[0]) - first;
  const std::vector<int32_t> raw = PatternSamples(441, 4);
  for (int64_t i = 0; i < 441 * 2; ++i)
    ASSERT_EQ(r.out[static_cast<size_t>(first * 2 + i)], Scaled(raw[static_cast<size_t>(i)], i / 2 < change ? 0 : 10)) << i;
}

TEST(SoundOutput, FadesStartAtTheirFirstLevelAndEndSilent) {
  TempFolder f;
  f.Write("m.wav", MakeWav(44100, 2, 16, std::vector<int32_t>(44100 * 2 * 3, 20000)));
  SoundRun r = RunSoundLines(f, "bgmfadein 1000\nbgm \"m.wav\"\nwait 300\nbgmfadeout 500\nbgmstop\nwait 100\n");
  ASSERT_EQ(r.run.error, "");
  const int64_t first = FirstSoundingFrame(r.out);
  ASSERT_GE(first, 0);
  // No full-level blip at the start: the first sound is already at the fade's quietest step.
  EXPECT_LE(r.out[static_cast<size_t>(first * 2)], Scaled(20000, 95));
  // The level climbs (never falls) during the fade-in, and falls (never climbs) during the fade-out.
  const int64_t peak = std::max_element(r.out.begin(), r.out.end()) - r.out.begin();
  EXPECT_EQ(r.out[static_cast<size_t>(peak)], 20000);
  for (int64_t i = first * 2; i + 2 < peak; i += 2) ASSERT_LE(r.out[static_cast<size_t>(i)], r.out[static_cast<size_t>(i + 2)]);
  const int64_t last = LastSoundingFrame(r.out);
  for (int64_t i = peak; i + 2 <= last * 2; i += 2) ASSERT_GE(r.out[static_cast<size_t>(i)], r.out[static_cast<size_t>(i + 2)]);
  // The fade-in took its 1000 ms; the fade-out 500 ms (each within one step).
  const int64_t full = (peak - first * 2) / 2;
  EXPECT_NEAR(static_cast<double>(full), 44100.0, 44100 * 0.05);
  EXPECT_NEAR(static_cast<double>(last - peak / 2), 22050 + 300 * 44.1, 44100 * 0.05);
}

TEST(SoundOutput, MusicLoopsWithItsLoopPointClampedIntoTheSound) {
  TempFolder f;
  f.Write("m.wav", PatternWav(2000, 5));
  SoundRun r = RunSoundLines(f, "bgm \"(0.01)m.wav\"\nwait 200\n");
  ASSERT_EQ(r.run.error, "");
  const int64_t first = FirstSoundingFrame(r.out);
  const std::vector<int16_t> whole = ScaledPattern(2000, 5, 0);
  EXPECT_EQ(Frames(r.out, first, 2000), whole);
  // Each repeat resumes at 0.01 s = frame 441.
  const std::vector<int16_t> tail(whole.begin() + 441 * 2, whole.end());
  EXPECT_EQ(Frames(r.out, first + 2000, 1559), tail);
  EXPECT_EQ(Frames(r.out, first + 3559, 1559), tail);
  // A loop point past the end loops the last frame.
  SoundRun past = RunSoundLines(f, "bgm \"(99)m.wav\"\nwait 100\n");
  const int64_t p = FirstSoundingFrame(past.out);
  const std::vector<int16_t> last_frame(whole.end() - 2, whole.end());
  std::vector<int16_t> repeated;
  for (int k = 0; k < 3; ++k) repeated.insert(repeated.end(), last_frame.begin(), last_frame.end());
  EXPECT_EQ(Frames(past.out, p + 2000, 3), repeated);
}

}  // namespace
