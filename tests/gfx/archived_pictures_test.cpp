// LoadPicture on pictures inside MVA and MV2 archives and behind archive plug-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "archive/archive_open.h"
#include "archive/lzss.h"
#include "archive/morvunarc_format.h"
#include "archive/mv2_format.h"
#include "archive/mva_format.h"
#include "archive/plugin_interface.h"
#include "archive/spb.h"
#include "gfx/gfx_test_support.h"
#include "gfx/picture_fixtures.h"
#include "gfx/picture_test_folder.h"
#include "platform/native_modules.h"
#include "platform/temp_folder.h"

namespace {

constexpr Rgba kTeal{20, 160, 150, 255};
const Bgr kTealBgr{150, 160, 20};

DecodedPicture TealSpb(int32_t w, int32_t h) {
  DecodedPicture p;
  p.width = w;
  p.height = h;
  // Pixels go in as blue, green, red with no row padding, so 3 x 2 gives 18 bytes.
  for (int i = 0; i < w * h; ++i) p.bgr.insert(p.bgr.end(), {kTeal.b, kTeal.g, kTeal.r});
  return p;
}

MvaWriteEntry Stored(const std::string& name, const std::string& data) {
  // A stored entry is not packed, so its unpacked size is the size of the data itself.
  return {name, kMvaStored, data, static_cast<uint32_t>(data.size())};
}

// The plug-in entry is a plain function outside the fixture, so it leaves the bytes it was given
// here for the test to compare.
std::string g_memory_input;
int MemoryGetPicture(const char* buffer, int64_t size, unsigned flag, MorvPluginPicture* picture, MorvPluginProgress, intptr_t) {
  // Only flag 1 is accepted, where the buffer holds the picture's bytes and size their count;
  // other flags return 1 before the picture is filled in.
  if (flag != 1) return 1;
  g_memory_input.assign(buffer, static_cast<size_t>(size));
  picture->width = picture->height = 1;
  picture->bits_per_pixel = 24;
  // One 24-bit pixel takes 3 bytes, rounded up to a 4-byte row. The first byte is blue, so the 9
  // stored there shows up as Bgr{9, 0, 0} after the load.
  picture->stride = 4;
  picture->bits = static_cast<uint8_t*>(std::calloc(4, 1));
  picture->bits[0] = 9;
  return kMorvPluginSuccess;
}

class ArchivedPictureTest : public LoadPictureTest {
 protected:
  void WriteMva(const std::vector<MvaWriteEntry>& entries, int32_t prefix) {
    // If the build fails, the assertion leaves this helper before Put and no archive is written.
    std::string bytes, error;
    ASSERT_TRUE(BuildMvaArchive(entries, prefix, bytes, error)) << error;
    Put("arc.mva", bytes);
  }
};

TEST_F(ArchivedPictureTest, MvaEntriesByExtensionAndPacking) {
  const std::string bmp = MakeBmpFile(3, 2, Solid(3, 2, kTeal));
  const std::string png = MakePngFile(3, 2, Solid(3, 2, kTeal));
  // The last number of a packed entry is its unpacked size: the whole BMP file for LZSS, but just
  // the pixels for SPB, 3 * 2 * 3 = 18. The final argument, 1, is the prefix length and has to
  // agree with prefix_a below.
  WriteMva({{"a.bmp", kMvaLzss, EncodeLzss(bmp), static_cast<uint32_t>(bmp.size())},
            {"s.bmp", kMvaSpb, EncodeSpb(TealSpb(3, 2)), 18},
            Stored("raw.bmp", bmp),
            Stored("j.jpeg", MakeJpegFile(3, 2, Solid(3, 2, kTeal))),
            Stored("bad.jpg", "not a jpeg"),
            Stored("p.png", png),
            Stored("q.xyz", "plug-in bytes"),
            Stored("r.abc", "nobody reads this")},
           1);
  s.archives.mva_on = true;
  s.archives.prefix_a = true;  // `mv2`: one byte before the header, also before PNG entries
  // The archive file and both settings must be in place before this call, which opens what the
  // loads below read.
  OpenArchivesForExecution(s);
  // Registering the function under a module name lets the loader find it with no library on disk;
  // the "mempic.dll|xyz" entry then ties that module to the extension xyz.
  RegisterBuiltinModule("mempic.dll", {{"GetPicture", reinterpret_cast<void*>(&MemoryGetPicture)}});
  s.archives.picture_plugins.push_back("mempic.dll|xyz");

  // "S.BMP" finds the entry "s.bmp", so lookup ignores case. JPEG is lossy, hence the tolerance of
  // 3 for the colours.
  for (const char* name : {"a.bmp", "S.BMP", "j.jpeg", "p.png"}) {
    Surface surface;
    ASSERT_EQ(Load(surface, name), "") << name;
    ASSERT_EQ(surface.dib.width, 3) << name;
    const Bgr p = GetPixel(surface, 2, 1);
    EXPECT_NEAR(p.r, kTealBgr.r, 3) << name;
    EXPECT_NEAR(p.g, kTealBgr.g, 3) << name;
    EXPECT_NEAR(p.b, kTealBgr.b, 3) << name;
  }
  Surface plugin;
  ASSERT_EQ(Load(plugin, "q.xyz"), "");
  EXPECT_EQ(g_memory_input, "plug-in bytes");
  EXPECT_EQ(GetPixel(plugin, 0, 0), (Bgr{9, 0, 0}));

  // raw.bmp is a valid BMP, yet it is refused because it was stored without packing. r.abc is in
  // the archive, but no plug-in takes its extension, so it gets the same message as none.abc,
  // which is absent; a missing .bmp gets the archive's own message.
  for (const auto& [name, error] : std::vector<std::pair<std::string, std::string>>{
           {"raw.bmp", "エラー: BMPが圧縮されていません"},
           {"bad.jpg", "エラー: JPEGがロード出来ません。OLEが使えません"},
           {"r.abc", "ロードエラー: ファイルr.abcを開けません。"},
           {"none.bmp", "エラー: MVAアーカイブからファイルnone.bmpがみつかりません"},
           {"none.abc", "ロードエラー: ファイルnone.abcを開けません。"}}) {
    Surface surface;
    EXPECT_EQ(Load(surface, name), error) << name;
  }
}

TEST_F(ArchivedPictureTest, LooseFilesComeFirst) {
  // The archived picture is 5 wide and the loose one 1 wide, so the width tells which was read.
  WriteMva({Stored("a.bmp", MakeBmpFile(5, 5, Solid(5, 5, kTeal)))}, 0);
  Put("a.bmp", MakeBmpFile(1, 1, {kTeal}));
  s.archives.mva_on = true;
  OpenArchivesForExecution(s);
  Surface surface;
  ASSERT_EQ(Load(surface, "a.bmp"), "");
  EXPECT_EQ(surface.dib.width, 1);
}

TEST_F(ArchivedPictureTest, Mv2Entries) {
  std::string bytes, error;
  ASSERT_TRUE(BuildMv2Archive({{"a.bmp", MakeBmpFile(3, 2, Solid(3, 2, kTeal))},
                               {"j.jpg", MakeJpegFile(3, 2, Solid(3, 2, kTeal))},
                               {"p.png", MakePngFile(3, 2, Solid(3, 2, kTeal))},
                               {"bad.jpg", "garbage"},
                               {"notes.txt", "text"}},
                              bytes, error))
      << error;
  Put("00.mv2", bytes);
  OpenArchivesForExecution(s);
  // The test never sets this flag; opening the archives turns it on when 00.mv2 is found.
  ASSERT_TRUE(s.archives.mv2_on);
  for (const char* name : {"a.bmp", "j.jpg", "p.png"}) {
    Surface surface;
    ASSERT_EQ(Load(surface, name), "") << name;
    EXPECT_EQ(surface.dib.width, 3) << name;
    EXPECT_NEAR(GetPixel(surface, 0, 0).g, kTealBgr.g, 3) << name;
  }
  // A broken JPEG has a different message here than in an MVA archive, while a missing entry has
  // the same one. notes.txt is present but refused for its type.
  for (const auto& [name, error_text] : std::vector<std::pair<std::string, std::string>>{
           {"bad.jpg", "エラー: JPEGのロードに失敗しました。"},
           {"notes.txt", "エラー: MV2形式はBMP,JPEG,PNG以外には対応していません。"},
           {"none.png", "エラー: MVAアーカイブからファイルnone.pngがみつかりません"}}) {
    Surface surface;
    EXPECT_EQ(Load(surface, name), error_text) << name;
  }
}

TEST_F(ArchivedPictureTest, ArchivePluginCopiesAreLoadedAndRemoved) {
  std::string bytes, error;
  ASSERT_TRUE(BuildMorvunarcArchive({{"pic.bmp", MakeBmpFile(4, 1, Solid(4, 1, kTeal))}}, bytes, error)) << error;
  Put("data.arc", bytes);
  // Names the archive file and the module that reads it, separated by a bar.
  s.archives.archive_plugins.push_back("data.arc|morvunarc.dll");
  auto files_in_temp = [] {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PrivateTempDir())) n += entry.is_regular_file();
    return n;
  };
  // Counted before the load, so files already in the folder do not affect the comparison.
  const size_t before = files_in_temp();
  Surface surface;
  ASSERT_EQ(Load(surface, "pic.bmp"), "");
  EXPECT_EQ(surface.dib.width, 4);
  // BMP is lossless, so the last pixel of the row must match exactly.
  EXPECT_EQ(GetPixel(surface, 3, 0), kTealBgr);
  EXPECT_EQ(files_in_temp(), before) << "the temporary copy is removed after the load";
}

}  // namespace
