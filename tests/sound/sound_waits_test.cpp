// Waits and system sounds that go through the sound channels: btntime2's time-out waits for the
// voice, and the choice, click and page sounds play on channel 10.
#include <gtest/gtest.h>

#include "sound/sound_test_support.h"

namespace {

const std::string kButton = "btndef \":c/3;>12,4,#ff0000#00ff00#0000ff\"\nbtn 1,10,10,20,20,0,0\n";

TEST(SoundWaits, Btntime2TimesOutOnlyOnceTheVoiceHasEnded) {
  TempFolder f;
  f.Write("voice/v.wav", PatternWav(44100, 1));  // one second
  SoundRun r = RunSoundLines(f, kButton + "btntime2 300\ndvv\nresettimer\nbtnwait %1\ngettimer %2\n");
  ASSERT_EQ(r.run.error, "");
  EXPECT_EQ(r.run.state->vars.num[1], -2);
  EXPECT_GE(r.run.state->vars.num[2], 1000);
  EXPECT_LT(r.run.state->vars.num[2], 1100);
  // btntime does not wait for it.
  SoundRun plain = RunSoundLines(f, kButton + "btntime 300\ndvv\nresettimer\nbtnwait %1\ngettimer %2\n");
  EXPECT_LT(plain.run.state->vars.num[2], 400);
}

TEST(SoundWaits, ChoiceAndClickSoundsPlayOnTheSystemChannel) {
  TempFolder f;
  f.Write("shown.wav", PatternWav(441, 1));
  f.Write("click.wav", PatternWav(441, 2));
  SoundRun choice = RunSoundLines(f, "textspeed 0\nselect \"a\",*a,\"b\",*b\n*a\n*b\n", "selectvoice \"shown.wav\",\"\",\"\"\n",
                                  "200 move 10 10\n300 click\n");
  ASSERT_EQ(choice.run.error, "");
  const int64_t first = FirstSoundingFrame(choice.out);
  ASSERT_GE(first, 0);
  EXPECT_EQ(choice.out[static_cast<size_t>(first * 2)], PatternSamples(1, 1)[0]);
  SoundRun click = RunSoundLines(f, "textspeed 0\nあ@\nwait 50\n", "clickvoice \"click.wav\",\"\"\n", "1500 click\n");
  ASSERT_EQ(click.run.error, "");
  const int64_t at = FirstSoundingFrame(click.out);
  ASSERT_GE(at, 0);
  EXPECT_EQ(click.out[static_cast<size_t>(at * 2)], PatternSamples(1, 2)[0]);
}

}  // namespace
