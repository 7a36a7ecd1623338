/*
 * Builds small PNG files by hand and checks the exact pixels that come back. One test loads
 * several pixel layouts as surfaces from the test folder. The other calls the module's two entries
 * directly: the info entry takes a path and an offset and reports the size, then the load entry
 * fills a buffer from the picture just accepted, so the order of the calls matters.
 */
#include "ext/png_module.h"

#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "gfx/picture_fixtures.h"
#include "gfx/picture_test_folder.h"
#include "platform/native_modules.h"

namespace {

// The engine's own PNG reader, registered as "mvpng.dll": through the picture loader and through
// its two entries.
class PngModule : public LoadPictureTest {};

TEST_F(PngModule, ReadsEveryLayoutThroughThePictureLoader) {
  PngLayout grey{0, 8};
  Put("grey.png", MakePngRaw(2, 1, grey, {std::string("\x4d\x4d", 2)}));
  PngLayout indexed{3, 8, false, {{10, 20, 30, 255}, {40, 50, 60, 100}}};
  Put("indexed.png", MakePngRaw(2, 1, indexed, {std::string("\x00\x01", 2)}));
  PngLayout deep{6, 16};  // RGBA, 16 bits a channel, big-endian
  Put("deep.png", MakePngRaw(1, 1, deep, {std::string("\xff\xff\x80\x00\x00\x00\xff\xff", 8)}));
  PngLayout interlaced{2, 8, true};
  std::vector<std::string> rows;
  // Each pixel gets its own red and green pair, so a pixel that deinterlacing puts in the wrong
  // place changes the result.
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
  // With ":a;" the 2-pixel picture comes back 4 wide, colours on the left and masks on the right.
  // A mask is 255 minus the PNG alpha: 255 gives 0 and 100 gives 155.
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

TEST_F(PngModule, EntriesRefuseOversizeAndReadAtAnOffset) {
  void* module = OpenModule("mvpng.dll");
  auto get_info = reinterpret_cast<PngGetInfoEntry>(ModuleEntry(module, "PngGetInfo"));
  auto load = reinterpret_cast<PngLoadEntry>(ModuleEntry(module, "PngLoad"));
  ASSERT_TRUE(get_info && load);
  PngLayout grey{0, 8};
  // The row is complete, so the width, one over the limit, is what gets the picture refused.
  Put("wide.png", MakePngRaw(kMaxPngDimension + 1, 1, grey, {std::string(kMaxPngDimension + 1, '\0')}));
  Put("padded.png", "0123456" + MakePngRaw(1, 1, grey, {std::string("\x21", 1)}));
  const std::string wide = folder.path + "/wide.png", padded = folder.path + "/padded.png";
  int32_t w = -1, rows = -1;
  EXPECT_EQ(get_info(&w, &rows, wide.c_str(), 0, 0, 1), 0);
  uint8_t bits[4] = {0, 0, 0, 0};
  EXPECT_EQ(load(bits), 0) << "nothing to load after a refused picture";
  EXPECT_EQ(get_info(&w, &rows, padded.c_str(), 0, 0, 1), 0);
  EXPECT_EQ(get_info(&w, &rows, padded.c_str(), -1, 0, 1), 0);
  // The PNG starts after the seven bytes "0123456"; offsets 0 and -1 are refused above.
  ASSERT_EQ(get_info(&w, &rows, padded.c_str(), 7, 0, 1), 1);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(rows, 1);
  ASSERT_EQ(load(bits), 1);
  EXPECT_EQ(bits[0], 0x21);
  EXPECT_EQ(bits[3], 0) << "row padding is not written";
  CloseModule(module);
}

}  // namespace
