// LoadPicture on loose files made in the test: every picture kind, cells and delays, filters,
// reuse by name, misses and their switches, masks, rectangles, and bad files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/message_pump.h"
#include "archive/plugin_interface.h"
#include "archive/spb.h"
#include "ext/png_module.h"
#include "gfx/gfx_test_support.h"
#include "gfx/load_picture.h"
#include "gfx/picture_fixtures.h"
#include "gfx/picture_test_folder.h"
#include "platform/files.h"
#include "platform/native_modules.h"
#include "text/name_logs.h"

namespace {

// The three channels differ widely, so a decoder that swapped red and blue would fail the pixel
// checks even within the JPEG tolerance.
constexpr Rgba kOrange{250, 120, 30, 255};

TEST_F(LoadPictureTest, LoadsEveryKindOfLooseFile) {
  DecodedPicture spb;
  spb.width = 3;
  spb.height = 2;
  // Decoded SPB pixels are stored blue, green, red, so kOrange's fields go in backwards. Six
  // pixels fill the 3 x 2 picture.
  for (int i = 0; i < 6; ++i) spb.bgr.insert(spb.bgr.end(), {kOrange.b, kOrange.g, kOrange.r});
  Put("a.bmp", MakeBmpFile(3, 2, Solid(3, 2, kOrange)));
  // Each pixel is index 1 and entry 0 is black, so the file has a palette to keep. The capital
  // extension also has to be recognised.
  Put("b.BMP", MakeBmp8File(3, 2, {1, 1, 1, 1, 1, 1}, {{0, 0, 0}, kOrange}));
  Put("c.png", MakePngFile(3, 2, Solid(3, 2, kOrange), false));
  Put("d.png", MakePngFile(3, 2, Solid(3, 2, kOrange), true));
  Put("e.jpg", MakeJpegFile(3, 2, Solid(3, 2, kOrange)));
  Put("f.JPEG", MakeJpegFile(3, 2, Solid(3, 2, kOrange)));
  Put("g.spb", EncodeSpb(spb));
  struct Case {
    const char* name;
    int bits;
    int tolerance;
  } const cases[] = {{"a.bmp", 24, 0}, {"b.BMP", 8, 0}, {"c.png", 24, 0}, {"d.png", 24, 0},
                     {"e.jpg", 24, 3}, {"f.JPEG", 24, 3}, {"g.spb", 24, 0}};
  for (const auto& c : cases) {
    // A fresh surface for each case keeps a result from being carried over from the previous name.
    Surface surface;
    ASSERT_EQ(Load(surface, c.name), "") << c.name;
    ASSERT_TRUE(HasPicture(surface)) << c.name;
    EXPECT_EQ(surface.dib.width, 3) << c.name;
    EXPECT_EQ(surface.dib.height, 2) << c.name;
    EXPECT_EQ(surface.dib.bits_per_pixel(), c.bits) << c.name;
    EXPECT_EQ(surface.name, c.name);
    EXPECT_EQ(surface.trans_mode, TransMode::LEFTUP) << "the default transparency mode";
    // The 8-bit picture keeps its palette instead of being widened to 24 bits, so the direct
    // colour comparison below is limited to 24-bit results.
    if (c.bits != 24) continue;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        Bgr p = GetPixel(surface, x, y);
        EXPECT_NEAR(p.r, kOrange.r, c.tolerance) << c.name;
        EXPECT_NEAR(p.g, kOrange.g, c.tolerance) << c.name;
        EXPECT_NEAR(p.b, kOrange.b, c.tolerance) << c.name;
      }
  }
}

