#pragma once
// Inside the sound codec module: libswresample converting decoded sound to the mixer's format
// (rate conversion, and mono or many channels to stereo).
#include <cstdint>
#include <memory>
#include <vector>

// Sample layouts the decoders hand over (interleaved unless planar).
enum class SampleLayout { S16, S16Planar, S32, S32Planar, Float, FloatPlanar, U8, U8Planar, Double, DoublePlanar };

class MixFormatConverter {
 public:
  MixFormatConverter();
  ~MixFormatConverter();
  MixFormatConverter(const MixFormatConverter&) = delete;
  MixFormatConverter& operator=(const MixFormatConverter&) = delete;

  // False when the converter cannot be set up for this input.
  bool Begin(SampleLayout layout, int32_t channels, int32_t rate);
  // Converts `frames` input frames (one pointer per plane, one pointer for interleaved input) and
  // appends the result to out.
  bool Feed(const uint8_t* const* planes, int32_t frames, std::vector<int16_t>& out);
  // Appends what the converter still holds.
  bool Finish(std::vector<int16_t>& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Interleaved 16-bit frames of any rate and channel count, converted whole.
bool ConvertAnyS16ToMixFormat(const int16_t* samples, int64_t frames, int32_t channels, int32_t rate,
                              std::vector<int16_t>& out);
