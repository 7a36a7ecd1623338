// The bounded reader of cursor files: .cur images of each depth with their masks, the first
// frame of an .ani file, the refusals, and mousecursor loading one.
#include <gtest/gtest.h>

#include <string>

#include "input/cursor_file.h"
#include "input_test_support.h"
#include "platform/headless_backend.h"
#include "script/command_runner.h"

namespace {

// Appends the low 16 bits of `v`, low byte first, so 0x1234 becomes the bytes 34 12; higher bits
// are dropped.
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 255));
  out.push_back(static_cast<char>((v >> 8) & 255));
}
// Writes the low half first, which keeps all four bytes in little-endian order: 40 becomes 28 00
// 00 00.
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A .cur file with one image: `colour_rows` bottom-up as stored, then the mask rows.
std::string CurFile(int32_t width, int32_t height, int32_t bits, const std::string& palette,
                    const std::string& colour_rows, const std::string& mask_rows, int32_t hot_x, int32_t hot_y) {
  std::string image;
  Put32(image, 40);
  Put32(image, static_cast<uint32_t>(width));
  // The cursor format counts the colour rows and the mask rows together here, so a picture 2
  // pixels high is stored as 4.
  Put32(image, static_cast<uint32_t>(height * 2));
  Put16(image, 1);
  Put16(image, static_cast<uint32_t>(bits));
  // These six zero fields fill the header up to the 40 bytes its first field announces: 4 + 4 + 4
  // + 2 + 2 + 24. The first of them, at offset 16, is the compression, and 0 means none.
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  image += palette + colour_rows + mask_rows;
  std::string file;
  Put16(file, 0);
  Put16(file, 2);
  Put16(file, 1);
  // The directory entry has a single byte for each side, so a width of 257 is stored as 1 here and
  // stands in full only in the image header.
  file.push_back(static_cast<char>(width & 255));
  file.push_back(static_cast<char>(height & 255));
  file.push_back(0);
  file.push_back(0);
  Put16(file, static_cast<uint32_t>(hot_x));
  Put16(file, static_cast<uint32_t>(hot_y));
  Put32(file, static_cast<uint32_t>(image.size()));
  // The image starts right after the 6-byte file header and this one 16-byte directory entry.
  Put32(file, 22);
  return file + image;
}

// Two palette colours; rows 4 bytes each. Top row: colour 1, colour 0; bottom row: 0, 1 with the
// bottom-right pixel masked out.
std::string TwoByTwoOneBit() {
  // The length is given because the data holds zero bytes, at which a plain literal would end.
  // Each entry is blue, green, red and a spare byte.
  const std::string palette("\x10\x20\x30\x00\xA0\xB0\xC0\x00", 8);
  // The leftmost pixel is the highest bit: 0x40 is 01, the bottom row's 0, 1, and 0x80 is 10, the
  // top row's 1, 0.
  const std::string colour(std::string("\x40\x00\x00\x00", 4) + std::string("\x80\x00\x00\x00", 4));  // bottom, top
  const std::string mask(std::string("\x40\x00\x00\x00", 4) + std::string("\x00\x00\x00\x00", 4));
  return CurFile(2, 2, 1, palette, colour, mask, 1, 0);
}

