// The JPEG decoder on the less common layouts and on sizes at and beyond the limit.
#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "gfx/picture_decoders.h"
#include "gfx/picture_fixtures.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

void ExpectNear(Bgr got, Bgr want, int tolerance, const char* label) {
  EXPECT_NEAR(got.b, want.b, tolerance) << label << " " << got;
  EXPECT_NEAR(got.g, want.g, tolerance) << label << " " << got;
  EXPECT_NEAR(got.r, want.r, tolerance) << label << " " << got;
}

Bgr PixelOf(const DibImage& dib, int32_t x, int32_t y) {
  const uint8_t* p = dib.row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

TEST(JpegDecoder, GreyAndCmykBecomeBgr) {
  DibImage dib;
  const std::string grey = MakeGreyJpegFile(8, 8, 77);
  ASSERT_TRUE(DecodeJpeg(Bytes(grey), grey.size(), dib));
  ExpectNear(PixelOf(dib, 7, 7), {77, 77, 77}, 1, "grey");

  // Stored the way most writers store CMYK: 255 means no ink.
  const uint8_t paper[4] = {255, 255, 255, 255};
  const uint8_t magenta[4] = {255, 0, 255, 255};
  const uint8_t black[4] = {255, 255, 255, 0};
  for (const auto& [cmyk, want, label] : {std::tuple{paper, Bgr{255, 255, 255}, "paper"},
                                          std::tuple{magenta, Bgr{255, 0, 255}, "magenta"},
                                          std::tuple{black, Bgr{0, 0, 0}, "black"}}) {
    const std::string file = MakeCmykJpegFile(8, 8, cmyk);
    ASSERT_TRUE(DecodeJpeg(Bytes(file), file.size(), dib)) << label;
    ExpectNear(PixelOf(dib, 3, 3), want, 3, label);
  }
}

TEST(JpegDecoder, SizeLimitAndDataThatEndsEarly) {
  DibImage dib;
  const std::string widest = MakeGreyJpegFile(kMaxPictureDimension, 1, 10);
  EXPECT_TRUE(DecodeJpeg(Bytes(widest), widest.size(), dib));
  EXPECT_EQ(dib.width, kMaxPictureDimension);
  const std::string too_wide = MakeGreyJpegFile(kMaxPictureDimension + 1, 1, 10);
  EXPECT_FALSE(DecodeJpeg(Bytes(too_wide), too_wide.size(), dib));
  EXPECT_TRUE(dib.empty());

  // Cut inside the scan data: the picture keeps its size, the first rows their colour. The rows
  // below the top one are noise, so that the scan data makes up most of the file.
  std::vector<Rgba> pixels = Solid(64, 64, {200, 40, 40, 255});
  std::mt19937 rng(5);
  for (size_t k = 64 * 8; k < pixels.size(); ++k) pixels[k] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255};
  const std::string full = MakeJpegFile(64, 64, pixels);
  const std::string cut = full.substr(0, full.size() * 2 / 3);
  ASSERT_TRUE(DecodeJpeg(Bytes(cut), cut.size(), dib));
  EXPECT_EQ(dib.height, 64);
  ExpectNear(PixelOf(dib, 0, 0), {40, 40, 200}, 3, "first row");
  for (size_t n : {size_t{0}, size_t{2}, size_t{100}}) EXPECT_FALSE(DecodeJpeg(Bytes(full), n, dib)) << n;
}

}  // namespace
