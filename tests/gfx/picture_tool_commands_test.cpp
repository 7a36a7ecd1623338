// The developer tools that write picture files, the GIF reader behind convgif, grptest and
// panoramatest.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include "gfx/bmp_codec.h"
#include "gfx/gif_decoder.h"
#include "gfx/picture_fixtures.h"
#include "gfx/scene_test_support.h"
#include "platform/files.h"
#include "script/command_runner.h"
#include "support/engine_harness.h"

namespace {

// Uses EXPECT because ASSERT cannot leave a function that returns a value. After a failed read or
// decode the test goes on with whatever the picture holds, so callers assert the size before they
// read pixels.
DibImage ReadBmp(const std::string& host_path) {
  std::string bytes;
  DibImage dib;
  EXPECT_TRUE(ReadHostFile(host_path, bytes)) << host_path;
  EXPECT_EQ(DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dib), BmpError::None);
  return dib;
}

// Reads three bytes per pixel in the order blue, green, red, with row 0 at the top. Nothing checks
// the bounds or the bit depth, so x and y must lie inside a 24-bit picture.
Bgr PixelOf(const DibImage& dib, int32_t x, int32_t y) {
  const uint8_t* p = dib.row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

// The three channels are equal, so a test can compare blue alone.
Rgba Grey(uint8_t v) { return {v, v, v, 255}; }

TEST(PictureTools, BmpcutSavesEachPiece) {
  TempFolder f;
  // 4 x 2: grey levels 0 ... 7, left to right and top to bottom.
  std::vector<Rgba> pixels;
  // The stored value is ten times the level: the top row holds 0, 10, 20, 30 and the bottom row
  // 40, 50, 60, 70.
  for (uint8_t i = 0; i < 8; ++i) pixels.push_back(Grey(static_cast<uint8_t>(10 * i)));
  f.Write("p.bmp", MakeBmpFile(4, 2, pixels));
  GameRun run = RunLinesIn(f, "bmpcut \"p.bmp\",2,2\n");
  ASSERT_EQ(run.error, "");
  struct Piece {
    const char* name;
    uint8_t first, second;
  };
  // The first digit in the name is the column and the second the row. Cutting 4 x 2 into 2 by 2
  // gives pieces of 2 x 1, so "10" is the top right piece (20, 30) and "01" the bottom left one
  // (40, 50).
  for (const Piece& p : {Piece{"_p.bmp00.bmp", 0, 10}, Piece{"_p.bmp10.bmp", 20, 30}, Piece{"_p.bmp01.bmp", 40, 50},
                         Piece{"_p.bmp11.bmp", 60, 70}}) {
    DibImage piece = ReadBmp(f.path + "/" + p.name);
    ASSERT_EQ(piece.width, 2) << p.name;
    ASSERT_EQ(piece.height, 1) << p.name;
    EXPECT_EQ(PixelOf(piece, 0, 0).b, p.first) << p.name;
    EXPECT_EQ(PixelOf(piece, 1, 0).b, p.second) << p.name;
  }
  EXPECT_EQ(RunLinesIn(f, "bmpcut \"p.bmp\",0,1\n").error, "パラメータエラー: bmpcutの分割数は1以上です。");
  // Five columns cannot be cut from a picture 4 pixels wide.
  EXPECT_EQ(RunLinesIn(f, "bmpcut \"p.bmp\",5,1\n").error, "パラメータエラー: bmpcutの分割数が画像より大きすぎます。");
}

TEST(PictureTools, ChainbmpAppendsToTheRightOfOutBmp) {
  TempFolder f;
  f.Write("a.bmp", MakeBmpFile(2, 2, Solid(2, 2, Grey(100))));
  f.Write("b.bmp", MakeBmpFile(1, 3, Solid(1, 3, Grey(200))));
  // There is no out.bmp yet, so the first run makes it from a.bmp alone. The second run needs that
  // file in the same folder to append to.
  ASSERT_EQ(RunLinesIn(f, "chainbmp \"a.bmp\"\n").error, "");
  EXPECT_EQ(ReadBmp(f.path + "/out.bmp").width, 2);
  ASSERT_EQ(RunLinesIn(f, "chainbmp \"b.bmp\"\n").error, "");
  DibImage out = ReadBmp(f.path + "/out.bmp");
  // The widths add up, 2 + 1 = 3, and the height is the larger of 2 and 3.
  ASSERT_EQ(out.width, 3);
  ASSERT_EQ(out.height, 3);
  EXPECT_EQ(PixelOf(out, 1, 1).b, 100);
  EXPECT_EQ(PixelOf(out, 1, 2).b, 0);  // below the shorter picture: black
  EXPECT_EQ(PixelOf(out, 2, 2).b, 200);
}

// Black and white renderings of one picture: an opaque pixel, a clear one and a translucent one.
const std::vector<Rgba> kOnBlack = {{7, 8, 9, 255}, {0, 0, 0, 255}, {30, 20, 10, 255}};
// Measured against the black rendering, the channels differ by 0 for the opaque pixel, by 255 for
// the clear one and by 110, 100 and 90 for the translucent one. The mask is worked out from these
// differences.
const std::vector<Rgba> kOnWhite = {{7, 8, 9, 255}, {255, 255, 255, 255}, {140, 120, 100, 255}};

// The result is twice as wide as the source: colour in columns 0 to 2, mask in columns 3 to 5,
// where 0 is opaque and 255 clear. A failed ASSERT leaves this helper but not the test that called
// it.
void ExpectAlphaPicture(const std::string& host_path) {
  DibImage out = ReadBmp(host_path);
  ASSERT_EQ(out.width, 6);
  ASSERT_EQ(out.height, 1);
  EXPECT_EQ(PixelOf(out, 0, 0), (Bgr{9, 8, 7}));
  EXPECT_EQ(PixelOf(out, 2, 0), (Bgr{10, 20, 30}));  // the colour half is the black rendering
  EXPECT_EQ(PixelOf(out, 3, 0), (Bgr{0, 0, 0}));     // agree: opaque
  EXPECT_EQ(PixelOf(out, 4, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(PixelOf(out, 5, 0), (Bgr{100, 100, 100}));  // (110 + 100 + 90) / 3
}

TEST(PictureTools, Bw2aFamilyMakesAlphaPictures) {
  TempFolder f;
  // bw2a takes a single name and finds the two renderings by folder, so both files must be called
  // x.bmp.
  f.Write("black/x.bmp", MakeBmpFile(3, 1, kOnBlack));
  f.Write("white/x.bmp", MakeBmpFile(3, 1, kOnWhite));
  ASSERT_EQ(RunLinesIn(f, "bw2a \"x.bmp\"\n").error, "");
  ExpectAlphaPicture(f.path + "/out/x.bmp");

  TempFolder g;
  g.Write("on_black.bmp", MakeBmpFile(3, 1, kOnBlack));
  g.Write("on_white.bmp", MakeBmpFile(3, 1, kOnWhite));
  ASSERT_EQ(RunLinesIn(g, "bw2a2 \"on_black.bmp\",\"on_white.bmp\",\"y.bmp\"\n").error, "");
  ExpectAlphaPicture(g.path + "/out/y.bmp");

  TempFolder h;
  // bw2a3 expects the black rendering in the left half and the white one in the right half.
  // Joining the two lists puts them side by side only because the pictures are one row high.
  std::vector<Rgba> both = kOnBlack;
  both.insert(both.end(), kOnWhite.begin(), kOnWhite.end());
  h.Write("both.bmp", MakeBmpFile(6, 1, both));
  ASSERT_EQ(RunLinesIn(h, "bw2a3 \"both.bmp\"\n").error, "");
  ExpectAlphaPicture(h.path + "/out/both.bmp");

  // This picture is 2 x 1 against the 3 x 1 of on_black.bmp, which is still in folder g.
  g.Write("small.bmp", MakeBmpFile(2, 1, Solid(2, 1, Grey(0))));
  EXPECT_EQ(RunLinesIn(g, "bw2a2 \"on_black.bmp\",\"small.bmp\",\"z.bmp\"\n").error,
            "エラー: bw2a2の黒背景と白背景の画像の大きさが違います。");
}

TEST(PictureTools, Font2bmpDrawsOneCharacterPerCell) {
  TempFolder f;
  ASSERT_EQ(RunLinesIn(f, "font2bmp \"ＭＳ ゴシック\",8,16\n").error, "");
  DibImage out = ReadBmp(f.path + "/testfont.bmp");
  // The cells run in this order: the space, ten digits, 26 letters, then 32 more that end with
  // "~". That makes 69 cells, and at 8 pixels each a picture 552 wide.
  const int32_t cells = 1 + 10 + 26 + 32;
  ASSERT_EQ(out.width, 8 * cells);
  ASSERT_EQ(out.height, 16);
  // Adds up the blue bytes of one 8 x 16 cell. A cell with nothing drawn gives 0, and a sum above
  // 255 needs more than one lit pixel.
  auto ink = [&](int32_t cell) {
    int32_t sum = 0;
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 8; ++x) sum += PixelOf(out, 8 * cell + x, y).b;
    return sum;
  };
  EXPECT_EQ(ink(0), 0);      // the space
  EXPECT_GT(ink(1), 255);    // "0"
  EXPECT_GT(ink(11), 255);   // "A"
  EXPECT_GT(ink(cells - 1), 0);  // "~"
  EXPECT_EQ(RunLinesIn(f, "font2bmp \"x\",0,16\n").error, "パラメータエラー: font2bmpの文字の大きさが不正です。");
}

// Write callback for giflib. UserData is the string handed to EGifOpen, and returning the full
// length reports that every byte was taken; a smaller number would count as a write error.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return length;
}

// A GIF with a 4 x 3 logical screen of background colour 2 and a 2 x 2 frame at (1, 1) whose
// index 3 is transparent.
std::string MakeGif() {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
  const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  // giflib wants a power of two as the colour count. The map is a copy of the array, and the
  // screen descriptor takes its own copy, so this one is freed at the end.
  ColorMapObject* map = GifMakeMapObject(4, colours);
  // Has to come before the screen descriptor, which writes the file's signature. The transparency
  // extension belongs to the 89a format.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 4, 3, 8, 2, map);
  const GifByteType control[4] = {1, 0, 0, 3};  // transparency on, index 3
  // A graphic control extension applies to the image that follows it, so it is written before the
  // image descriptor.
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  EGifPutImageDesc(gif, 1, 1, 2, 2, false, nullptr);
  GifPixelType row0[2] = {0, 1}, row1[2] = {3, 0};
  EGifPutLine(gif, row0, 2);
  EGifPutLine(gif, row1, 2);
  // Closing writes the trailer byte, so the string is not a complete GIF before this call.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

TEST(PictureTools, ConvgifCopiesTheFirstFrameIntoTheBackground) {
  TempFolder f;
  f.Write("p.gif", MakeGif());
  // The white background makes pixels that convgif leaves alone easy to tell from those it writes.
  GameRun run = RunLinesIn(f, "bg white,1\nconvgif \"p.gif\"\n");
  ASSERT_EQ(run.error, "");
  const Surface& bg = run.state->scene.background;
  EXPECT_EQ(GetPixel(bg, 0, 0), (Bgr{255, 0, 0}));   // the screen's background colour (blue)
  EXPECT_EQ(GetPixel(bg, 1, 1), (Bgr{0, 0, 255}));   // red
  EXPECT_EQ(GetPixel(bg, 2, 1), (Bgr{0, 255, 0}));   // green
  EXPECT_EQ(GetPixel(bg, 1, 2), (Bgr{255, 0, 0}));   // transparent: the background colour
  EXPECT_EQ(GetPixel(bg, 4, 0), (Bgr{255, 255, 255}));  // beyond the picture: untouched

  const std::string gif = MakeGif();
  DibImage dib;
  // The cuts leave nothing, the 6-byte signature, the signature with the 7-byte screen descriptor,
  // and a file short of its last six bytes.
  for (size_t cut : {size_t{0}, size_t{6}, size_t{13}, gif.size() - 6}) {
    EXPECT_FALSE(DecodeGifFirstFrame(reinterpret_cast<const uint8_t*>(gif.data()), cut, dib)) << cut;
  }
  f.Write("bad.gif", "GIF89a nonsense");
  EXPECT_EQ(RunLinesIn(f, "convgif \"bad.gif\"\n").error, "ロードエラー: bad.gifは読めない画像です。");
}

TEST(PictureTools, GrptestCountsNeighbourDifferences) {
  TempFolder f;
  // Bytes blue, green, red: 0 0 0 | 10 0 0 | 10 5 0.
  f.Write("g.bmp", MakeBmpFile(3, 1, {{0, 0, 0, 255}, {0, 0, 10, 255}, {0, 5, 10, 255}}));
  GameRun run = RunLinesIn(f, "grptest \"g.bmp\"\n");
  ASSERT_EQ(run.error, "");
  // One row of three pixels has two neighbour pairs with three channels each, so six differences:
  // 10, 0, 0 and then 0, 5, 0. Differences that do not occur get no line.
  EXPECT_EQ(HostFileContents(f.path + "/out.txt"), "0 = 4\n5 = 1\n10 = 1\n");
  EXPECT_EQ(GetPixel(run.state->window_image.image, 2, 0), (Bgr{10, 5, 0}));
}

TEST(PictureTools, PanoramatestStretchesTheOuterColumns) {
  TinyScene t(8, 12);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 8; ++x) SetPixel(t.s.scene.screen_buffer, x, y, {static_cast<uint8_t>(y), 0, 0});
  ASSERT_EQ(RunCommand(t.h, "panoramatest"), "");
  const Surface& window = t.s.window_image.image;
  for (int32_t y = 0; y < 12; ++y) EXPECT_EQ(GetPixel(window, 4, y).b, y) << y;  // the centre stays
  // Column 0 is 18 rows tall, centred: window row y shows source row (y + 3) * 12 / 18.
  EXPECT_EQ(GetPixel(window, 0, 0).b, 2);
  // (11 + 3) * 12 / 18 is 9 after rounding down; for row 0 the same sum gives 3 * 12 / 18 = 2. The
  // 3 is half of the 6 rows by which the column outgrows the window.
  EXPECT_EQ(GetPixel(window, 0, 11).b, 9);
}

}  // namespace
