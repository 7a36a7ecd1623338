/*
 * Sums the playing voices into one block of 16-bit stereo. MixFrames clears a 32-bit accumulator,
 * lets each playing voice add its scaled samples and advance its own position, then saturates the
 * sum into the output. Setting a sound leaves the voice stopped, so StartVoice has to follow, and
 * it does nothing on an empty voice. No function here takes a lock: callers that share a Mixer
 * between threads must hold theirs.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The curve stops at 99: 0 gives 32768, 40 (-10 dB) gives 10362, 99 is still audible at about
// 1900, and 100 drops to nothing.
std::array<int32_t, 101> BuildGainTable() {
  std::array<int32_t, 101> table{};
  for (int32_t a = 0; a < 100; ++a) {
    // -25 hundredths of a decibel per step of attenuation.
    table[static_cast<size_t>(a)] =
        static_cast<int32_t>(std::lround(std::pow(10.0, -0.25 * a / 20.0) * (1 << kGainShift)));
  }
  table[100] = 0;
  return table;
}

// acc += (src * gain) >> 15 over n samples; written plainly so that the compiler vectorises it.
void AccumulateScaled(int32_t* __restrict acc, const int16_t* __restrict src, size_t n, int32_t gain) {
  // A product is at most 2^30 in size, so a voice adds at most 32768 to a sample and the sum of
  // all 203 voices stays far inside 32 bits.
  for (size_t i = 0; i < n; ++i) acc[i] += (static_cast<int32_t>(src[i]) * gain) >> kGainShift;
}

void SaturateInto(int16_t* __restrict out, const int32_t* __restrict acc, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

void MixPcmVoice(MixVoice& v, int32_t* acc, int64_t frames, int32_t gain) {
  const PcmSound& pcm = *v.pcm;
  const int64_t length = pcm.Frames();
  int64_t done = 0;
  while (done < frames) {
    if (v.loop) {
      // With no frames to copy, n would be 0 and this loop would never finish.
      if (length == 0) return;
      // With length 10, loop_start 4 and position 8, a request for 7 frames takes 8-9, wraps,
      // takes 4-8 and leaves position at 9.
      if (v.position >= length) v.position = v.loop_start;
      const int64_t n = std::min(frames - done, length - v.position);
      if (gain != 0) AccumulateScaled(acc + done * 2, pcm.samples.data() + v.position * 2, static_cast<size_t>(n * 2), gain);
      v.position += n;
      done += n;
    } else {
      if (v.position >= v.end) {
        v.playing = false;
        v.ended = true;
        return;
      }
      // Samples, then the silence up to the end of a padded one-shot.
      const int64_t sounding = std::min(frames - done, v.end - v.position);
      // With length 1000, end 1500 and position 900, a request for 400 frames adds 100 and passes
      // over 300 silent ones; past the samples the clamp gives 0.
      const int64_t n = std::clamp<int64_t>(length - v.position, 0, sounding);
      if (n > 0 && gain != 0) AccumulateScaled(acc + done * 2, pcm.samples.data() + v.position * 2, static_cast<size_t>(n * 2), gain);
      v.position += sounding;
      done += sounding;
      if (v.position >= v.end) {
        v.playing = false;
        v.ended = true;
        return;
      }
    }
  }
}

void MixGeneratorVoice(MixVoice& v, int32_t* acc, int32_t frames, int32_t gain, std::vector<int16_t>& scratch) {
  scratch.resize(static_cast<size_t>(frames) * 2);
  // Rendered even at gain 0, so that a silenced generator still moves on in time.
  const int32_t n = v.generator->Render(scratch.data(), frames);
  if (gain != 0) AccumulateScaled(acc, scratch.data(), static_cast<size_t>(n) * 2, gain);
  if (n < frames) {
    v.playing = false;
    v.ended = true;
  }
}

}  // namespace

int32_t GainForAttenuation(int32_t attenuation) {
  static const std::array<int32_t, 101> table = BuildGainTable();
  return table[static_cast<size_t>(std::clamp(attenuation, 0, 100))];
}

void SetVoiceSound(Mixer& m, int32_t voice, SharedPcm pcm) {
  MixVoice& v = m.voices[voice];
  // The level belongs to the voice, not to its sound, so it outlives the reset.
  const int32_t attenuation = v.attenuation;
  v = MixVoice{};
  v.attenuation = attenuation;
  v.pcm = std::move(pcm);
}

void SetVoiceGenerator(Mixer& m, int32_t voice, std::shared_ptr<SampleGenerator> generator) {
  MixVoice& v = m.voices[voice];
  const int32_t attenuation = v.attenuation;
  v = MixVoice{};
  v.attenuation = attenuation;
  v.generator = std::move(generator);
}

void StartVoice(Mixer& m, int32_t voice, bool loop, int64_t loop_start_frame) {
  MixVoice& v = m.voices[voice];
  if (!v.pcm && !v.generator) return;
  // Only pcm is rewound by this; a generator goes on from its own state.
  v.position = 0;
  v.loop = loop;
  v.ended = false;
  v.playing = true;
  if (v.pcm) {
    const int64_t length = v.pcm->Frames();
    v.end = std::max(length, v.pcm->minimum_one_shot_frames);
    // Kept below length so that a repeat always has at least one frame to play.
    v.loop_start = std::clamp<int64_t>(loop_start_frame, 0, length > 0 ? length - 1 : 0);
  }
}

void StopVoice(Mixer& m, int32_t voice) { m.voices[voice].playing = false; }

void ClearVoice(Mixer& m, int32_t voice) {
  MixVoice& v = m.voices[voice];
  const int32_t attenuation = v.attenuation;
  v = MixVoice{};
  v.attenuation = attenuation;
}

bool VoiceHasSound(const Mixer& m, int32_t voice) {
  return m.voices[voice].pcm != nullptr || m.voices[voice].generator != nullptr;
}

void MixFrames(Mixer& m, int16_t* out, int32_t frames) {
  static thread_local std::vector<int16_t> scratch;
  m.accumulator.assign(static_cast<size_t>(frames) * 2, 0);
  int32_t* acc = m.accumulator.data();
  for (MixVoice& v : m.voices) {
    if (!v.playing) continue;
    const int32_t gain = GainForAttenuation(v.attenuation);
    if (v.pcm) MixPcmVoice(v, acc, frames, gain);
    else if (v.generator) MixGeneratorVoice(v, acc, frames, gain, scratch);
    else v.playing = false;
  }
  SaturateInto(out, acc, static_cast<size_t>(frames) * 2);
}
