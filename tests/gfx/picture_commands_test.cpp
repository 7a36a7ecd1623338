// transmode, jpegmode, noloaderror and createdummy, run from a game's define block.
#include <gtest/gtest.h>

#include "gfx/bmp_codec.h"
#include "platform/files.h"
#include "support/engine_harness.h"

namespace {

// Places the lines in the define block of a script whose body only ends the game. The returned run
// carries both the error text and the state left behind.
GameRun RunDefine(const std::string& define_lines) {
  return RunGame({{"0.txt", GameScript(define_lines, "end\n")}});
}

TEST(PictureCommands, LoadSettings) {
  GameRun plain = RunDefine("");
  ASSERT_EQ(plain.error, "");
  EXPECT_EQ(plain.state->pictures.default_trans_mode, TransMode::LEFTUP);
  EXPECT_EQ(plain.state->pictures.jpeg_mode, 0);
  EXPECT_EQ(plain.state->pictures.no_load_error, 0);

  GameRun set = RunDefine("transmode copy\njpegmode\nnoloaderror\n");
  ASSERT_EQ(set.error, "");
  EXPECT_EQ(set.state->pictures.default_trans_mode, TransMode::COPY);
  EXPECT_EQ(set.state->pictures.jpeg_mode, 1);
  EXPECT_EQ(set.state->pictures.no_load_error, 1);

  EXPECT_EQ(RunDefine("transmode alpha\n").state->pictures.default_trans_mode, TransMode::ALPHA);
  // A later transmode replaces an earlier one.
  EXPECT_EQ(RunDefine("transmode copy\ntransmode leftup\n").state->pictures.default_trans_mode, TransMode::LEFTUP);
  // RIGHTUP can be set by a picture's own tag but is refused as a default.
  EXPECT_EQ(RunDefine("transmode rightup\n").error, "パラメータエラー: transmodeにはleftup、copy、alphaのいずれかを指定してください。");
}

TEST(PictureCommands, CreateDummyWritesALetteredWhitePicture) {
  // The command writes to disk, so the game runs from a real folder where the result can be read
  // back.
  TempFolder folder;
  folder.Write("0.txt", SjisOf(GameScript("createdummy \"dummy.bmp\"\n", "end\n")));
  GameRun run = RunGameFolder(folder.path);
  ASSERT_EQ(run.error, "");
  std::string bytes;
  ASSERT_TRUE(ReadHostFile(folder.path + "/dummy.bmp", bytes));
  DibImage dib;
  ASSERT_EQ(DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dib), BmpError::None);
  ASSERT_EQ(dib.width, 640);
  ASSERT_EQ(dib.height, 480);
  ASSERT_EQ(dib.bits_per_pixel(), 24);
  // Black letters in the 100-pixel band from row 180, white everywhere else.
  int32_t inked = 0, stray = 0, right_most = -1;
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      const uint8_t* p = dib.row(y) + 3 * x;
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey only";
      if (p[0] == 255) continue;
      // Allows 4 rows of overhang on each side of the band: rows 176 to 283 may hold ink.
      if (y < 176 || y >= 284) ++stray;
      // Only dark pixels count as ink; the lighter greys of smoothed edges are left out but still
      // count as stray outside the band.
      if (p[0] < 128) {
        ++inked;
        right_most = std::max(right_most, x);
      }
    }
  EXPECT_EQ(stray, 0);
  EXPECT_GT(inked, 2000) << "nine large bold characters";
  // Nine characters at 50 pixels span about 450, so 300 leaves room for narrow glyphs.
  EXPECT_GT(right_most, 300) << "the name runs across the picture at 50 pixels a character";
}

}  // namespace
