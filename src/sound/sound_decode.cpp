#include "sound/sound_decode.h"

#include <mpg123.h>

#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "ext/ogg_module.h"
#include "sound/resample.h"
#include "sound/wav_file.h"

namespace {

bool StartsWith(const std::string& b, const char* magic, size_t at = 0) {
  const size_t n = std::strlen(magic);
  return b.size() >= at + n && b.compare(at, n, magic) == 0;
}

bool LooksLikeMp3(const std::string& b) {
  if (StartsWith(b, "ID3")) return true;
  return b.size() >= 2 && static_cast<uint8_t>(b[0]) == 0xFF && (static_cast<uint8_t>(b[1]) & 0xE0) == 0xE0;
}

// Other WAV codecs (ADPCM, mu-law ...) through libavcodec, then to the mixer's format.
bool DecodeWavWithCodec(const WavFormat& f, const uint8_t* data, size_t length, PcmSound& out) {
  const AVCodecTag* const tags[] = {avformat_get_riff_audio_tags(), nullptr};
  const AVCodecID id = av_codec_get_id(tags, f.tag);
  const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
  if (!codec) return false;
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  bool ok = ctx && packet && frame;
  if (ok) {
    ctx->sample_rate = static_cast<int>(f.rate);
    av_channel_layout_default(&ctx->ch_layout, f.channels);
    ctx->block_align = f.block_align;
    ctx->bit_rate = static_cast<int64_t>(f.bytes_per_second) * 8;
    ctx->bits_per_coded_sample = f.bits;
    if (!f.codec_data.empty()) {
      ctx->extradata = static_cast<uint8_t*>(av_mallocz(f.codec_data.size() + AV_INPUT_BUFFER_PADDING_SIZE));
      ok = ctx->extradata != nullptr;
      if (ok) {
        std::memcpy(ctx->extradata, f.codec_data.data(), f.codec_data.size());
        ctx->extradata_size = static_cast<int>(f.codec_data.size());
      }
    }
    ok = ok && avcodec_open2(ctx, codec, nullptr) >= 0;
  }
  MixFormatConverter converter;
  bool begun = false;
  std::vector<int16_t> pcm;
  std::vector<uint8_t> chunk;
  // Whole blocks at a time: the block is the codec's packet.
  const size_t piece = f.block_align > 1 ? f.block_align : 4096;
  auto drain = [&]() {
    while (ok && avcodec_receive_frame(ctx, frame) >= 0) {
      if (!begun) {
        SampleLayout layout;
        switch (static_cast<AVSampleFormat>(frame->format)) {
          case AV_SAMPLE_FMT_S16: layout = SampleLayout::S16; break;
          case AV_SAMPLE_FMT_S16P: layout = SampleLayout::S16Planar; break;
          case AV_SAMPLE_FMT_S32: layout = SampleLayout::S32; break;
          case AV_SAMPLE_FMT_S32P: layout = SampleLayout::S32Planar; break;
          case AV_SAMPLE_FMT_FLT: layout = SampleLayout::Float; break;
          case AV_SAMPLE_FMT_FLTP: layout = SampleLayout::FloatPlanar; break;
          case AV_SAMPLE_FMT_U8: layout = SampleLayout::U8; break;
          case AV_SAMPLE_FMT_U8P: layout = SampleLayout::U8Planar; break;
          case AV_SAMPLE_FMT_DBL: layout = SampleLayout::Double; break;
          case AV_SAMPLE_FMT_DBLP: layout = SampleLayout::DoublePlanar; break;
          default: ok = false; return;
        }
        ok = converter.Begin(layout, frame->ch_layout.nb_channels, frame->sample_rate);
        begun = true;
      }
      ok = ok && converter.Feed(frame->extended_data, frame->nb_samples, pcm);
      av_frame_unref(frame);
    }
  };
  for (size_t at = 0; ok && at < length; at += piece) {
    const size_t n = std::min(piece, length - at);
    if (av_new_packet(packet, static_cast<int>(n)) < 0) {
      ok = false;
      break;
    }
    std::memcpy(packet->data, data + at, n);
    // A broken block is skipped, as players do; the rest of the sound still plays.
    avcodec_send_packet(ctx, packet);
    av_packet_unref(packet);
    drain();
  }
  if (ok) {
    avcodec_send_packet(ctx, nullptr);
    drain();
  }
  if (ok && begun) ok = converter.Finish(pcm);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
  if (!ok || !begun) return false;
  out.samples = std::move(pcm);
  return true;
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
  if (!IsPlainWavCodec(f)) return DecodeWavWithCodec(f, data, info.data_length, out);
  std::vector<int16_t> s16(info.data_length / (f.bits / 8));
  PlainWavToS16(f, data, info.data_length, s16.data());
  return ConvertS16ToMixFormat(s16.data(), static_cast<int64_t>(s16.size() / f.channels), f.channels,
                               static_cast<int32_t>(f.rate), out.samples);
}

bool DecodeMp3(const std::string& bytes, PcmSound& out) {
  int err = 0;
  mpg123_handle* mh = mpg123_new("generic", &err);
  if (!mh) return false;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (size_t i = 0; i < rate_count; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  bool ok = mpg123_open_feed(mh) == MPG123_OK &&
            mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK;
  std::vector<int16_t> s16;
  long rate = 0;
  int channels = 0, encoding = 0;
  std::vector<unsigned char> buffer(65536);
  while (ok) {
    size_t done = 0;
    const int r = mpg123_read(mh, buffer.data(), buffer.size(), &done);
    if (r == MPG123_NEW_FORMAT) {
      long new_rate = 0;
      int new_channels = 0;
      mpg123_getformat(mh, &new_rate, &new_channels, &encoding);
      // A stream that changes its format halfway is cut there.
      if (channels != 0 && (new_rate != rate || new_channels != channels)) break;
      rate = new_rate;
      channels = new_channels;
    }
    const size_t old = s16.size();
    s16.resize(old + done / 2);
    std::memcpy(s16.data() + old, buffer.data(), (done / 2) * 2);
    if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
  }
  mpg123_delete(mh);
  if (!ok || channels < 1 || channels > 2 || rate <= 0 || s16.empty()) return false;
  return ConvertS16ToMixFormat(s16.data(), static_cast<int64_t>(s16.size()) / channels, channels,
                               static_cast<int32_t>(rate), out.samples);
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
