#pragma once
// Sound fixtures for the tests: WAV files made in memory, games run headless with --audio-out,
// and the mixer's output read back.
#include <cstdint>
#include <string>
#include <vector>

#include "support/engine_harness.h"

// A WAV file: samples interleaved, each written in bits / 8 little-endian bytes (8-bit ones as
// unsigned bytes as given). tag 3 writes 32-bit floats from the values / 32768.
std::string MakeWav(int32_t rate, int32_t channels, int32_t bits, const std::vector<int32_t>& samples, uint16_t tag = 1);
// A stereo 16-bit 44100 Hz WAV of frames with a simple pattern that tells every frame apart.
std::vector<int32_t> PatternSamples(int32_t frames, int32_t seed, int32_t amplitude = 8000);
std::string PatternWav(int32_t frames, int32_t seed, int32_t amplitude = 8000);

struct SoundRun {
  GameRun run;
  std::vector<int16_t> out;  // the --audio-out file's samples (interleaved stereo)
  bool header_ok = false;    // the file is a 44100 Hz 16-bit stereo WAV
};

// Runs the lines headless in the folder with --audio-out and reads the output back.
SoundRun RunSoundLines(const TempFolder& folder, const std::string& lines, const std::string& define_lines = "",
                       const std::string& input = "");
// Index of the first frame with a sample that is not 0; -1 when all are silent.
int64_t FirstSoundingFrame(const std::vector<int16_t>& out, int64_t from = 0);
// Index of the last frame with a sample that is not 0; -1 when all are silent.
int64_t LastSoundingFrame(const std::vector<int16_t>& out);
// The samples scaled as the mixer scales one voice at the attenuation.
int16_t Scaled(int32_t sample, int32_t attenuation);
// FNV-1a of the frames [from, from + count).
uint64_t Checksum(const std::vector<int16_t>& out, int64_t from_frame, int64_t frames);
