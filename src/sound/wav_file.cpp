/*
 * Finds the sound data in a WAV image held in memory and turns plain samples into 16-bit ones.
 * ParseWav walks the chunks, reads the format through ReadFormat and, on reaching the data, has
 * CheckFormat approve it. PlainWavToS16 relies on those checks, so its format should come from a
 * successful parse with a codec that IsPlainWavCodec accepts.
 */
#include "sound/wav_file.h"

#include <algorithm>
#include <cstring>

namespace {

// The top byte is widened first, as shifting 0x80 or more by 24 would overflow a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

bool ReadFormat(const uint8_t* p, size_t n, WavFormat& f, std::string* why) {
  if (n < 16) return Fail(why, "format chunk too short");
  f.tag = Le16(p);
  f.channels = Le16(p + 2);
  f.rate = Le32(p + 4);
  f.bytes_per_second = Le32(p + 8);
  f.block_align = Le16(p + 12);
  f.bits = Le16(p + 14);
  f.codec_data.clear();
  if (n >= 18) {
    // The stored count is cut to the bytes the chunk really has after its first 18.
    const size_t extra = std::min<size_t>(Le16(p + 16), n - 18);
    f.codec_data.assign(reinterpret_cast<const char*>(p + 18), extra);
  }
  // The extensible format names its codec in the first two bytes of the sub-format GUID.
  if (f.tag == kWavTagExtensible) {
    if (f.codec_data.size() < 8) return Fail(why, "extensible format too short");
    // codec_data starts at byte 18 of the chunk and the GUID at byte 24, hence offset 6 and the
    // minimum of 8 bytes.
    f.tag = Le16(reinterpret_cast<const uint8_t*>(f.codec_data.data()) + 6);
  }
  return true;
}

bool CheckFormat(const WavFormat& f, std::string* why) {
  if (f.channels < 1 || f.channels > 2) return Fail(why, "not 1 or 2 channels");
  if (f.rate < 1000 || f.rate > 192000) return Fail(why, "sample rate outside 1000-192000 Hz");
  if (f.block_align == 0) return Fail(why, "block align 0");
  if (f.tag == kWavTagPcm || f.tag == kWavTagFloat) {
    const bool bits_ok = f.tag == kWavTagPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32) : f.bits == 32;
    if (!bits_ok) return Fail(why, "unsupported sample size");
    // For example, 2 channels of 16 bits need 2 * 16 / 8 = 4.
    if (f.block_align != f.channels * f.bits / 8) return Fail(why, "block align does not match the format");
  }
  return true;
}

}  // namespace

bool ParseWav(const uint8_t* file, size_t size, WavInfo& out, std::string* why) {
  if (size < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0)
    return Fail(why, "not a RIFF WAVE file");
  bool have_format = false;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* id = file + pos;
    const size_t length = Le32(file + pos + 4);
    const size_t body = pos + 8;
    const size_t available = std::min(length, size - body);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      // This writes straight into out, so a failed parse can leave a changed format there.
      if (!ReadFormat(file + body, available, out.format, why)) return false;
      have_format = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      // The format has to come first because its block align, checked to be non-zero, divides the
      // data length below: 1003 bytes in blocks of 4 give 1000.
      if (!have_format) return Fail(why, "data chunk before the format chunk");
      if (!CheckFormat(out.format, why)) return false;
      out.data_offset = body;
      // A length beyond the end of the file is cut to what the file holds.
      out.data_length = available - available % out.format.block_align;
      return true;
    }
    if (length > size - body) break;
    // Chunks start at even distances, so a body of 5 bytes is followed by one byte of padding.
    pos = body + length + (length & 1);
  }
  return Fail(why, have_format ? "no data chunk" : "no format chunk");
}

bool IsPlainWavCodec(const WavFormat& f) { return f.tag == kWavTagPcm || f.tag == kWavTagFloat; }

// Here out needs room for length / bytes values, counting every channel; a partial sample at the
// end is ignored.
void PlainWavToS16(const WavFormat& f, const uint8_t* data, size_t length, int16_t* out) {
  const size_t bytes = f.bits / 8;
  const size_t samples = length / bytes;
  for (size_t i = 0; i < samples; ++i) {
    const uint8_t* p = data + i * bytes;
    int32_t v = 0;
    if (f.tag == kWavTagFloat) {
      float x;
      std::memcpy(&x, p, 4);
      if (!(x == x)) x = 0;  // NaN
      // Full scale is clamped before the cast: 1.0 gives 32768 and becomes 32767, while -1.0 fits
      // as -32768.
      v = static_cast<int32_t>(std::clamp(x * 32768.0f, -32768.0f, 32767.0f));
    } else if (bytes == 1) {
      // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
      v = (p[0] - 128) * 256;
    } else if (bytes == 2) {
      v = static_cast<int16_t>(Le16(p));
    } else if (bytes == 3) {
      // Keeps the upper 16 of the 24 bits and drops the lowest byte without rounding.
      v = static_cast<int16_t>(p[1] | (p[2] << 8));
    } else {
      v = static_cast<int16_t>(Le16(p + 2));
    }
    out[i] = static_cast<int16_t>(v);
  }
}