TEST_F(LoadPictureTest, TagsSetModeKeyAndCells) {
  Put("c.bmp", MakeBmpFile(6, 1, Solid(6, 1, kOrange)));
  Surface a;
  // The tag reads mode letter, cell count, delay, loop mode. Six columns over 3 cells give the 2
  // visible columns checked below.
  ASSERT_EQ(Load(a, ":l/3,160,2;c.bmp"), "");
  EXPECT_EQ(a.trans_mode, TransMode::LEFTUP);
  EXPECT_EQ(a.cells, 3);
  EXPECT_EQ(a.cell_delay, 160);
  EXPECT_EQ(a.loop_mode, 2);
  EXPECT_EQ(a.animation_start, NowMs(s));
  EXPECT_EQ(VisibleCellWidth(a), 2);

  Surface b;
  // The same numbers in ALPHA mode: each cell is still 6 / 3 = 2 columns, but one holds colour and
  // the other its mask.
  ASSERT_EQ(Load(b, ":a/3,160,2;c.bmp"), "");
  EXPECT_EQ(b.trans_mode, TransMode::ALPHA);
  EXPECT_EQ(VisibleCellWidth(b), 1) << "a colour half is a sixth of the width";

  Surface c;
  // A cell count with no delay after it marks the picture as not animated: loop mode 3 and
  // kNoAnimationDelay. Four cells are accepted although 6 columns do not divide evenly by 4.
  ASSERT_EQ(Load(c, ":c/4;c.bmp"), "");
  EXPECT_EQ(c.cells, 4);
  EXPECT_EQ(c.loop_mode, 3);
  EXPECT_EQ(c.cell_delay, kNoAnimationDelay);

  Surface d;
  // The colour key is read as hexadecimal pairs. A bracketed delay list goes to delay_table, one
  // entry per cell, while cell_delay only holds the kPerCellDelays marker.
  ASSERT_EQ(Load(d, ":#102030/2,<5,6>,1;c.bmp"), "");
  EXPECT_EQ(d.trans_mode, TransMode::SELECT);
  EXPECT_EQ(d.key_red, 0x10);
  EXPECT_EQ(d.key_green, 0x20);
  EXPECT_EQ(d.key_blue, 0x30);
  EXPECT_EQ(d.cell_delay, kPerCellDelays);
  EXPECT_EQ(d.delay_table, (std::vector<int32_t>{5, 6}));

  Surface e;
  // After "!" the number is a palette index, not a colour. It is stored in key_index even though
  // this picture is 24-bit.
  ASSERT_EQ(Load(e, ":!7;c.bmp"), "");
  EXPECT_EQ(e.trans_mode, TransMode::SELECT);
  EXPECT_EQ(e.key_index, 7);

  Surface f;
  ASSERT_EQ(Load(f, ":r;c.bmp"), "");
  EXPECT_EQ(f.trans_mode, TransMode::RIGHTUP);
}

