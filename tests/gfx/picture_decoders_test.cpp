// The JPEG decoder and the PNG reader module on the less common layouts and on sizes at and
// beyond the limit.
#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "gfx/picture_decoders.h"
#include "gfx/picture_fixtures.h"
#include "gfx/picture_test_folder.h"
#include "platform/native_modules.h"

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

TEST_F(LoadPictureTest, PngLayouts) {
  PngLayout grey{0, 8};
  Put("grey.png", MakePngRaw(2, 1, grey, {std::string("\x4d\x4d", 2)}));
  PngLayout indexed{3, 8, false, {{10, 20, 30, 255}, {40, 50, 60, 100}}};
  Put("indexed.png", MakePngRaw(2, 1, indexed, {std::string("\x00\x01", 2)}));
  PngLayout deep{6, 16};  // RGBA, 16 bits a channel, big-endian
  Put("deep.png", MakePngRaw(1, 1, deep, {std::string("\xff\xff\x80\x00\x00\x00\xff\xff", 8)}));
  PngLayout interlaced{2, 8, true};
  std::vector<std::string> rows;
  for (int y = 0; y < 3; ++y) {
    std::string row;
    for (int x = 0; x < 3; ++x) row += {static_cast<char>(10 * x), static_cast<char>(10 * y), 7};
    rows.push_back(row);
  }
  Put("interlaced.png", MakePngRaw(3, 3, interlaced, rows));

  Surface g;
  ASSERT_EQ(Load(g, "grey.png"), "");
  EXPECT_EQ(GetPixel(g, 1, 0), (Bgr{77, 77, 77}));

  Surface p;
  ASSERT_EQ(Load(p, ":a;indexed.png"), "");
  ASSERT_EQ(p.dib.width, 4);
  EXPECT_EQ(GetPixel(p, 0, 0), (Bgr{30, 20, 10}));
  EXPECT_EQ(GetPixel(p, 1, 0), (Bgr{60, 50, 40}));
  EXPECT_EQ(GetPixel(p, 2, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(GetPixel(p, 3, 0), (Bgr{155, 155, 155}));

  Surface d;
  ASSERT_EQ(Load(d, "deep.png"), "");
  EXPECT_EQ(GetPixel(d, 0, 0), (Bgr{0, 128, 255}));

  Surface i;
  ASSERT_EQ(Load(i, "interlaced.png"), "");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(GetPixel(i, x, y), (Bgr{7, static_cast<uint8_t>(10 * y), static_cast<uint8_t>(10 * x)})) << x << "," << y;
}

TEST_F(LoadPictureTest, PngModuleEntriesRefuseOversizeAndReadAtAnOffset) {
  void* module = OpenModule("mvpng.dll");
  auto get_info = reinterpret_cast<PngGetInfoEntry>(ModuleEntry(module, "PngGetInfo"));
  auto load = reinterpret_cast<PngLoadEntry>(ModuleEntry(module, "PngLoad"));
  ASSERT_TRUE(get_info && load);
  PngLayout grey{0, 8};
  Put("wide.png", MakePngRaw(kMaxPngDimension + 1, 1, grey, {std::string(kMaxPngDimension + 1, '\0')}));
  Put("padded.png", "0123456" + MakePngRaw(1, 1, grey, {std::string("\x21", 1)}));
  const std::string wide = folder.path + "/wide.png", padded = folder.path + "/padded.png";
  int32_t w = -1, rows = -1;
  EXPECT_EQ(get_info(&w, &rows, wide.c_str(), 0, 0, 1), 0);
  uint8_t bits[4] = {0, 0, 0, 0};
  EXPECT_EQ(load(bits), 0) << "nothing to load after a refused picture";
  EXPECT_EQ(get_info(&w, &rows, padded.c_str(), 0, 0, 1), 0);
  EXPECT_EQ(get_info(&w, &rows, padded.c_str(), -1, 0, 1), 0);
  ASSERT_EQ(get_info(&w, &rows, padded.c_str(), 7, 0, 1), 1);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(rows, 1);
  ASSERT_EQ(load(bits), 1);
  EXPECT_EQ(bits[0], 0x21);
  EXPECT_EQ(bits[3], 0) << "row padding is not written";
  CloseModule(module);
}

}  // namespace
