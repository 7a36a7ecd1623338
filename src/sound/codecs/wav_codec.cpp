/*
 * Decodes compressed WAV data by finding the libavcodec decoder for the format tag, sending it the
 * data in block-sized packets and passing each decoded frame through MixFormatConverter. The
 * decoder and then the converter are flushed at the end, in that order, since the decoder's last
 * frames must still pass through the converter. The caller's vector is replaced only on success.
 */
#include "sound/codecs/sound_codec_parts.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "sound/codecs/mix_format_converter.h"
#include "sound/wav_file.h"

// Other WAV codecs (ADPCM, mu-law ...) through libavcodec, then to the mixer's format.
bool DecodeWavWithCodec(const WavFormat& f, const uint8_t* data, size_t length, std::vector<int16_t>& out) {
  // av_codec_get_id expects a list of tag tables ended by null.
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
      // Allocated with libav's allocator because avcodec_free_context releases it. The zeroed
      // padding is needed since decoders may read past the end of the data.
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
  // One packet may yield no frame or several, so this runs after each packet until the decoder has
  // none ready.
  auto drain = [&]() {
    while (ok && avcodec_receive_frame(ctx, frame) >= 0) {
      // The converter is set up from the first decoded frame, because the decoder decides the
      // sample layout and may report its own rate and channel count.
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
  // With a block of 1024 bytes, 2500 bytes of data become packets of 1024, 1024 and 452.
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
    // A null packet tells the decoder that the input has ended, so it releases the frames it still
    // holds.
    avcodec_send_packet(ctx, nullptr);
    drain();
  }
  if (ok && begun) ok = converter.Finish(pcm);
  // Reached on failure too; these calls accept pointers to null, so a failed allocation needs no
  // separate path.
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
  // Data that produced no frame at all counts as a failure.
  if (!ok || !begun) return false;
  out = std::move(pcm);
  return true;
}