TEST_F(LoadPictureTest, FiltersOnePixel) {
  // (red 200, green 100, blue 30); T = floor(c * N / 255), capped at 255.
  Put("p.bmp", MakeBmpFile(1, 1, {{200, 100, 30, 255}}));
  // Expected values are in blue, green, red order. In the combined case red goes 200 to 100 by
  // brightness and then 100 * 128 / 255 = 50, so rounding down happens after each step, not once
  // at the end.
  struct Case {
    const char* filter;
    Bgr expected;
  } const cases[] = {
      {"<b128>", {15, 50, 100}},             // 30*128/255 = 15.05, 100*128/255 = 50.2, 200*128/255 = 100.4
      {"<rgb255,0,0>", {0, 0, 200}},         // red only
      {"<b300>", {35, 117, 235}},            // 30*300/255 = 35.3, 100*300/255 = 117.6, 200*300/255 = 235.3
      {"<b400>", {47, 156, 255}},            // 200*400/255 = 313 is capped
      {"<b128,rgb128,255,0>", {0, 50, 50}},  // brightness first: red 100 * 128/255 = 50.2
      {"<b-5>", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Surface surface;
    // A filter stands directly before the file name, with no separator after the closing bracket.
    ASSERT_EQ(Load(surface, std::string(c.filter) + "p.bmp"), "") << c.filter;
    EXPECT_EQ(GetPixel(surface, 0, 0), c.expected) << c.filter;
  }
}

TEST_F(LoadPictureTest, FilterLeavesMasksAloneAndCoversEveryCell) {
  // Two ALPHA cells of 2 columns: colour (200,100,30) then mask 40.
  const Rgba colour{200, 100, 30, 255}, mask{40, 40, 40, 255};
  Put("m.bmp", MakeBmpFile(4, 1, {colour, mask, colour, mask}));
  Surface surface;
  // With both prefixes present the filter comes first and the mode tag second. Four columns over 2
  // cells leave one colour column and one mask column in each cell.
  ASSERT_EQ(Load(surface, "<b128>:a/2;m.bmp"), "");
  // A filtered mask would read 40 * 128 / 255 = 20, so 40 shows that the mask columns were
  // skipped.
  const Bgr filtered{15, 50, 100}, untouched{40, 40, 40};
  EXPECT_EQ(GetPixel(surface, 0, 0), filtered);
  EXPECT_EQ(GetPixel(surface, 1, 0), untouched);
  EXPECT_EQ(GetPixel(surface, 2, 0), filtered);
  EXPECT_EQ(GetPixel(surface, 3, 0), untouched);
}

TEST_F(LoadPictureTest, FiltersOnPalettePictures) {
  Put("p8.bmp", MakeBmp8File(1, 1, {0}, {{200, 100, 30}}));
  Surface surface;
  ASSERT_EQ(Load(surface, "<b128>p8.bmp"), "");
  // A brightness filter on an 8-bit picture changes the palette, not the indices. Entries are
  // stored blue first: 30 * 128 / 255 gives 15.
  EXPECT_EQ(surface.dib.palette[0], 15);
  EXPECT_EQ(surface.dib.palette[1], 50);
  EXPECT_EQ(surface.dib.palette[2], 100);
  Surface other;
  // The rgb filter, unlike brightness, is refused for a palette picture with an error.
  EXPECT_EQ(Load(other, "<rgb1,2,3>p8.bmp"), "エラー: フルカラー画像以外ではフィルタはかけられません");
}

TEST_F(LoadPictureTest, SameSpecifierIsNotReloaded) {
  Put("a.bmp", MakeBmpFile(1, 1, {kOrange}));
  Surface surface;
  ASSERT_EQ(Load(surface, ":c/1;a.bmp"), "");
  // Moves the surface off its first cell, so that the second load can be seen to reset the cell
  // even when it reuses the picture.
  surface.cell = 5;
  // The replacement has another size, so the width tells whether the old picture was kept (1) or
  // the file was read again (2).
  Put("a.bmp", MakeBmpFile(2, 2, Solid(2, 2, {1, 2, 3, 255})));
  ASSERT_EQ(Load(surface, ":c/1;a.bmp"), "");
  EXPECT_EQ(surface.cell, 0);
  EXPECT_EQ(surface.dib.width, 1) << "the file was not read again";
  // Reuse compares the whole specifier including tags, not just the file name.
  ASSERT_EQ(Load(surface, "a.bmp"), "");
  EXPECT_EQ(surface.dib.width, 2) << "another specifier of the same file loads it";
}

TEST_F(LoadPictureTest, MissingFiles) {
  Surface surface;
  EXPECT_EQ(Load(surface, "none.bmp"), "ロードエラー: ファイルnone.bmpを開けません。");

  // The switch turns a miss into success with an empty surface. The full specifier is still stored
  // as its name, so callers must test HasPicture and not rely on the empty error text.
  s.pictures.no_load_error = 1;
  Surface quiet;
  ASSERT_EQ(Load(quiet, ":c;none.bmp"), "");
  EXPECT_FALSE(HasPicture(quiet));
  EXPECT_EQ(quiet.name, ":c;none.bmp");

  s.pictures.no_load_error = 0;
  s.pictures.dummy_on_miss = 1;
  Surface dummy;
  ASSERT_EQ(Load(dummy, "<b0>none.bmp"), "");
  EXPECT_EQ(dummy.dib.width, 2);
  EXPECT_EQ(dummy.dib.height, 2);
}

TEST_F(LoadPictureTest, JpegModeRetriesWithJpg) {
  s.pictures.jpeg_mode = 1;
  Put("a.jpg", MakeJpegFile(4, 3, Solid(4, 3, kOrange)));
  Surface surface;
  // No a.BMP exists, so the extension is replaced by jpg and the load is tried again. The tag
  // survives the retry, and the surface's name records the file that was really loaded.
  ASSERT_EQ(Load(surface, ":c;a.BMP"), "");
  EXPECT_EQ(surface.dib.width, 4);
  EXPECT_EQ(surface.name, ":c;a.jpg");
  EXPECT_EQ(surface.trans_mode, TransMode::COPY);
  Surface missing;
  // When the retry misses too, the error names the jpg file, not the one asked for.
  EXPECT_EQ(Load(missing, "b.bmp"), "ロードエラー(JPEGMODE): b.jpg");
}

TEST_F(LoadPictureTest, PlaceholderAndRectangles) {
  Surface star;
  // A star gives a 1 x 1 placeholder without looking for a file; no file called "anything" was
  // made.
  ASSERT_EQ(Load(star, "*anything"), "");
  EXPECT_EQ(star.dib.width, 1);
  EXPECT_EQ(star.dib.height, 1);
  EXPECT_EQ(star.trans_mode, TransMode::LEFTUP);

  Surface bars;
  // Two colours split 640 columns into stripes of 320, so column 319 is the last black one and 320
  // the first white one.
  ASSERT_EQ(Load(bars, ">640,480,#000000#ffffff"), "");
  EXPECT_EQ(bars.dib.width, 640);
  EXPECT_EQ(GetPixel(bars, 319, 479), (Bgr{0, 0, 0}));
  EXPECT_EQ(GetPixel(bars, 320, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(GetPixel(bars, 639, 479), (Bgr{255, 255, 255}));

  Surface three;  // 10 / 3 = 3 columns a stripe; column 9 is not covered
  ASSERT_EQ(Load(three, ":c;>10,1,#ff0000#00ff00#0000ff"), "");
  EXPECT_EQ(GetPixel(three, 2, 0), (Bgr{0, 0, 255}));
  EXPECT_EQ(GetPixel(three, 3, 0), (Bgr{0, 255, 0}));
  EXPECT_EQ(GetPixel(three, 8, 0), (Bgr{255, 0, 0}));
  EXPECT_EQ(GetPixel(three, 9, 0), (Bgr{0, 0, 0}));

  // One colour above the limit of 32. The width is 33 too, leaving a full column for each stripe,
  // so only the count can be at fault.
  std::string many = ">33,1,";
  for (int i = 0; i < 33; ++i) many += "#000000";
  // The first three share one error: a missing comma before the colours, a zero width, and a width
  // that is too large.
  for (const auto& [parsed, error] : std::vector<std::pair<std::string, std::string>>{
           {">640,480#000000", "エラー: グラフィックファイルのタグ指定*が間違っています。"},
           {">0,480,#000000", "エラー: グラフィックファイルのタグ指定*が間違っています。"},
           {">99999,1,#000000", "エラー: グラフィックファイルのタグ指定*が間違っています。"},
           {many, "エラー: 矩形塗りつぶしの数は32個までです"}}) {
    Surface bad;
    EXPECT_EQ(Load(bad, parsed), error) << parsed;
  }
}

TEST_F(LoadPictureTest, MaskTagMakesAnAlphaPicture) {
  Put("c.bmp", MakeBmpFile(2, 2, Solid(2, 2, kOrange)));
  Put("m.bmp", MakeBmpFile(1, 2, Solid(1, 2, {90, 90, 90, 255})));  // narrower than the picture
  Surface surface;
  // The mask's file name follows ":m" directly and runs to the semicolon, so ":mm.bmp" names
  // m.bmp.
  ASSERT_EQ(Load(surface, ":mm.bmp;c.bmp"), "");
  EXPECT_EQ(surface.trans_mode, TransMode::ALPHA);
  // Two colour columns are followed by two mask columns. The mask is one column wide, so column 2
  // takes its grey and column 3 is filled with 0.
  EXPECT_EQ(surface.dib.width, 4);
  EXPECT_TRUE(surface.name.empty()) << "made again at every load";
  EXPECT_EQ(GetPixel(surface, 1, 1), (Bgr{kOrange.b, kOrange.g, kOrange.r}));
  EXPECT_EQ(GetPixel(surface, 2, 0), (Bgr{90, 90, 90}));
  EXPECT_EQ(GetPixel(surface, 3, 0), (Bgr{0, 0, 0})) << "no mask pixel there: opaque";

  Surface cells;
  EXPECT_EQ(Load(cells, ":mm.bmp/2;c.bmp"), "エラー: 画像指定タグ:mファイル名のときは複数セル画像はサポートしていません。");
  Surface no_mask;
  // The picture itself exists; the error names the mask file that could not be opened.
  EXPECT_EQ(Load(no_mask, ":mgone.bmp;c.bmp"), "ロードエラー: ファイルgone.bmpを開けません。");
}

TEST_F(LoadPictureTest, MalformedSpecifiers) {
  // In order: an unknown filter, a cell count of zero, a mode tag without its semicolon, and a
  // text tag without the colour it needs.
  for (const auto& [parsed, error] : std::vector<std::pair<std::string, std::string>>{
           {"<x>a.bmp", "タグエラー: タグの指定がおかしいです。"},
           {":l/0;a.bmp", "タグエラー: タグの指定がおかしいです。"},
           {":l a.bmp", "タグエラー: タグの指定がおかしいです。"},
           {":sText", "エラー: 画像タグ:sの次は色指定#rrggbbです。"}}) {
    Surface surface;
    EXPECT_EQ(Load(surface, parsed), error) << parsed;
  }
}

TEST_F(LoadPictureTest, FileLogRecordsNamesOnlyWhenOn) {
  Put("a.bmp", MakeBmpFile(1, 1, {kOrange}));
  Surface first;
  ASSERT_EQ(Load(first, ":c;a.bmp"), "");
  EXPECT_FALSE(NameLogged(s.logs.file_log, "a.bmp"));
  s.logs.file_log_enabled = 1;
  // A new surface has no stored name, so this is a real load and not a reuse that might skip the
  // log.
  Surface second;
  ASSERT_EQ(Load(second, ":c;a.bmp"), "");
  // The lookup ignores case, and the next check shows that the name is logged without its tags.
  EXPECT_TRUE(NameLogged(s.logs.file_log, "A.BMP"));
  EXPECT_FALSE(NameLogged(s.logs.file_log, ":c;a.bmp"));
}

TEST_F(LoadPictureTest, PngAlphaIsSplitIntoColourAndMaskPerCell) {
  // Two cells of two columns: alpha 255, 0 | 200, 55.
  const Rgba p0{10, 20, 30, 255}, p1{40, 50, 60, 0}, p2{70, 80, 90, 200}, p3{1, 2, 3, 55};
  Put("s.png", MakePngFile(4, 1, {p0, p1, p2, p3}));
  Surface surface;
  // Each 2-column cell grows to 4, colour then mask, so the width goes from 4 to 8. The mask is
  // 255 minus alpha: 255, 0, 200, 55 become 0, 255, 55, 200. Colour under alpha 0 is kept as
  // stored.
  ASSERT_EQ(Load(surface, ":a/2;s.png"), "");
  ASSERT_EQ(surface.dib.width, 8);
  const Bgr expected[8] = {{30, 20, 10}, {60, 50, 40}, {0, 0, 0},       {255, 255, 255},
                           {90, 80, 70}, {3, 2, 1},    {55, 55, 55},    {200, 200, 200}};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(surface, x, 0), expected[x]) << x;

  Surface plain;
  ASSERT_EQ(Load(plain, ":c;s.png"), "");
  EXPECT_EQ(plain.dib.width, 4) << "not split outside ALPHA mode";
}

TEST_F(LoadPictureTest, BrokenFilesAreReportedNotCrashedOn) {
  const std::string jpeg = MakeJpegFile(16, 16, Solid(16, 16, kOrange));
  const std::string png = MakePngFile(16, 16, Solid(16, 16, kOrange));
  const std::string bmp = MakeBmpFile(16, 16, Solid(16, 16, kOrange));
  // The inputs cover a file cut short, an empty one, wrong content under a known extension, and an
  // extension with no decoder. Each must end in an error text.
  Put("t.jpg", jpeg.substr(0, 20));
  Put("z.jpg", "");
  Put("t.png", png.substr(0, png.size() / 2));
  Put("n.png", "not a png at all");
  Put("t.bmp", bmp.substr(0, 60));
  Put("x.unknown", "whatever");
  for (const auto& [name, error] : std::vector<std::pair<std::string, std::string>>{
           {"t.jpg", "エラー: JPEGがロード出来ません。OLEが使えません"},
           {"z.jpg", "エラー: JPEGがロード出来ません。OLEが使えません"},
           {"t.png", "エラー: ロード失敗!"},
           {"n.png", "エラー: ロード失敗!"},
           {"t.bmp", "エラー: ロード失敗!"},
           {"x.unknown", "エラー: ロード失敗!"}}) {
    Surface surface;
    EXPECT_EQ(Load(surface, name), error) << name;
  }
  // With jpegmode the failure is silent and the .jpg retry of a name without "bmp" fails.
  s.pictures.jpeg_mode = 1;
  Surface surface;
  EXPECT_EQ(Load(surface, "t.png"), "ロードエラー(JPEGMODE): t.png");
}

TEST_F(LoadPictureTest, WithoutThePngModulePngFallsToThePicturePlugins) {
  // Both module names already tried and absent.
  for (const char* name : {"dll\\mvpng.dll", "mvpng.dll"}) s.dlls.slots[s.dlls.count++].name = name;
  Put("a.png", MakePngFile(2, 2, Solid(2, 2, kOrange)));
  Surface surface;
  // The file is a valid PNG, so the failure comes from the absent module and not from the data.
  EXPECT_EQ(Load(surface, "a.png"), "エラー: ロード失敗!");
  EXPECT_EQ(s.pictures.png_load, nullptr);
}

// A picture plug-in provided in-process: a 2 x 1 picture for any input, and the input recorded.
std::string g_plugin_input;
// Starts at a value the test does not expect, so reading 0 afterwards proves the plug-in was
// called.
unsigned g_plugin_flag = 99;
// With flag 0 the buffer is a null-terminated path and size is not used; with other flags it is
// the file's bytes, size long.
int FakeGetPicture(const char* buffer, int64_t size, unsigned flag, MorvPluginPicture* picture, MorvPluginProgress, intptr_t) {
  g_plugin_flag = flag;
  g_plugin_input = flag == 0 ? std::string(buffer) : std::string(buffer, static_cast<size_t>(size));
  picture->width = 2;
  picture->height = 1;
  picture->bits_per_pixel = 24;
  // Two 24-bit pixels take 6 bytes, and rows are padded to a multiple of 4, hence 8.
  picture->stride = 8;
  // The block is not freed here; it is handed to the caller through picture->bits.
  picture->bits = static_cast<uint8_t*>(std::malloc(8));
  const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 0, 0};
  std::copy(pixels, pixels + 8, picture->bits);
  return kMorvPluginSuccess;
}

TEST_F(LoadPictureTest, OtherExtensionsGoToTheirPicturePlugin) {
  // Registering the function under a module name lets the plug-in path run without a real DLL.
  RegisterBuiltinModule("fakepic.dll", {{"GetPicture", reinterpret_cast<void*>(&FakeGetPicture)}});
  // An entry is the module name, a bar, and the extension it handles. The load below asks for
  // "p.XYZ", so case must not matter for the extension or the file.
  s.archives.picture_plugins.push_back("fakepic.dll|xyz");
  Put("p.xyz", "picture bytes");
  Surface surface;
  ASSERT_EQ(Load(surface, "p.XYZ"), "");
  EXPECT_EQ(g_plugin_flag, 0u);
  EXPECT_EQ(*ResolveGamePath("p.xyz"), g_plugin_input) << "a loose file is passed by its path";
  EXPECT_EQ(surface.dib.width, 2);
  EXPECT_EQ(GetPixel(surface, 1, 0), (Bgr{4, 5, 6}));
}

}  // namespace
