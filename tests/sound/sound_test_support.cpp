/*
 * Builds the WAV fixtures the sound tests play and reads back what the engine wrote for them.
 * MakeWav lays out the bytes and PatternWav fills them from PatternSamples, so a test can call
 * PatternSamples with the same seed to get the values it expects. RunSoundLines runs a script and
 * returns interleaved 16-bit samples for the search, scaling and checksum helpers. Positions
 * passed to those helpers are frames, two samples each.
 */
#include "sound/sound_test_support.h"

#include <cstring>

#include "sound/mixer.h"

namespace {

// Writes the lowest byte first and drops the bytes above the requested width, so a negative sample
// keeps its two's complement form: -200 in two bytes becomes 38 FF.
void Put(std::string& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string MakeWav(int32_t rate, int32_t channels, int32_t bits, const std::vector<int32_t>& samples, uint16_t tag) {
  std::string data;
  for (int32_t v : samples) {
    if (tag == 3) {
      float f = static_cast<float>(v) / 32768.0f;
      uint32_t u;
      std::memcpy(&u, &f, 4);
      Put(data, u, 4);
    } else {
      Put(data, static_cast<uint32_t>(v), bits / 8);
    }
  }
  std::string b = "RIFF";
  // 36 counts WAVE (4), the format chunk (24) and the data chunk's header (8).
  Put(b, static_cast<uint32_t>(36 + data.size()), 4);
  b += "WAVEfmt ";
  Put(b, 16, 4);
  Put(b, tag, 2);
  Put(b, static_cast<uint32_t>(channels), 2);
  Put(b, static_cast<uint32_t>(rate), 4);
  Put(b, static_cast<uint32_t>(rate * channels * bits / 8), 4);
  Put(b, static_cast<uint32_t>(channels * bits / 8), 2);
  Put(b, static_cast<uint32_t>(bits), 2);
  b += "data";
  Put(b, static_cast<uint32_t>(data.size()), 4);
  return b + data;
}

std::vector<int32_t> PatternSamples(int32_t frames, int32_t seed, int32_t amplitude) {
  std::vector<int32_t> s;
  // With seed 1 and amplitude 8000, frame 0 gets left 104729 % 16000 - 8000 = 729 and right 7 -
  // 8000 = -7993.
  for (int32_t i = 0; i < frames; ++i) {
    // Never 0, so that the first and last frames of a sound can be found in the output.
    int32_t left = ((i * 7919 + seed * 104729) % (2 * amplitude)) - amplitude;
    int32_t right = ((i * 6007 + seed * 7) % (2 * amplitude)) - amplitude;
    s.push_back(left == 0 ? 1 : left);
    s.push_back(right == 0 ? -1 : right);
  }
  return s;
}

std::string PatternWav(int32_t frames, int32_t seed, int32_t amplitude) {
  return MakeWav(44100, 2, 16, PatternSamples(frames, seed, amplitude));
}

SoundRun RunSoundLines(const TempFolder& folder, const std::string& lines, const std::string& define_lines,
                       const std::string& input) {
  SoundRun r;
  EngineOptions options;
  options.audio_out_path = folder.path + "/out.wav";
  if (!input.empty()) GiveInput(folder, options, input);
  r.run = RunLinesIn(folder, lines, define_lines, options);
  std::string bytes = HostFileContents(options.audio_out_path);
  if (bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0) {
    auto le = [&](size_t at, int n) {
      uint32_t v = 0;
      for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
      return v;
    };
    r.header_ok = bytes.compare(8, 8, "WAVEfmt ") == 0 && le(16, 4) == 16 && le(20, 2) == 1 && le(22, 2) == 2 &&
                  le(24, 4) == 44100 && le(28, 4) == 176400 && le(32, 2) == 4 && le(34, 2) == 16 &&
                  bytes.compare(36, 4, "data") == 0 && le(40, 4) == bytes.size() - 44 && le(4, 4) == bytes.size() - 8;
    // The samples are copied even when header_ok is false; out stays empty only for a file under
    // 44 bytes or without RIFF.
    r.out.resize((bytes.size() - 44) / 2);
    std::memcpy(r.out.data(), bytes.data() + 44, r.out.size() * 2);
  }
  return r;
}

int64_t FirstSoundingFrame(const std::vector<int16_t>& out, int64_t from) {
  for (size_t i = static_cast<size_t>(from) * 2; i < out.size(); ++i)
    if (out[i] != 0) return static_cast<int64_t>(i / 2);
  return -1;
}

int64_t LastSoundingFrame(const std::vector<int16_t>& out) {
  // Comparing before decrementing lets the unsigned index reach 0 without wrapping.
  for (size_t i = out.size(); i-- > 0;)
    if (out[i] != 0) return static_cast<int64_t>(i / 2);
  return -1;
}

int16_t Scaled(int32_t sample, int32_t attenuation) {
  return static_cast<int16_t>((sample * GainForAttenuation(attenuation)) >> kGainShift);
}

uint64_t Checksum(const std::vector<int16_t>& out, int64_t from_frame, int64_t frames) {
  uint64_t h = 1469598103934665603ull;
  for (int64_t i = from_frame * 2; i < (from_frame + frames) * 2 && i < static_cast<int64_t>(out.size()); ++i) {
    // Hashes whole 16-bit samples, not single bytes. The uint16_t cast keeps a negative sample
    // from sign-extending into the upper bits.
    h ^= static_cast<uint16_t>(out[static_cast<size_t>(i)]);
    h *= 1099511628211ull;
  }
  return h;
}
