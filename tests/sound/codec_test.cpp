// The compressed formats: Ogg Vorbis, MP3 and MIDI, by their lengths and levels (their exact
// samples are the libraries' business), played through the commands.
#include <gtest/gtest.h>

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include "ext/ogg_module.h"
#include "sound/midi_synth.h"
#include "sound/sound_decode.h"
#include "sound/sound_output.h"
#include "sound/sound_test_support.h"

namespace {

// Returns the largest absolute value at indices from up to, but not including, to. The end is
// clamped to the vector, so an empty or out-of-range span gives 0. Indices count interleaved
// samples, which is why callers with stereo output double a frame number first.
int32_t Peak(const std::vector<int16_t>& v, size_t from = 0, size_t to = SIZE_MAX) {
  int32_t peak = 0;
  // The 16-bit sample is promoted to int before abs, so -32768 gives 32768 instead of overflowing.
  for (size_t i = from; i < std::min(to, v.size()); ++i) peak = std::max<int32_t>(peak, std::abs(v[i]));
  return peak;
}

// Amplitude is a fraction of full scale, so 0.5 comes back from a decoder near 16384. The sample
// count is truncated: 22050 Hz for 0.5 s gives 11025.
std::vector<float> Sine(int32_t rate, double seconds, double hz, double amplitude) {
  std::vector<float> v(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / rate));
  return v;
}

// A mono Ogg Vorbis stream of the samples (-1..1).
std::string EncodeOgg(const std::vector<float>& samples, int32_t rate) {
  // The encoder objects build on each other: the info configures the analysis state, and the block
  // belongs to that state. They are cleared in the opposite direction at the end, with the info
  // last.
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, 1, rate, 0.4f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  std::string out;
  ogg_page og;
  ogg_packet header, comments, code;
  // A Vorbis stream must start with these three header packets in this order, before any audio
  // packet.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  // Moves finished pages into the output. Without flush, only pages the library considers full
  // enough come out; with flush, a partly filled page is forced out as well.
  auto pages = [&](bool flush) {
    while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
      out.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len));
      out.append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len));
    }
  };
  // The flush ends the header page here, because Vorbis requires the first audio packet to begin
  // on a fresh page.
  pages(true);
  // The loop has no condition of its own: it runs until a pass finds no samples left. For 22050
  // samples that means 21 blocks of 1024, one of 546, and a last pass with n = 0.
  for (size_t at = 0;; at += 1024) {
    const size_t n = at < samples.size() ? std::min<size_t>(1024, samples.size() - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
    }
    // A count of 0 tells the encoder that the stream has ended, so it releases the audio it still
    // holds and marks the last packet.
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is taken here; the block goes through the bitrate manager, which hands out the
      // packets in the loop below.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        pages(false);
      }
    }
    // This is tested after the blocks are drained, because the pass with n = 0 still produces the
    // final packets.
    if (n == 0) break;
  }
  pages(true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// An MP3 of the mono samples through the codec library's MP3 encoder; empty when it has none.
std::string EncodeMp3(const std::vector<float>& samples, int32_t rate) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  // An empty result lets the calling test skip itself instead of failing on a codec library built
  // without this encoder.
  if (!codec) return "";
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_rate = rate;
  c->bit_rate = 64000;
  av_channel_layout_default(&c->ch_layout, 1);
  // The first sample format the encoder lists is used, so the fill loop below must handle 16-bit,
  // 32-bit and float samples.
  c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  std::string out;
  if (avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return "";
  }
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // Receiving fails both when the encoder wants more input and when it is finished; either way
  // there is nothing more to collect for now.
  auto drain = [&]() {
    while (avcodec_receive_packet(c, packet) >= 0) {
      out.append(reinterpret_cast<char*>(packet->data), static_cast<size_t>(packet->size));
      av_packet_unref(packet);
    }
  };
  // The encoder sets frame_size when it is opened. With 1152 samples a frame, 44100 samples take
  // 39 frames, the last holding 324 real samples and 828 zeros.
  for (size_t at = 0; at < samples.size(); at += static_cast<size_t>(c->frame_size)) {
    frame->nb_samples = c->frame_size;
    frame->format = c->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
    // The sample count, format and layout must be set before the buffer is allocated. The unref
    // after sending resets them along with the buffer, so each pass sets them again.
    av_frame_get_buffer(frame, 0);
    for (int i = 0; i < c->frame_size; ++i) {
      const float v = at + static_cast<size_t>(i) < samples.size() ? samples[at + static_cast<size_t>(i)] : 0.0f;
      // With a single channel the planar and interleaved layouts are the same, so writing data[0]
      // covers both variants of a format.
      if (c->sample_fmt == AV_SAMPLE_FMT_S16P || c->sample_fmt == AV_SAMPLE_FMT_S16)
        reinterpret_cast<int16_t*>(frame->data[0])[i] = static_cast<int16_t>(v * 32767);
      else if (c->sample_fmt == AV_SAMPLE_FMT_S32P || c->sample_fmt == AV_SAMPLE_FMT_S32)
        reinterpret_cast<int32_t*>(frame->data[0])[i] = static_cast<int32_t>(v * 2147483647.0);
      else
        reinterpret_cast<float*>(frame->data[0])[i] = v;
    }
    avcodec_send_frame(c, frame);
    av_frame_unref(frame);
    drain();
  }
  // A null frame puts the encoder into draining mode, and the drain that follows collects the
  // packets it had delayed.
  avcodec_send_frame(c, nullptr);
  drain();
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&c);
  return out;
}

