/*
 * Saves and loads BMP pictures through real files in a temporary folder, and from memory, using
 * the codec's own output as the reference. Loads run inside the harness's Catch, which returns the
 * error text, or an empty string if the run was not ended. A missing file just makes the load
 * return false, while a damaged picture ends the run with a message.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "gfx/bmp_codec.h"
#include "gfx/bmp_file.h"
#include "platform/files.h"
#include "support/engine_harness.h"

namespace {

DibImage SamplePicture() {
  DibImage d;
  EXPECT_TRUE(AllocateDib(d, 3, 2, 24));
  // The stride is 12, so bytes 9 to 11 of each row are padding and stay zero.
  for (size_t i = 0; i < d.bits.size(); ++i) d.bits[i] = static_cast<uint8_t>(i % 12 < 9 ? i * 5 : 0);
  return d;
}

}  // namespace

TEST(BmpFile, SaveThenLoad) {
  TempFolder folder;
  folder.Write("pic.bmp", "old contents");
  InFolder in(folder.path);
  ScriptHarness h("");
  const DibImage picture = SamplePicture();
  ASSERT_TRUE(SaveBmpFile(picture, "PIC.bmp"));  // replaces pic.bmp (names match without case)
  std::string written;
  ASSERT_TRUE(ReadGameFile("pic.bmp", written, false));
  EXPECT_EQ(written, EncodeBmp(picture));

  Surface s;
  s.trans_mode = TransMode::LEFTUP;
  std::string error = h.Catch([&](EngineState& st) { EXPECT_TRUE(LoadBmpFile(st, s, "pic.BMP")); });
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.dib.bits, picture.bits);
  EXPECT_EQ(s.trans_mode, TransMode::LEFTUP);  // attributes are the caller's
  EXPECT_FALSE(SaveBmpFile(DibImage{}, "empty.bmp"));
  EXPECT_FALSE(GameFileExists("empty.bmp"));
}

TEST(BmpFile, MissingFileLeavesTheSurfaceEmpty) {
  TempFolder folder;
  InFolder in(folder.path);
  ScriptHarness h("");
  Surface s;
  // Starts with a picture, so the check below proves that the failed load removed it.
  ASSERT_TRUE(CreateSurface(s, 2, 2, 24));
  std::string error = h.Catch([&](EngineState& st) { EXPECT_FALSE(LoadBmpFile(st, s, "none.bmp")); });
  EXPECT_EQ(error, "");
  EXPECT_FALSE(HasPicture(s));
}

TEST(BmpFile, BrokenPicturesEndTheRun) {
  TempFolder folder;
  std::string broken = EncodeBmp(SamplePicture());
  // One byte short is enough for the decoder to report truncation.
  broken.resize(broken.size() - 1);
  folder.Write("broken.bmp", broken);
  InFolder in(folder.path);
  ScriptHarness h("");
  Surface s;
  EXPECT_EQ(h.Catch([&](EngineState& st) { LoadBmpFile(st, s, "broken.bmp"); }), "エラー: ロード失敗!");
  EXPECT_EQ(h.Catch([&](EngineState& st) {
              LoadBmpMemory(st, s, reinterpret_cast<const uint8_t*>(broken.data()), broken.size());
            }),
            "エラー: ロード失敗!");
  // The surface that two failed loads left behind must still accept a good picture.
  const std::string good = EncodeBmp(SamplePicture());
  EXPECT_EQ(h.Catch([&](EngineState& st) {
              LoadBmpMemory(st, s, reinterpret_cast<const uint8_t*>(good.data()), good.size());
            }),
            "");
  EXPECT_EQ(s.dib.width, 3);
}
