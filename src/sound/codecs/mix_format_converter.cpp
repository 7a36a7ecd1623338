/*
 * Converts decoded samples of many layouts, rates and channel counts to interleaved 16-bit sound
 * at kAudioRate with kAudioChannels, using libswresample. Begin must succeed first, Feed may then
 * be called repeatedly, and Finish comes last to collect the delayed tail. Output is appended, so
 * one vector can gather a whole sound; ConvertAnyS16ToMixFormat runs this sequence for a buffer
 * already in memory.
 */
#include "sound/codecs/mix_format_converter.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "platform/audio_device.h"

namespace {

AVSampleFormat ToAv(SampleLayout layout) {
  switch (layout) {
    case SampleLayout::S16: return AV_SAMPLE_FMT_S16;
    case SampleLayout::S16Planar: return AV_SAMPLE_FMT_S16P;
    case SampleLayout::S32: return AV_SAMPLE_FMT_S32;
    case SampleLayout::S32Planar: return AV_SAMPLE_FMT_S32P;
    case SampleLayout::Float: return AV_SAMPLE_FMT_FLT;
    case SampleLayout::FloatPlanar: return AV_SAMPLE_FMT_FLTP;
    case SampleLayout::U8: return AV_SAMPLE_FMT_U8;
    case SampleLayout::U8Planar: return AV_SAMPLE_FMT_U8P;
    case SampleLayout::Double: return AV_SAMPLE_FMT_DBL;
    case SampleLayout::DoublePlanar: return AV_SAMPLE_FMT_DBLP;
  }
  return AV_SAMPLE_FMT_NONE;
}

}  // namespace

struct MixFormatConverter::Impl {
  // Non-null only after a successful Begin; Feed uses this as its test for readiness.
  SwrContext* swr = nullptr;
  int32_t rate = 0;
  ~Impl() { swr_free(&swr); }
};

MixFormatConverter::MixFormatConverter() : impl_(std::make_unique<Impl>()) {}
MixFormatConverter::~MixFormatConverter() = default;

bool MixFormatConverter::Begin(SampleLayout layout, int32_t channels, int32_t rate) {
  if (channels < 1 || channels > 64 || rate < 1 || rate > 1000000) return false;
  AVChannelLayout in_layout{}, out_layout{};
  av_channel_layout_default(&in_layout, channels);
  av_channel_layout_default(&out_layout, kAudioChannels);
  // Lets Begin be called again on the same object: the earlier context and any samples it held are
  // dropped.
  swr_free(&impl_->swr);
  int err = swr_alloc_set_opts2(&impl_->swr, &out_layout, AV_SAMPLE_FMT_S16, kAudioRate, &in_layout, ToAv(layout), rate, 0,
                                nullptr);
  av_channel_layout_uninit(&in_layout);
  av_channel_layout_uninit(&out_layout);
  // A mono sound is heard at its own level on both sides (the default mix lowers it by 3 dB).
  if (err >= 0 && channels == 1) {
    const double matrix[2] = {1.0, 1.0};
    // Has to come between allocation and swr_init, which fixes the mix. The two rows are the
    // output channels and the stride is 1 for the single input, so a sample of 1000 gives 1000
    // left and 1000 right.
    err = swr_set_matrix(impl_->swr, matrix, 1);
  }
  if (err < 0 || swr_init(impl_->swr) < 0) {
    swr_free(&impl_->swr);
    return false;
  }
  impl_->rate = rate;
  return true;
}

bool MixFormatConverter::Feed(const uint8_t* const* planes, int32_t frames, std::vector<int16_t>& out) {
  if (!impl_->swr || frames < 0) return false;
  // An upper bound that includes samples still buffered from earlier calls. The vector grows to
  // this bound, then shrinks to the frames really written.
  const int64_t room = swr_get_out_samples(impl_->swr, frames);
  if (room < 0) return false;
  const size_t old = out.size();
  out.resize(old + static_cast<size_t>(room) * kAudioChannels);
  uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + old);
  const int got = swr_convert(impl_->swr, &dst, static_cast<int>(room), const_cast<const uint8_t**>(planes), frames);
  if (got < 0) {
    // On failure the caller's earlier samples remain and the unused room is removed.
    out.resize(old);
    return false;
  }
  out.resize(old + static_cast<size_t>(got) * kAudioChannels);
  return true;
}

// Null input makes swr_convert flush the samples its rate conversion was holding back; without
// this the end of the sound would be lost.
bool MixFormatConverter::Finish(std::vector<int16_t>& out) { return Feed(nullptr, 0, out); }

bool ConvertAnyS16ToMixFormat(const int16_t* samples, int64_t frames, int32_t channels, int32_t rate,
                           std::vector<int16_t>& out) {
  MixFormatConverter c;
  if (!c.Begin(SampleLayout::S16, channels, rate)) return false;
  out.clear();
  // Begin has already refused a rate below 1, so the division is valid. At half of kAudioRate,
  // 1000 frames reserve room for 2000 + 64 frames of two samples.
  out.reserve(static_cast<size_t>(frames * kAudioRate / rate + 64) * 2);
  // In pieces, so that the converter's own buffers stay small.
  constexpr int64_t kPiece = 65536;
  for (int64_t at = 0; at < frames; at += kPiece) {
    const uint8_t* plane = reinterpret_cast<const uint8_t*>(samples + at * channels);
    // 150000 frames go in as 65536, 65536 and 18928. A failure here can leave out partly filled.
    if (!c.Feed(&plane, static_cast<int32_t>(std::min(kPiece, frames - at)), out)) return false;
  }
  if (!c.Finish(out)) return false;
  out.shrink_to_fit();
  return true;
}
