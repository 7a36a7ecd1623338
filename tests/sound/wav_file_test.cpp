// The WAV reader: the chunk walk, the format checks, the data bounds and the sample conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "sound/sound_decode.h"
#include "sound/sound_test_support.h"
#include "sound/wav_file.h"

namespace {

// The brace list makes a string of exactly four chars, so zero bytes are kept; each char() takes
// the low 8 bits of the shifted value.
std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// The size field holds the unpadded length, and the pad byte follows outside it: a body of "abc"
// says 3 but takes 8 + 3 + 1 = 12 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string c = id + Le32(static_cast<uint32_t>(body.size())) + body;
  if (body.size() & 1) c.push_back('\0');
  return c;
}

// Makes the 16-byte format body. The block align is a parameter of its own, not worked out from
// channels and bits, so that a test can pass one that contradicts them.
std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t block_align) {
  std::string f;
  auto put16 = [&](uint16_t v) { f += char(v), f += char(v >> 8); };
  put16(tag);
  put16(channels);
  f += Le32(rate);
  f += Le32(rate * block_align);
  put16(block_align);
  put16(bits);
  return f;
}

// The 4 counts the WAVE tag, which the RIFF size includes.
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

bool Parse(const std::string& file, WavInfo& info, std::string* why = nullptr) {
  return ParseWav(reinterpret_cast<const uint8_t*>(file.data()), file.size(), info, why);
}

TEST(WavFile, TheWalkFindsTheChunksAfterOthers) {
  const std::string data(8, 'x');
  // An odd-sized chunk before the format is padded to an even length.
  WavInfo info;
  ASSERT_TRUE(Parse(Riff(Chunk("LIST", "abc") + Chunk("fmt ", Format(1, 2, 44100, 16, 4)) + Chunk("junk", "12") +
                         Chunk("data", data)),
                    info));
  EXPECT_EQ(info.format.channels, 2);
  EXPECT_EQ(info.format.rate, 44100u);
  EXPECT_EQ(info.data_length, 8u);
  // RIFF header 12, LIST 8 + 3 + 1 pad, format 8 + 16, junk 8 + 2, then the data chunk's own
  // 8-byte header: the samples start at 66.
  EXPECT_EQ(info.data_offset, 12u + 12u + 24u + 10u + 8u);
}

