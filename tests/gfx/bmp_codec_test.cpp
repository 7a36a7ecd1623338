/*
 * Checks the BMP reader and writer on byte strings held in memory. Reader tests start from a
 * BmpFields record, which BuildBmp lays out as headers, palette and pixels; Decode then hands the
 * bytes to DecodeBmp and the tests inspect the resulting DibImage or error code. Writer tests run
 * the other way: they fill a DibImage, encode it, compare header fields at fixed byte offsets and
 * decode the result again. Since the input files are assembled without the writer, a mistake
 * shared by reader and writer cannot cancel out in the reader tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "gfx/bmp_codec.h"
#include "gfx_test_support.h"

namespace {

// Appends the low 16 bits, low byte first as BMP stores them; higher bits are dropped.
void PutU16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PutU32(std::string& s, uint32_t v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}
// Reads four bytes, low byte first; the caller must make sure that at + 3 is inside the string.
// The top byte is widened to unsigned before the shift so that a value of 0x80 or more does not
// reach the sign bit of an int.
uint32_t GetU32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// The defaults describe an uncompressed 3 x 2 24-bit picture with its pixels still to be filled
// in. Fields are written as given and not checked against each other, which lets a test change one
// and leave the rest valid.
struct BmpFields {
  int32_t width = 3;
  int32_t height = 2;
  uint32_t bits = 24;
  uint32_t compression = 0;
  uint32_t clr_used = 0;
  uint32_t off_bits = 54;
  std::string palette;  // raw bytes after the info header
  std::string pixels;   // raw bytes after the palette
};

// A BMP file built field by field, independently of the writer under test.
std::string BuildBmp(const BmpFields& b) {
  std::string s;
  // 19778 is 0x4D42, so the low byte first gives the letters "BM".
  PutU16(s, 19778);
  PutU32(s, static_cast<uint32_t>(54 + b.palette.size() + b.pixels.size()));
  PutU32(s, 0);
  PutU32(s, b.off_bits);
  PutU32(s, 40);
  // The casts keep the bit pattern of negative sizes: a height of -2 is written as FE FF FF FF.
  PutU32(s, static_cast<uint32_t>(b.width));
  PutU32(s, static_cast<uint32_t>(b.height));
  PutU16(s, 1);
  PutU16(s, b.bits);
  PutU32(s, b.compression);
  PutU32(s, 0);
  PutU32(s, 2835);
  PutU32(s, 2835);
  PutU32(s, b.clr_used);
  PutU32(s, 0);
  return s + b.palette + b.pixels;
}

BmpError Decode(const std::string& bytes, DibImage& out) {
  return DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

// A 3 x 2 24-bit file: stride 12 (9 bytes and 3 of padding), bottom row first.
BmpFields Small24() {
  BmpFields b;
  // The explicit length keeps the zero padding bytes; without it the string would end at the first
  // zero.
  b.pixels = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\0\0\0", 12) +  // bottom row
             std::string("\x11\x12\x13\x14\x15\x16\x17\x18\x19\0\0\0", 12);   // top row
  return b;
}

// Valid for 24-bit pictures only, at three bytes a pixel with blue first. Row 0 is the top row.
Bgr PixelOf(const DibImage& d, int32_t x, int32_t y) {
  const uint8_t* p = d.row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

}  // namespace

TEST(BmpRead, TwentyFourBitRowsBottomUp) {
  DibImage d;
  ASSERT_EQ(Decode(BuildBmp(Small24()), d), BmpError::None);
  EXPECT_EQ(d.width, 3);
  EXPECT_EQ(d.height, 2);
  EXPECT_EQ(d.stride, 12);
  // The file's own image size field is 0, so this is worked out from the geometry: stride 12 times
  // 2 rows.
  EXPECT_EQ(d.image_size, 24);
  EXPECT_EQ(d.palette_count, 0);
  EXPECT_EQ(d.bits_per_pixel(), 24);
  EXPECT_EQ(PixelOf(d, 0, 0), (Bgr{0x11, 0x12, 0x13}));
  EXPECT_EQ(PixelOf(d, 2, 1), (Bgr{0x07, 0x08, 0x09}));
  EXPECT_EQ(d.file_header.type, 19778);
  EXPECT_EQ(d.info_header.x_pels_per_meter, 2835);
}

// The pixels follow the palette directly; the header's pixel offset is not used.
TEST(BmpRead, PixelOffsetFieldIsIgnored) {
  // The values point before the file, inside the headers and far past the end; the same pixels
  // must come out each time.
  for (uint32_t off : {0u, 1u, 53u, 9999u, 0xFFFFFFFFu}) {
    BmpFields b = Small24();
    b.off_bits = off;
    DibImage d;
    ASSERT_EQ(Decode(BuildBmp(b), d), BmpError::None);
    EXPECT_EQ(PixelOf(d, 0, 0), (Bgr{0x11, 0x12, 0x13}));
  }
}

TEST(BmpRead, PaletteEntriesFromColoursUsed) {
  BmpFields b;
  b.width = 5;  // stride 8
  b.height = 1;
  b.bits = 8;
  b.clr_used = 3;
  b.palette = std::string("\x10\x20\x30\0\x11\x21\x31\0\x12\x22\x32\0", 12);
  b.pixels = std::string("\x02\x01\x00\x02\x01\0\0\0", 8);
  DibImage d;
  ASSERT_EQ(Decode(BuildBmp(b), d), BmpError::None);
  EXPECT_EQ(d.bits_per_pixel(), 8);
  // The file holds 3 entries, but the palette in memory has room for 256, at 4 bytes each. Entry 2
  // therefore starts at byte 8, and byte 12 is the first one the file did not supply.
  EXPECT_EQ(d.palette_count, 256);
  ASSERT_EQ(d.palette.size(), 1024u);
  EXPECT_EQ(d.palette[8], 0x12);
  EXPECT_EQ(d.palette[12], 0);  // entries not in the file are zero
  EXPECT_EQ(d.row(0)[0], 2);
  EXPECT_EQ(d.row(0)[4], 1);
}

TEST(BmpRead, TopDownRowsAreTurned) {
  BmpFields b = Small24();
  b.height = -2;
  DibImage d;
  ASSERT_EQ(Decode(BuildBmp(b), d), BmpError::None);
  EXPECT_EQ(d.height, 2);
  // The sign is dropped from the stored header too, so later code sees an ordinary positive
  // height.
  EXPECT_EQ(d.info_header.height, 2);
  EXPECT_EQ(PixelOf(d, 0, 0), (Bgr{0x01, 0x02, 0x03}));  // first stored row is the top one
  EXPECT_EQ(PixelOf(d, 0, 1), (Bgr{0x11, 0x12, 0x13}));
}

// Depths the blitters do not draw are converted on reading.
TEST(BmpRead, OtherDepthsAreConverted) {
  {  // 1 bit, 10 x 1: bits 1011001110 -> stride 4
    BmpFields b;
    b.width = 10;
    b.height = 1;
    b.bits = 1;
    // Colours used stays 0 here, which at 1 bit means the full two entries. Eight palette bytes
    // must be skipped to reach the pixels.
    b.palette = std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
    // The highest bit is the leftmost pixel: 0xB3 gives 10110011 and the top two bits of 0x80 give
    // the last 1 and 0.
    b.pixels = std::string("\xB3\x80\0\0", 4);
    DibImage d;
    ASSERT_EQ(Decode(BuildBmp(b), d), BmpError::None);
    EXPECT_EQ(d.bits_per_pixel(), 8);
    EXPECT_EQ(d.palette_count, 256);
    const uint8_t expect[10] = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(d.row(0)[x], expect[x]) << x;
    EXPECT_EQ(d.palette[4], 0xFF);
  }
  {  // 4 bits, 3 x 1: nibbles 0xA, 0x3, 0xF
    BmpFields b;
    b.height = 1;
    b.bits = 4;
    b.clr_used = 16;
    b.palette = std::string(64, '\x05');
    // The high nibble comes first. With an odd width, the low nibble of 0xF0 belongs to no pixel.
    b.pixels = std::string("\xA3\xF0\0\0", 4);
    DibImage d;
    ASSERT_EQ(Decode(BuildBmp(b), d), BmpError::None);
    EXPECT_EQ(d.row(0)[0], 0xA);
    EXPECT_EQ(d.row(0)[1], 0x3);
    EXPECT_EQ(d.row(0)[2], 0xF);
  }
  {  // 16 bits 5-5-5: 0x7FFF white, 0x7C00 red, 0x001F blue, 0x0421 (1,1,1)
    BmpFields b;
    b.width = 4;
    b.height = 1;
    b.bits = 16;
    // Each pixel is a 16-bit word, low byte first. Widening must take 31 to 255 and 1 to 8; a
    // plain shift by three would leave white at 248.
    b.pixels = std::string("\xFF\x7F\x00\x7C\x1F\x00\x21\x04", 8);
    DibImage d;
    ASSERT_EQ(Decode(BuildBmp(b), d), BmpError::None);
    EXPECT_EQ(d.bits_per_pixel(), 24);
    EXPECT_EQ(PixelOf(d, 0, 0), (Bgr{255, 255, 255}));
    EXPECT_EQ(PixelOf(d, 1, 0), (Bgr{0, 0, 255}));
    EXPECT_EQ(PixelOf(d, 2, 0), (Bgr{255, 0, 0}));
    EXPECT_EQ(PixelOf(d, 3, 0), (Bgr{8, 8, 8}));
  }
  {  // 32 bits: the fourth byte is dropped
    BmpFields b;
    b.width = 2;
    b.height = 1;
    b.bits = 32;
    b.pixels = std::string("\x01\x02\x03\x99\x04\x05\x06\x98", 8);
    DibImage d;
    ASSERT_EQ(Decode(BuildBmp(b), d), BmpError::None);
    EXPECT_EQ(d.stride, 8);
    EXPECT_EQ(PixelOf(d, 1, 0), (Bgr{4, 5, 6}));
  }
}

// A compressed picture gets its size but its pixels are not read (they stay zero).
TEST(BmpRead, CompressedPixelsAreNotRead) {
  BmpFields b = Small24();
  b.compression = 1;
  // Two bytes are far fewer than the 24 an uncompressed picture of this size needs, yet the decode
  // must succeed.
  b.pixels = "xy";
  DibImage d;
  ASSERT_EQ(Decode(BuildBmp(b), d), BmpError::None);
  EXPECT_EQ(d.width, 3);
  EXPECT_EQ(d.height, 2);
  EXPECT_EQ(d.bits, std::vector<uint8_t>(24, 0));
}

TEST(BmpRead, MalformedImagesAreRefused) {
  struct Case {
    const char* label;
    BmpFields parsed;
    BmpError error;
  };
  std::vector<Case> cases;
  // Each case alters a fresh copy of a valid file, so the expected error comes from that one
  // change.
  auto add = [&](const char* label, BmpError error, auto change) {
    BmpFields b = Small24();
    change(b);
    cases.push_back({label, b, error});
  };
  add("zero width", BmpError::BadDimensions, [](BmpFields& b) { b.width = 0; });
  add("negative width", BmpError::BadDimensions, [](BmpFields& b) { b.width = -3; });
  add("zero height", BmpError::BadDimensions, [](BmpFields& b) { b.height = 0; });
  // Only 420,000 bytes at two rows, so the side length itself must be limited, not just the area.
  add("huge width", BmpError::TooLarge, [](BmpFields& b) { b.width = 70000; });
  // INT_MIN has no positive counterpart in 32 bits, so it cannot simply be negated like other
  // top-down heights.
  add("most negative height", BmpError::TooLarge, [](BmpFields& b) { b.height = INT_MIN; });
  // The file holds just 24 pixel bytes, so TooLarge rather than Truncated shows that the size is
  // checked before the data length.
  add("huge area", BmpError::TooLarge, [](BmpFields& b) { b.width = b.height = 20000; });
  add("huge area compressed", BmpError::TooLarge, [](BmpFields& b) {
    b.width = b.height = 20000;
    b.compression = 1;
  });
  add("depth 0", BmpError::UnsupportedDepth, [](BmpFields& b) { b.bits = 0; });
  add("depth 7", BmpError::UnsupportedDepth, [](BmpFields& b) { b.bits = 7; });
  add("depth 48", BmpError::UnsupportedDepth, [](BmpFields& b) { b.bits = 48; });
  // The palette is supplied in full, so the count of 257 is at fault and not missing data.
  add("more colours than the depth has", BmpError::BadPalette, [](BmpFields& b) {
    b.bits = 8;
    b.clr_used = 257;
    b.palette = std::string(257 * 4, '\0');
  });
  add("palette runs past the end", BmpError::Truncated, [](BmpFields& b) {
    b.bits = 8;
    b.clr_used = 200;
    b.palette = std::string(16, '\0');
    b.pixels.clear();
  });
  add("pixels one byte short", BmpError::Truncated, [](BmpFields& b) { b.pixels.pop_back(); });
  // Three rows need 36 bytes and the file has 24.
  add("height larger than the data", BmpError::Truncated, [](BmpFields& b) { b.height = 3; });

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DibImage d;
    d.bits.assign(5, 1);  // must be cleared on failure
    EXPECT_EQ(Decode(BuildBmp(c.parsed), d), c.error);
    EXPECT_TRUE(d.empty());
  }
}

// Every cut of a valid file is refused, and nothing beyond the cut is read (checked under ASan
// by handing over an exactly sized heap copy).
TEST(BmpRead, EveryTruncationIsRefused) {
  BmpFields b;
  b.width = 3;
  b.height = 2;
  b.bits = 8;
  b.clr_used = 2;
  b.palette = std::string(8, '\x07');
  b.pixels = std::string(8, '\x01');
  const std::string full = BuildBmp(b);
  DibImage d;
  ASSERT_EQ(Decode(full, d), BmpError::None);
  // The full file is 54 + 8 + 8 = 70 bytes, so the cuts fall in the headers, the palette and the
  // pixels. A length of 0 is included.
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
    EXPECT_EQ(DecodeBmp(cut.data(), cut.size(), d), BmpError::Truncated) << n;
  }
}

TEST(BmpWrite, TwentyFourBitRoundTripOddWidths) {
  std::mt19937 rng(7);
  // Each of these widths needs row padding: width 5 has 15 bytes of pixels in a stride of 16,
  // width 33 has 99 in 100.
  for (int32_t width : {1, 2, 3, 5, 7, 33}) {
    SCOPED_TRACE(width);
    DibImage d;
    ASSERT_TRUE(AllocateDib(d, width, 3, 24));
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t i = 0; i < 3 * width; ++i) d.row(y)[i] = static_cast<uint8_t>(rng());
    const std::string bytes = EncodeBmp(d);
    const uint32_t stride = (24 * static_cast<uint32_t>(width) + 31) / 32 * 4;
    ASSERT_EQ(bytes.size(), 54 + stride * 3);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(GetU32(bytes, 2), 54 + stride * 3);  // bfSize
    EXPECT_EQ(GetU32(bytes, 10), 54u);              // bfOffBits
    EXPECT_EQ(GetU32(bytes, 14), 40u);
    EXPECT_EQ(GetU32(bytes, 18), static_cast<uint32_t>(width));
    EXPECT_EQ(GetU32(bytes, 22), 3u);
    // The word at 28 holds the depth in its low half and the start of the compression field above
    // it, hence the mask.
    EXPECT_EQ(GetU32(bytes, 28) & 0xFFFF, 24u);
    EXPECT_EQ(GetU32(bytes, 46), 0u);  // colours used
    DibImage back;
    ASSERT_EQ(Decode(bytes, back), BmpError::None);
    EXPECT_EQ(back.width, width);
    EXPECT_EQ(back.stride, static_cast<int32_t>(stride));
    // Compares whole rows, padding included.
    EXPECT_EQ(back.bits, d.bits);
  }
}

TEST(BmpWrite, EightBitPaletteSizes) {
  DibImage d;
  ASSERT_TRUE(AllocateDib(d, 5, 2, 8));
  for (size_t i = 0; i < d.palette.size(); ++i) d.palette[i] = static_cast<uint8_t>(i * 7);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 5; ++x) d.row(y)[x] = static_cast<uint8_t>(x * 13 + y);

  // Colours used 0: the whole palette is written, pixels at 54 + 1024.
  std::string bytes = EncodeBmp(d);
  EXPECT_EQ(GetU32(bytes, 10), 1078u);
  // Width 5 has a stride of 8, so two rows take 16 bytes.
  EXPECT_EQ(GetU32(bytes, 2), 1078u + 16);
  EXPECT_EQ(bytes.size(), 1078u + 16);
  DibImage back;
  ASSERT_EQ(Decode(bytes, back), BmpError::None);
  EXPECT_EQ(back.palette, d.palette);
  EXPECT_EQ(back.bits, d.bits);

  // Colours used 16: exactly 16 entries.
  d.info_header.clr_used = 16;
  bytes = EncodeBmp(d);
  EXPECT_EQ(GetU32(bytes, 10), 54u + 64);
  EXPECT_EQ(GetU32(bytes, 46), 16u);
  ASSERT_EQ(Decode(bytes, back), BmpError::None);
  // Only 16 entries of 4 bytes were written, so the rest of the palette cannot match. The pixels
  // still must, although values such as 53 lie beyond the 16 entries.
  EXPECT_TRUE(std::equal(d.palette.begin(), d.palette.begin() + 64, back.palette.begin()));
  EXPECT_EQ(back.bits, d.bits);
}

TEST(BmpWrite, EmptyPictureWritesNothing) { EXPECT_TRUE(EncodeBmp(DibImage{}).empty()); }
