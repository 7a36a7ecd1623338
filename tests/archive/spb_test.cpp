#include "archive/spb.h"

#include <gtest/gtest.h>

#include <random>

#include "archive/archive_test_support.h"

namespace {

SpbStatus Decode(const std::string& stream, DecodedPicture& out) {
  return DecodeSpb(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), out);
}

std::vector<int> PixelAt(const DecodedPicture& p, int x, int row) {
  const uint8_t* px = p.Pixel(x, row);
  return {px[0], px[1], px[2]};
}

TEST(Spb, DecodesAHandMadeThreeByTwoPicture) {
  // Scan order in each plane: (0,0) (1,0) (2,0), then (2,1) (1,1) (0,1).
  std::string stream = Bits(
      "0000000000000011 0000000000000010"  // width 3, height 2
      // blue: v = 10; code 0 repeats it four times; code 7 + bit 1 gives 2-bit deltas:
      // m = 3 adds 2 (stored at (0,1)), then m = 2 subtracts 1 and two zeros, all past the end.
      "00001010 000 1111 11 10 00 00"
      // green: v = 200; code 6 gives k = 8, raw values 1 2 3 4; code 1 gives k = 3: m = 1 adds 1.
      "11001000 110 00000001 00000010 00000011 00000100 001 001 000 000 000"
      // red: v = 0; code 7 + bit 0 gives 1-bit deltas 1 0 1 1; code 2 gives k = 4: m = 4
      // subtracts 2.
      "00000000 1110 1 0 1 1 010 0100 0000 0000 0000");
  DecodedPicture p;
  ASSERT_EQ(Decode(stream, p), SpbStatus::Ok);
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  EXPECT_EQ(PixelAt(p, 0, 0), (std::vector<int>{10, 200, 0}));
  EXPECT_EQ(PixelAt(p, 1, 0), (std::vector<int>{10, 1, 1}));
  EXPECT_EQ(PixelAt(p, 2, 0), (std::vector<int>{10, 2, 1}));
  EXPECT_EQ(PixelAt(p, 2, 1), (std::vector<int>{10, 3, 2}));
  EXPECT_EQ(PixelAt(p, 1, 1), (std::vector<int>{10, 4, 3}));
  EXPECT_EQ(PixelAt(p, 0, 1), (std::vector<int>{12, 5, 1}));
}

TEST(Spb, ReadsOneBitsPastTheEndOfTheData) {
  // 2 x 1 with no pixel data: v = 255, code 7 + bit 1 (2-bit deltas), m = 3 adds 2 -> 1.
  DecodedPicture p;
  ASSERT_EQ(Decode(Bits("0000000000000010 0000000000000001"), p), SpbStatus::Ok);
  EXPECT_EQ(PixelAt(p, 0, 0), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(PixelAt(p, 1, 0), (std::vector<int>{1, 1, 1}));
}

TEST(Spb, RefusesEmptyAndHugePictures) {
  DecodedPicture p;
  EXPECT_EQ(Decode(Bits("0000000000000000 0000000000000101"), p), SpbStatus::EmptyPicture);
  EXPECT_EQ(Decode(Bits("0000000000000101 0000000000000000"), p), SpbStatus::EmptyPicture);
  // 4097 x 4097 is past the 16-million-pixel limit; so is an empty stream (65535 x 65535).
  EXPECT_EQ(Decode(Bits("0001000000000001 0001000000000001"), p), SpbStatus::PictureTooLarge);
  EXPECT_EQ(Decode("", p), SpbStatus::PictureTooLarge);
  EXPECT_EQ(Decode(Bits("0001000000000000 0001000000000000"), p), SpbStatus::Ok);  // 4096 x 4096 fits
}

TEST(Spb, EncoderRoundTrips) {
  std::mt19937 random(11);
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1, 1}, Size{1, 7}, Size{7, 1}, Size{2, 2}, Size{3, 2}, Size{5, 3}, Size{64, 48}, Size{301, 17}}) {
    for (int kind = 0; kind < 3; ++kind) {
      DecodedPicture in;
      in.width = size.w;
      in.height = size.h;
      in.bgr.resize(static_cast<size_t>(size.w * size.h * 3));
      for (size_t i = 0; i < in.bgr.size(); ++i) {
        if (kind == 0) in.bgr[i] = static_cast<uint8_t>(random());              // noise: raw groups
        else if (kind == 1) in.bgr[i] = static_cast<uint8_t>(i / 3 % 7 * 9);    // small steps
        else in.bgr[i] = static_cast<uint8_t>(i % 3 == 0 ? 40 : 200);           // flat planes
      }
      std::string stream = EncodeSpb(in);
      DecodedPicture out;
      ASSERT_EQ(Decode(stream, out), SpbStatus::Ok);
      EXPECT_EQ(out.width, in.width);
      EXPECT_EQ(out.height, in.height);
      EXPECT_EQ(out.bgr, in.bgr) << size.w << "x" << size.h << " kind " << kind;
      // Flat planes cost the least a group can: 3 bits per four pixels in each plane.
      if (kind == 2) {
        EXPECT_LE(stream.size(), 4 + 3 + static_cast<size_t>(size.w * size.h) * 9 / 32 + 2);
      }
    }
  }
}

}  // namespace