// A standard MIDI file: one piano note of `ms` milliseconds (tempo 500000 us a quarter, 480 ticks).
std::string OneNoteMidi(int32_t ms) {
  // A quarter note lasts 500 ms and has 480 ticks, so 300 ms becomes 288 ticks.
  const int32_t ticks = ms * 480 / 500;
  // The length is passed explicitly because the bytes contain zeros, which would otherwise end the
  // string early.
  std::string track = std::string("\x00\x90\x45\x70", 4);
  std::string len;
  // MIDI writes a delta time in groups of 7 bits, high group first, with the top bit set on every
  // byte but the last. 288 is 2 * 128 + 32, so the bytes are 0x82 0x20.
  uint32_t v = static_cast<uint32_t>(ticks);
  len.push_back(static_cast<char>(v & 0x7F));
  while (v >>= 7) len.insert(len.begin(), static_cast<char>(0x80 | (v & 0x7F)));
  track += len + std::string("\x80\x45\x00", 3) + std::string("\x00\xFF\x2F\x00", 4);
  std::string file = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0", 14) + "MTrk";
  // The chunk length is four bytes, high byte first, and counts only the track data after it.
  for (int i = 3; i >= 0; --i) file.push_back(static_cast<char>((track.size() >> (8 * i)) & 0xFF));
  return file + track;
}

TEST(SoundCodecs, OggVorbisDecodesToItsLengthAndLevel) {
  const std::string ogg = EncodeOgg(Sine(22050, 1.0, 441, 0.5), 22050);
  ASSERT_EQ(SniffSound(ogg), SoundKind::Ogg);
  PcmSound pcm;
  ASSERT_TRUE(DecodeOgg(ogg, pcm));
  // One second encoded at 22050 Hz comes back as about 44100 frames, so the decoded sound is at
  // the output rate and not the file's.
  EXPECT_NEAR(static_cast<double>(pcm.Frames()), 44100.0, 100.0);
  EXPECT_NEAR(Peak(pcm.samples), 16384, 1200);
  // Not Ogg Vorbis: refused.
  PcmSound none;
  EXPECT_FALSE(DecodeOgg(std::string("OggS") + std::string(100, 'x'), none));
}

TEST(SoundCodecs, ShortOggEffectsLastASecondButLoopWithoutTheGap) {
  TempFolder f;
  // The name says nothing about the kind: the engine looks at the bytes.
  f.Write("a.OGG", EncodeOgg(Sine(44100, 0.25, 441, 0.5), 44100));
  SoundRun once = RunSoundLines(f, "dwave 1,\"a.OGG\"\nwait 1500\n");
  ASSERT_EQ(once.run.error, "");
  const int64_t first = FirstSoundingFrame(once.out);
  ASSERT_GE(first, 0);
  // This measures only the part that sounds, about 11025 frames; silence after it does not count.
  EXPECT_NEAR(static_cast<double>(LastSoundingFrame(once.out) - first), 0.25 * 44100, 400);
  // A loop repeats every quarter second: the level is the same a second later, with no silence.
  SoundRun loop = RunSoundLines(f, "dwaveloop 1,\"a.OGG\"\nwait 1500\n");
  const int64_t l = FirstSoundingFrame(loop.out);
  // Each window is 2000 frames long and starts 2000 frames into a repeat. The last one begins
  // 46100 frames after the first sound, so a loop padded to one second would leave windows 1 to 3
  // silent.
  for (int64_t k = 0; k < 5; ++k) {
    const size_t from = static_cast<size_t>((l + 2000 + k * 11025) * 2);
    EXPECT_GT(Peak(loop.out, from, from + 4000), 12000) << "quarter " << k;
  }
}

TEST(SoundCodecs, AChannelTellsOggByItsBytes) {
  TempFolder f;
  // Ogg bytes under a .wav name: sound can come out only if the channel goes by the content.
  f.Write("named.wav", EncodeOgg(Sine(22050, 0.5, 441, 0.25), 22050));
  SoundRun r = RunSoundLines(f, "dwave 2,\"named.wav\"\nwait 600\n");
  ASSERT_EQ(r.run.error, "");
  EXPECT_GE(FirstSoundingFrame(r.out), 0);
}

