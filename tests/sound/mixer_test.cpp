// The mixer on its own: the gain table, order-independent sums, loops and padded one-shots.
#include <gtest/gtest.h>

#include <algorithm>

#include "sound/mixer.h"

namespace {

// Samples are interleaved stereo, so six values make three frames. The minimum is the number of
// frames a one-shot lasts at least; 0 adds no padding.
SharedPcm Sound(std::vector<int16_t> samples, int64_t minimum = 0) {
  auto p = std::make_shared<PcmSound>();
  p->samples = std::move(samples);
  p->minimum_one_shot_frames = minimum;
  return p;
}

// Successive calls carry on from where the voices stood, which the padding test relies on.
std::vector<int16_t> Mix(Mixer& m, int32_t frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  MixFrames(m, out.data(), frames);
  return out;
}

TEST(Mixer, GainTableRunsFromUnityToSilence) {
  EXPECT_EQ(GainForAttenuation(0), 1 << kGainShift);
  EXPECT_EQ(GainForAttenuation(100), 0);
  EXPECT_EQ(GainForAttenuation(24), 16423);  // -6 dB: 0.501
  // A strict fall also means that only attenuation 100 is fully silent.
  for (int32_t a = 1; a <= 100; ++a) EXPECT_LT(GainForAttenuation(a), GainForAttenuation(a - 1)) << a;
}

TEST(Mixer, TheOrderOfTheVoicesNeverChangesASample) {
  const std::vector<int16_t> a = {30000, -30000, 20000, 100}, b = {10000, -10000, 20000, -100}, c = {-15000, 15000, -9000, 7};
  // The attenuations 0, 7 and 14 follow the sound and not the voice number, so the mixes differ
  // only in which voices carry the sounds.
  auto mix_in = [&](std::vector<int32_t> order) {
    Mixer m;
    const std::vector<int16_t>* sounds[] = {&a, &b, &c};
    for (size_t i = 0; i < order.size(); ++i) {
      SetVoiceSound(m, order[i], Sound(*sounds[i]));
      m.voices[order[i]].attenuation = static_cast<int32_t>(i) * 7;
      StartVoice(m, order[i], false);
    }
    return Mix(m, 2);
  };
  const std::vector<int16_t> first = mix_in({0, 1, 2});
  EXPECT_EQ(mix_in({2, 1, 0}), first);
  EXPECT_EQ(mix_in({150, 3, 201}), first);
  // The sum saturates only once, at the end: 30000 + 10000 * g7 - 15000 * g14 stays in range.
  const int32_t expected = 30000 + ((10000 * GainForAttenuation(7)) >> kGainShift) + ((-15000 * GainForAttenuation(14)) >> kGainShift);
  EXPECT_EQ(first[0], expected);
}

TEST(Mixer, LoopsWrapToTheirLoopStartAndOneShotsEnd) {
  Mixer m;
  SetVoiceSound(m, 1, Sound({1, 1, 2, 2, 3, 3}));
  // The loop start counts frames: after frames 1, 2, 3 playback returns to 2.
  StartVoice(m, 1, true, 1);
  EXPECT_EQ(Mix(m, 6), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 2, 2, 3, 3, 2, 2}));
  EXPECT_TRUE(m.voices[1].playing);
  SetVoiceSound(m, 2, Sound({5, 5}));
  StartVoice(m, 2, false);
  StopVoice(m, 1);
  EXPECT_EQ(Mix(m, 3), (std::vector<int16_t>{5, 5, 0, 0, 0, 0}));
  EXPECT_FALSE(m.voices[2].playing);
  EXPECT_TRUE(m.voices[2].ended);
}

TEST(Mixer, APaddedOneShotLastsItsMinimumButALoopDoesNot) {
  Mixer m;
  SetVoiceSound(m, 3, Sound({7, 7, 8, 8}, 5));
  StartVoice(m, 3, false);
  // Two frames of sound and a minimum of five: after four frames the voice is silent but still
  // playing, and the fifth ends it.
  EXPECT_EQ(Mix(m, 4), (std::vector<int16_t>{7, 7, 8, 8, 0, 0, 0, 0}));
  EXPECT_TRUE(m.voices[3].playing);
  Mix(m, 1);
  EXPECT_FALSE(m.voices[3].playing);
  StartVoice(m, 3, true);
  EXPECT_EQ(Mix(m, 4), (std::vector<int16_t>{7, 7, 8, 8, 7, 7, 8, 8}));
}

}  // namespace
