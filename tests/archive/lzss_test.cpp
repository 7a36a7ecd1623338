#include "archive/lzss.h"

#include <gtest/gtest.h>

#include <random>

#include "archive/archive_test_support.h"

namespace {

std::string Decode(const std::string& stream, size_t capacity, bool* overflow = nullptr) {
  std::string out(capacity, '\0');
  LzssResult r = DecodeLzss(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(),
                            reinterpret_cast<uint8_t*>(out.data()), out.size());
  if (overflow) *overflow = r.overflow;
  out.resize(r.produced);
  return out;
}

struct DecodeCase {
  const char* what;
  std::string stream;
  std::string expected;
};

TEST(Lzss, DecodesHandMadeStreams) {
  const DecodeCase cases[] = {
      // 1 'A' 1 'B', then six zero bits of padding that cannot complete a reference.
      {"literals", Bits("1 01000001  1 01000010"), "AB"},
      // p = 0, c = 0 at the very start copies two of the initial spaces.
      {"reference to the initial spaces", Bits("0 00000000 0000"), "  "},
      // 'x' lands at position 239; copying 5 bytes from 239 repeats what the copy writes.
      {"overlapping copy", Bits("1 01111000  0 11101111 0011"), "xxxxxx"},
      // 17 literals fill 239...255; an 11-byte copy from 250 reads l...q, whose writes wrap round
      // to positions 0...5, and then reads those back.
      {"wrap-round",
       Bits("1 01100001 1 01100010 1 01100011 1 01100100 1 01100101 1 01100110 1 01100111 1 01101000"
            "1 01101001 1 01101010 1 01101011 1 01101100 1 01101101 1 01101110 1 01101111 1 01110000"
            "1 01110001  0 11111010 1001"),
       "abcdefghijklmnopq" "lmnopq" "lmnop"},
      {"cut inside a literal byte", Bits("1 01000001 1 0100"), "A"},
      {"cut inside a reference", Bits("1 01000001 0 1110"), "A"},
      {"empty", "", ""},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.stream, 64), c.expected) << c.what;
}

TEST(Lzss, RefusesToWritePastTheCapacity) {
  bool overflow = false;
  // A 17-byte copy into a 10-byte buffer is malformed, not truncated silently.
  EXPECT_EQ(Decode(Bits("0 00000000 1111"), 10, &overflow), "");
  EXPECT_TRUE(overflow);
  EXPECT_EQ(Decode(Bits("0 00000000 1111"), 17, &overflow), std::string(17, ' '));
  EXPECT_FALSE(overflow);
  EXPECT_EQ(Decode(Bits("1 01000001 1 01000010"), 1, &overflow), "A");
  EXPECT_TRUE(overflow);
}

TEST(Lzss, MaxOutputBoundsEveryStream) {
  for (size_t n : {0u, 1u, 2u, 13u, 100u}) {
    for (char fill : {'\0', '\xFF', '\x0F'}) {
      std::string stream(n, fill);
      EXPECT_LE(Decode(stream, 4096).size(), LzssMaxOutput(n));
    }
  }
  // The densest stream: 17-byte references only, 8 of them in 13 bytes.
  std::string dense;
  for (int i = 0; i < 8; ++i) dense += "0 00000000 1111 ";
  ASSERT_EQ(Bits(dense).size(), 13u);
  EXPECT_EQ(Decode(Bits(dense), 4096).size(), 136u);
  EXPECT_LE(136u, LzssMaxOutput(13));
}

// An independent decoder written from the format, which fails when a stream reads a window
// position before anything was written there (239...255 at the start).
bool ReferenceDecode(const std::string& stream, std::string& out) {
  int window[256];
  for (int i = 0; i < 256; ++i) window[i] = i < 239 ? ' ' : -1;
  unsigned w = 239;
  size_t bit = 0, total = stream.size() * 8;
  auto read = [&](int n, uint32_t& v) {
    if (bit + static_cast<size_t>(n) > total) return false;
    v = 0;
    for (int i = 0; i < n; ++i, ++bit) v = (v << 1) | ((static_cast<unsigned char>(stream[bit / 8]) >> (7 - bit % 8)) & 1);
    return true;
  };
  out.clear();
  uint32_t flag, a, b;
  while (read(1, flag)) {
    if (flag) {
      if (!read(8, a)) break;
      out += static_cast<char>(a);
      window[w] = static_cast<int>(a);
      w = (w + 1) & 255;
    } else {
      if (!read(8, a) || !read(4, b)) break;
      for (uint32_t j = 0; j < b + 2; ++j) {
        int v = window[(a + j) & 255];
        if (v < 0) return false;
        out += static_cast<char>(v);
        window[w] = v;
        w = (w + 1) & 255;
      }
    }
  }
  return true;
}

TEST(Lzss, EncoderRoundTrips) {
  std::mt19937 random(7);
  std::string noise(100000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "*label" + std::to_string(i % 37) + "\nmov %1,%2   ; comment\n";
  std::string small_alphabet(50000, '\0');
  for (char& c : small_alphabet) c = "ab \0"[random() % 4];
  std::string all_values;
  for (int i = 0; i < 256 * 4; ++i) all_values += static_cast<char>(i);
  const std::string inputs[] = {"", "a", "  ", std::string(17, '\0'), std::string(1000, ' '), std::string(5000, 'z'),
                                noise, text, small_alphabet, all_values};
  for (const std::string& in : inputs) {
    std::string packed = EncodeLzss(in);
    EXPECT_EQ(Decode(packed, in.size() + kLzssSlackBytes), in) << in.size();
    std::string reference;
    EXPECT_TRUE(ReferenceDecode(packed, reference)) << "reads an unwritten window position, size " << in.size();
    EXPECT_EQ(reference, in);
  }
  EXPECT_LT(EncodeLzss(text).size(), text.size() / 3);
  EXPECT_LE(EncodeLzss(noise).size(), noise.size() * 9 / 8 + 1);
}

}  // namespace
