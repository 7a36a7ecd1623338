/*
 * Brings decoded samples to the mixer's format, copying or doubling them when the rate already
 * fits and leaving other formats to the codec table.
 */
#include "sound/resample.h"

#include "platform/audio_device.h"
#include "sound/sound_codecs.h"

bool ConvertS16ToMixFormat(const int16_t* samples, int64_t frames, int32_t channels, int32_t rate,
                           std::vector<int16_t>& out) {
  if (frames < 0) return false;
  if (rate == kAudioRate && channels == kAudioChannels) {
    out.assign(samples, samples + frames * 2);
    return true;
  }
  if (rate == kAudioRate && channels == 1) {
    out.resize(static_cast<size_t>(frames) * 2);
    // Each mono sample goes to both sides: 5, 7 becomes 5, 5, 7, 7.
    for (int64_t i = 0; i < frames; ++i) out[static_cast<size_t>(i * 2)] = out[static_cast<size_t>(i * 2 + 1)] = samples[i];
    return true;
  }
  const SoundCodecTable* codecs = SoundCodecs();
  return codecs && codecs->convert_s16(samples, frames, channels, rate, out);
}
