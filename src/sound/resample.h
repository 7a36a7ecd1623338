#pragma once
// Conversion of decoded sound to the mixer's format (stereo 16-bit at 44100 Hz). Stereo and mono
// at 44100 Hz are copied; other rates and channel counts go through the resampler of the sound
// codec module (sound/sound_codecs.h).
#include <cstdint>
#include <vector>

// Interleaved 16-bit frames with the given channel count and rate, converted whole. False when
// the conversion cannot be made (the codec module is missing, or the format is not convertible).
bool ConvertS16ToMixFormat(const int16_t* samples, int64_t frames, int32_t channels, int32_t rate,
                           std::vector<int16_t>& out);
