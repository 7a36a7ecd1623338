#pragma once
// A decoded sound: interleaved stereo 16-bit frames at the mixer's rate, decoded and converted
// once when the file is loaded.
#include <cstdint>
#include <memory>
#include <vector>

struct PcmSound {
  std::vector<int16_t> samples;  // left, right, left, right ...
  // One-shot plays of this sound last at least this many frames (silence after the samples):
  // short Ogg effects are heard as one-second sounds.
  int64_t minimum_one_shot_frames = 0;

  int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
  size_t Bytes() const { return samples.capacity() * sizeof(int16_t); }
};

using SharedPcm = std::shared_ptr<const PcmSound>;

// A source that renders its frames as they are needed (the MIDI synthesizer).
class SampleGenerator {
 public:
  virtual ~SampleGenerator() = default;
  // Writes up to `frames` stereo frames; fewer means the sound has ended (a looping generator
  // starts again by itself and always fills the request).
  virtual int32_t Render(int16_t* out, int32_t frames) = 0;
};
