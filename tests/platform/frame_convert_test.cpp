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

}  // namespace