bool Parse(const std::string& bytes, CursorPicture& out) {
  return ParseCursorFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

// Gives one pixel as eight hex digits in the order blue, green, red, alpha. Row 0 is the top one,
// and x and y have to lie inside the picture, since the offset is used unchecked.
std::string Pixel(const CursorPicture& p, int32_t x, int32_t y) {
  const uint8_t* px = p.bgra.data() + (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
  char text[16];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", px[0], px[1], px[2], px[3]);
  return text;
}

// The masked pixel at (1, 1) keeps the colour a0b0c0 and loses only its alpha, so the mask changes
// opacity and nothing else.
TEST(CursorFile, OneBitImageWithItsMask) {
  CursorPicture p;
  ASSERT_TRUE(Parse(TwoByTwoOneBit(), p));
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(p.hot_x, 1);
  EXPECT_EQ(p.hot_y, 0);
  EXPECT_EQ(Pixel(p, 0, 0), "a0b0c0ff");
  EXPECT_EQ(Pixel(p, 1, 0), "102030ff");
  EXPECT_EQ(Pixel(p, 0, 1), "102030ff");
  EXPECT_EQ(Pixel(p, 1, 1), "a0b0c000");
}

// The two files differ in the alpha byte alone, 80 against 00, with the same mask, so the
// different results come from that byte.
TEST(CursorFile, ThirtyTwoBitImageUsesItsAlpha) {
  std::string colour;
  colour += std::string("\x01\x02\x03\x80", 4);  // the one row
  const std::string mask("\x80\x00\x00\x00", 4);  // masked, but alpha is present and wins
  CursorPicture p;
  ASSERT_TRUE(Parse(CurFile(1, 1, 32, "", colour, mask, 0, 0), p));
  EXPECT_EQ(Pixel(p, 0, 0), "01020380");
  // Without any alpha the mask decides.
  ASSERT_TRUE(Parse(CurFile(1, 1, 32, "", std::string("\x01\x02\x03\x00", 4), mask, 0, 0), p));
  EXPECT_EQ(Pixel(p, 0, 0), "01020300");
}

// The frame has 86 bytes and the whole file 256. The first frame ends at byte 162, and the cut at
// the end leaves 150, so it reaches into that frame and does not merely drop the second one.
TEST(CursorFile, AniFirstFrame) {
  const std::string frame = TwoByTwoOneBit();
  std::string header_chunk = "anih";
  Put32(header_chunk, 36);
  header_chunk += std::string(36, '\0');
  std::string icon = "icon";
  Put32(icon, static_cast<uint32_t>(frame.size()));
  icon += frame;
  // RIFF chunks start at even offsets; the padding byte is not counted in the chunk's own size.
  if (frame.size() % 2) icon.push_back(0);
  std::string list = "LIST";
  // The list's size covers the four bytes of "fram" and both icon chunks with their headers: 4 + 2
  // * 94 = 192.
  Put32(list, static_cast<uint32_t>(4 + icon.size() * 2));
  list += "fram" + icon + icon;
  std::string body = "ACON" + header_chunk + list;
  std::string file = "RIFF";
  Put32(file, static_cast<uint32_t>(body.size()));
  file += body;
  CursorPicture p;
  ASSERT_TRUE(Parse(file, p));
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(Pixel(p, 0, 0), "a0b0c0ff");
  // A frame list cut short is refused.
  EXPECT_FALSE(Parse(file.substr(0, file.size() - frame.size() - 20), p));
}

TEST(CursorFile, RefusesBrokenAndOversizedFiles) {
  const std::string good = TwoByTwoOneBit();
  CursorPicture p;
  // Tries each proper prefix, from no bytes up to one byte short of the whole file.
  for (size_t cut = 0; cut < good.size(); ++cut) EXPECT_FALSE(Parse(good.substr(0, cut), p)) << cut;
  // 257 pixels wide: too large, even with all its data present.
  const std::string row(36, '\0');
  std::string rows, masks;
  // 257 one-bit pixels take 33 bytes, padded to 36 because rows are multiples of four; the mask
  // row is as long.
  for (int i = 0; i < 1; ++i) rows += row, masks += row;
  EXPECT_FALSE(Parse(CurFile(257, 1, 1, std::string(8, '\0'), rows, masks, 0, 0), p));
  // A compressed image.
  std::string compressed = good;
  // Skips the 22 bytes before the image, then 16 into its header to the compression field.
  compressed[22 + 16] = 1;
  EXPECT_FALSE(Parse(compressed, p));
  EXPECT_TRUE(p.bgra.empty());
}

TEST(Mousecursor, LoadsAFileAndOffForgetsIt) {
  TempFolder folder;
  folder.Write("hand.cur", TwoByTwoOneBit());
  GameRun run = RunLinesIn(folder, "mousecursor \"hand.cur\"\n", "", InputTestOptions());
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const HeadlessWindow* w = HeadlessWindowState(*run.state->platform);
  EXPECT_EQ(w->pointer_width, 2);
  EXPECT_EQ(w->pointer_hot_x, 1);
  GameRun off = RunLinesIn(folder, "mousecursor \"hand.cur\"\nmousecursor off\n", "", InputTestOptions());
  EXPECT_EQ(HeadlessWindowState(*off.state->platform)->pointer_width, 0);
  // Thirty bytes hold the directory and only 8 bytes of the image header. A file that is present
  // but broken gives the same message as a missing one.
  folder.Write("bad.cur", TwoByTwoOneBit().substr(0, 30));
  GameRun bad = RunLinesIn(folder, "mousecursor \"bad.cur\"\n", "", InputTestOptions());
  EXPECT_EQ(bad.error, "エラー: カーソルファイルが見つかりません。");
}

}  // namespace
