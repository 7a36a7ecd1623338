#include "platform/frame_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(FrameConvert, FlipsRowsAndPacksBgrIntoXrgb) {
  // 3 x 2, stride 12 (three pad bytes); the first row given is the bottom row.
  const uint8_t bottom_up[] = {
      0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xEE, 0xEE, 0xEE,
      0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0xEE, 0xEE, 0xEE,
  };
  const int32_t pitch = 16;  // one spare pixel a row, which must stay untouched
  std::vector<uint8_t> out(static_cast<size_t>(pitch) * 2, 0xAB);
  ConvertBottomUpBgr24ToXrgb32(bottom_up, 3, 2, 12, out.data(), pitch);
  auto pixel = [&](int x, int y) {
    uint32_t value = 0;
    std::memcpy(&value, out.data() + y * pitch + x * 4, 4);
    return value;
  };
  EXPECT_EQ(pixel(0, 0), 0x00131211u);
  EXPECT_EQ(pixel(2, 0), 0x00191817u);
  EXPECT_EQ(pixel(0, 1), 0x00030201u);
  EXPECT_EQ(pixel(1, 1), 0x00060504u);
  EXPECT_EQ(pixel(3, 0), 0xABABABABu);
  EXPECT_EQ(pixel(3, 1), 0xABABABABu);
}

TEST(FrameConvert, OpaqueBoundsHoldEveryPixelWithAlpha) {
  const int32_t w = 5, h = 4;
  std::vector<uint8_t> bgra(static_cast<size_t>(w * h * 4), 0);
  auto alpha = [&](int x, int y, uint8_t a) { bgra[static_cast<size_t>((y * w + x) * 4 + 3)] = a; };
  PixelBounds none = OpaqueBounds(bgra.data(), w, h);
  EXPECT_EQ(none.width, 0);  // all transparent: nothing to draw
  alpha(3, 1, 1);
  alpha(1, 2, 255);
  // Colour bytes without alpha do not count.
  bgra[static_cast<size_t>((3 * w + 4) * 4)] = 0xFF;
  const PixelBounds b = OpaqueBounds(bgra.data(), w, h);
  EXPECT_EQ(b.x, 1);
  EXPECT_EQ(b.y, 1);
  EXPECT_EQ(b.width, 3);
  EXPECT_EQ(b.height, 2);
  alpha(0, 3, 9);
  alpha(4, 0, 9);
  const PixelBounds all = OpaqueBounds(bgra.data(), w, h);
  EXPECT_EQ(all.x, 0);
  EXPECT_EQ(all.y, 0);
  EXPECT_EQ(all.width, w);
  EXPECT_EQ(all.height, h);
}

}  // namespace
