/*
 * Tells a sound's format by its leading bytes and turns WAV, Ogg or MP3 data into samples of the
 * mixer's format. DecodeSound sniffs the bytes and hands them to one decoder. Plain WAV and Ogg
 * become interleaved 16-bit samples first and then pass through ConvertS16ToMixFormat, while other
 * WAV codecs and MP3 go through the codec module's table and give false when there is none.
 */
#include "sound/sound_decode.h"

#include <cstring>
#include <vector>

#include "ext/ogg_module.h"
#include "sound/resample.h"
#include "sound/sound_codecs.h"
#include "sound/wav_file.h"

namespace {

bool StartsWith(const std::string& b, const char* magic, size_t at = 0) {
  const size_t n = std::strlen(magic);
  // The size test comes first, since compare throws when the start lies past the end; a short file
  // is simply no match.
  return b.size() >= at + n && b.compare(at, n, magic) == 0;
}

bool LooksLikeMp3(const std::string& b) {
  if (StartsWith(b, "ID3")) return true;
  // Without a tag an MP3 starts with a frame sync of eleven set bits: 0xFF, then a byte with its
  // top three bits set, such as 0xFB.
  return b.size() >= 2 && static_cast<uint8_t>(b[0]) == 0xFF && (static_cast<uint8_t>(b[1]) & 0xE0) == 0xE0;
}

}  // namespace

SoundKind SniffSound(const std::string& b) {
  if (StartsWith(b, "RIFF") && StartsWith(b, "WAVE", 8)) return SoundKind::Wav;
  if (StartsWith(b, "OggS")) return SoundKind::Ogg;
  if (StartsWith(b, "MThd")) return SoundKind::Midi;
  if (LooksLikeMp3(b)) return SoundKind::Mp3;
  return SoundKind::Unknown;
}

bool DecodeWav(const std::string& bytes, PcmSound& out) {
  WavInfo info;
  const auto* file = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!ParseWav(file, bytes.size(), info)) return false;
  const WavFormat& f = info.format;
  const uint8_t* data = file + info.data_offset;
  if (!IsPlainWavCodec(f)) {
    const SoundCodecTable* codecs = SoundCodecs();
    return codecs && codecs->decode_wav_codec(f, data, info.data_length, out.samples);
  }
  // One slot per sample, not per frame: 600 bytes of 24-bit stereo make 200 samples, and the
  // division by channels below makes that 100 frames.
  std::vector<int16_t> s16(info.data_length / (f.bits / 8));
  PlainWavToS16(f, data, info.data_length, s16.data());
  return ConvertS16ToMixFormat(s16.data(), static_cast<int64_t>(s16.size() / f.channels), f.channels,
                               static_cast<int32_t>(f.rate), out.samples);
}

bool DecodeMp3(const std::string& bytes, PcmSound& out) {
  const SoundCodecTable* codecs = SoundCodecs();
  return codecs && codecs->decode_mp3(bytes, out.samples);
}

bool DecodeOgg(const std::string& bytes, PcmSound& out) {
  std::vector<int16_t> s16;
  int32_t channels = 0, rate = 0;
  if (!DecodeVorbisMemory(bytes, s16, channels, rate)) return false;
  return ConvertS16ToMixFormat(s16.data(), static_cast<int64_t>(s16.size()) / channels, channels, rate, out.samples);
}

bool DecodeSound(const std::string& bytes, PcmSound& out) {
  switch (SniffSound(bytes)) {
    case SoundKind::Wav: return DecodeWav(bytes, out);
    case SoundKind::Ogg: return DecodeOgg(bytes, out);
    case SoundKind::Mp3: return DecodeMp3(bytes, out);
    default: return false;
  }
}