TEST(WavFile, BadHeadersAreRefused) {
  // The reason text is compared as well as the result, so a file refused by a different check than
  // the intended one fails its case. For example, "block align" gives 2 where two 16-bit channels
  // need 4.
  struct Case {
    const char* name;
    std::string file;
    const char* why;
  } cases[] = {
      {"not riff", "RIFX" + Le32(4) + "WAVE", "not a RIFF WAVE file"},
      {"no format", Riff(Chunk("data", "abcd")), "data chunk before the format chunk"},
      {"no data", Riff(Chunk("fmt ", Format(1, 1, 8000, 8, 1))), "no data chunk"},
      {"nothing", Riff(""), "no format chunk"},
      {"3 channels", Riff(Chunk("fmt ", Format(1, 3, 8000, 8, 3)) + Chunk("data", "abc")), "not 1 or 2 channels"},
      {"no channels", Riff(Chunk("fmt ", Format(1, 0, 8000, 8, 1)) + Chunk("data", "a")), "not 1 or 2 channels"},
      {"rate 999", Riff(Chunk("fmt ", Format(1, 1, 999, 8, 1)) + Chunk("data", "a")), "sample rate outside 1000-192000 Hz"},
      {"rate 192001", Riff(Chunk("fmt ", Format(1, 1, 192001, 8, 1)) + Chunk("data", "a")), "sample rate outside 1000-192000 Hz"},
      {"12 bits", Riff(Chunk("fmt ", Format(1, 1, 8000, 12, 2)) + Chunk("data", "ab")), "unsupported sample size"},
      {"64-bit float", Riff(Chunk("fmt ", Format(3, 1, 8000, 64, 8)) + Chunk("data", "abcdefgh")), "unsupported sample size"},
      {"block align", Riff(Chunk("fmt ", Format(1, 2, 8000, 16, 2)) + Chunk("data", "ab")), "block align does not match the format"},
      {"block align 0", Riff(Chunk("fmt ", Format(2, 1, 8000, 4, 0)) + Chunk("data", "ab")), "block align 0"},
      {"short format", Riff(Chunk("fmt ", "abcd") + Chunk("data", "ab")), "format chunk too short"},
  };
  for (const Case& c : cases) {
    WavInfo info;
    std::string why;
    EXPECT_FALSE(Parse(c.file, info, &why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

TEST(WavFile, TheDataIsBoundedByTheFileInWholeBlocks) {
  // The data chunk claims 1000 bytes; the file holds 7, which is one whole 4-byte block.
  const std::string file = Riff(Chunk("fmt ", Format(1, 2, 44100, 16, 4))) + "data" + Le32(1000) + "abcdefg";
  // The data chunk is appended after Riff() has set its size, so the RIFF size does not cover it
  // either. The file has 51 bytes and the samples start at 44, which leaves 7.
  WavInfo info;
  ASSERT_TRUE(Parse(file, info));
  EXPECT_EQ(info.data_length, 4u);
  EXPECT_LE(info.data_offset + info.data_length, file.size());
}

// Integer formats keep their top 16 bits: 24-bit 0x000100 gives 1, and 0xFFFFFF gives -1, not 0.
// 8-bit samples are centred on 128, so 255 gives 127 * 256 = 32512. The float row lists values
// before MakeWav divides them by 32768; 40000 becomes about 1.22 and must clamp to 32767 instead
// of wrapping.
TEST(WavFile, EverySampleFormatComesOutAs16Bits) {
  struct Case {
    const char* name;
    int32_t bits;
    uint16_t tag;
    std::vector<int32_t> in;
    std::vector<int16_t> out;
  } cases[] = {
      {"8-bit", 8, 1, {0, 128, 255, 129}, {-32768, 0, 32512, 256}},
      {"16-bit", 16, 1, {0x8000, 0x7FFF, 1, 0xFFFF}, {-32768, 32767, 1, -1}},
      {"24-bit", 24, 1, {0x800000, 0x7FFFFF, 0x000100, 0xFFFFFF}, {-32768, 32767, 1, -1}},
      {"32-bit", 32, 1, {INT32_MIN, INT32_MAX, 0x10000, -1}, {-32768, 32767, 1, -1}},
      {"float", 32, 3, {-32768, 16384, 40000, -50000}, {-32768, 16384, 32767, -32768}},
  };
  for (const Case& c : cases) {
    // Stereo at 44100 Hz, so that the output is the samples themselves.
    PcmSound pcm;
    ASSERT_TRUE(DecodeWav(MakeWav(44100, 2, c.bits, c.in, c.tag), pcm)) << c.name;
    EXPECT_EQ(pcm.samples, c.out) << c.name;
  }
}

TEST(WavFile, MonoIsHeardOnBothSidesAndOtherRatesAreResampled) {
  PcmSound mono;
  ASSERT_TRUE(DecodeWav(MakeWav(44100, 1, 16, {100, -200, 300}), mono));
  EXPECT_EQ(mono.samples, (std::vector<int16_t>{100, 100, -200, -200, 300, 300}));
  // One second at 22050 Hz becomes one second at 44100 Hz, at the same level.
  std::vector<int32_t> tone;
  // 441 Hz at 22050 Hz is 50 samples a period, far below the band limit, so resampling should
  // barely change the peak.
  for (int i = 0; i < 22050; ++i) tone.push_back(static_cast<int32_t>(std::lround(10000 * std::sin(i * 2 * M_PI * 441 / 22050))));
  PcmSound up;
  ASSERT_TRUE(DecodeWav(MakeWav(22050, 1, 16, tone), up));
  // The length may differ by up to 64 frames, which leaves room for what a resampler adds or drops
  // at the ends.
  EXPECT_NEAR(static_cast<double>(up.Frames()), 44100.0, 64.0);
  int32_t peak = 0;
  for (int16_t v : up.samples) peak = std::max<int32_t>(peak, std::abs(v));
  EXPECT_NEAR(peak, 10000, 100);
}

TEST(WavFile, OtherCodecsGoThroughTheCodecLibrary) {
  // G.711 mu-law, 8 bits a sample: 0xFF is silence, 0x00 the most negative level.
  std::string data(800, '\xFF');
  // Alternates the two codes, starting with 0x00, so the sound swings between its lowest level and
  // silence.
  for (size_t i = 0; i < data.size(); i += 2) data[i] = '\x00';
  const std::string file = Riff(Chunk("fmt ", Format(7, 1, 8000, 8, 1)) + Chunk("data", data));
  PcmSound pcm;
  ASSERT_TRUE(DecodeWav(file, pcm));
  // 800 one-byte samples at 8000 Hz last 0.1 s, which is 4410 output frames.
  EXPECT_NEAR(static_cast<double>(pcm.Frames()), 800 * 44100 / 8000.0, 64.0);
  int32_t low = 0;
  for (int16_t v : pcm.samples) low = std::min<int32_t>(low, v);
  // The two levels average about -16000, so passing -20000 shows that the swing itself survived
  // decoding and resampling.
  EXPECT_LT(low, -20000);
  // A codec nobody knows fails the load.
  EXPECT_FALSE(DecodeWav(Riff(Chunk("fmt ", Format(0x7777, 1, 8000, 8, 1)) + Chunk("data", data)), pcm));
}

}  // namespace
