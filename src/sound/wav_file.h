#pragma once
// WAV files: a walker over the RIFF chunks that finds "fmt " and "data", checks the format and
// bounds the data by the file.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t kWavTagPcm = 1;
constexpr uint16_t kWavTagFloat = 3;
constexpr uint16_t kWavTagExtensible = 0xFFFE;

struct WavFormat {
  uint16_t tag = 0;        // the codec; for an extensible format, the tag of its sub-format
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t bytes_per_second = 0;
  uint16_t block_align = 0;
  uint16_t bits = 0;
  std::string codec_data;  // the bytes after the 18-byte format record (codecs other than PCM)
};

struct WavInfo {
  WavFormat format;
  size_t data_offset = 0;  // first byte of the sound data in the file
  size_t data_length = 0;  // bytes of sound data, within the file, whole blocks only
};

// Reads a WAV file's layout. Accepts 1 or 2 channels at 1000-192000 Hz; PCM with 8, 16, 24 or
// 32 bits and floating point with 32 bits need a block align of channels x bits / 8; other codecs
// a block align that is not 0. False (with the reason in *why) for anything else.
bool ParseWav(const uint8_t* file, size_t size, WavInfo& out, std::string* why = nullptr);
// True when the codec is decoded by the engine itself (PCM or 32-bit float).
bool IsPlainWavCodec(const WavFormat& f);
// Converts plain sound data to interleaved 16-bit frames with the file's channel count.
void PlainWavToS16(const WavFormat& f, const uint8_t* data, size_t length, int16_t* out);