TEST(SoundCodecs, OggModuleDecodesAFile) {
  RegisterOggModule();
  TempFolder f;
  f.Write("a.ogg", EncodeOgg(Sine(22050, 0.5, 441, 0.25), 22050));
  SoundRun r = RunSoundLines(f, "dwave 2,\"a.ogg\"\nwait 600\n");
  ASSERT_EQ(r.run.error, "");
  const int64_t first = FirstSoundingFrame(r.out);
  // A quarter of full scale is about 8192, so the channel must play at full level here.
  EXPECT_NEAR(Peak(r.out, static_cast<size_t>(first * 2)), 8192, 800);
}

TEST(SoundCodecs, Mp3DecodesToItsLengthAndLevel) {
  const std::string mp3 = EncodeMp3(Sine(44100, 1.0, 441, 0.5), 44100);
  // An empty string means the fixture could not be made, which says nothing about the decoder
  // under test.
  if (mp3.empty()) GTEST_SKIP() << "the codec library has no MP3 encoder to make the fixture";
  ASSERT_EQ(SniffSound(mp3), SoundKind::Mp3);
  PcmSound pcm;
  ASSERT_TRUE(DecodeMp3(mp3, pcm));
  // The encoder adds its delay and padding: within two frames of 1152 samples.
  EXPECT_NEAR(static_cast<double>(pcm.Frames()), 44100.0, 2400.0);
  EXPECT_NEAR(Peak(pcm.samples), 16384, 1500);
  TempFolder f;
  f.Write("m.mp3", mp3);
  SoundRun r = RunSoundLines(f, "mp3 \"m.mp3\"\nwait 1500\n");
  ASSERT_EQ(r.run.error, "");
  const int64_t first = FirstSoundingFrame(r.out);
  ASSERT_GE(first, 0);
  EXPECT_NEAR(static_cast<double>(LastSoundingFrame(r.out) - first), 44100.0, 2400.0);
}

TEST(SoundCodecs, MidiPlaysThroughTheSynthesizerOnceOrLooping) {
  std::string error;
  // Without a synthesizer on the machine the test is skipped, with the creation error as the
  // reason.
  if (!CreateMidiSynth(&error)) GTEST_SKIP() << error;
  TempFolder f;
  f.Write("a.mid", OneNoteMidi(300));
  SoundRun once = RunSoundLines(f, "playonce \"a.mid\"\nwait 2000\n");
  ASSERT_EQ(once.run.error, "");
  const int64_t first = FirstSoundingFrame(once.out);
  ASSERT_GE(first, 0);
  // The window covers the first 100 ms, while the 300 ms note is still held.
  EXPECT_GT(Peak(once.out, static_cast<size_t>(first * 2), static_cast<size_t>((first + 4410) * 2)), 1000);
  // The note and the piano's release (about a second), then nothing: the player ends with the file.
  EXPECT_LT(LastSoundingFrame(once.out) - first, 44100 * 5 / 4);
  SoundRun loop = RunSoundLines(f, "play \"a.mid\"\nwait 2000\n");
  const int64_t l = FirstSoundingFrame(loop.out);
  // A single pass falls silent within 1.25 s, as checked above, so sound more than 1.5 s after the
  // start proves a repeat.
  EXPECT_GT(LastSoundingFrame(loop.out) - l, 44100 * 3 / 2);
  // The same run renders the same samples.
  SoundRun again = RunSoundLines(f, "playonce \"a.mid\"\nwait 2000\n");
  // The whole output is compared, leading silence included, so the start time must repeat exactly
  // as well.
  EXPECT_EQ(again.out, once.out);
}

TEST(SoundCodecs, TheMusicPlayerPlaysMidiToo) {
  std::string error;
  if (!CreateMidiSynth(&error)) GTEST_SKIP() << error;
  TempFolder f;
  f.Write("a.mid", OneNoteMidi(300));
  // bgm loops it; bgmvol sets its level; the MIDI player's own file can play beside it.
  SoundRun r = RunSoundLines(f, "bgm \"a.mid\"\nwait 2000\n");
  ASSERT_EQ(r.run.error, "");
  const int64_t first = FirstSoundingFrame(r.out);
  ASSERT_GE(first, 0);
  EXPECT_GT(LastSoundingFrame(r.out) - first, 44100 * 3 / 2);
  SoundRun quiet = RunSoundLines(f, "bgmvol 50\nbgm \"a.mid\"\nwait 500\n");
  // Both runs contain the attack of the same note, so their peaks can be compared although the
  // waits differ.
  EXPECT_LT(Peak(quiet.out), Peak(r.out));
}

}  // namespace
