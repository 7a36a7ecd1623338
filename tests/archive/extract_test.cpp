// ExpandToTempFile and the plug-in tables: the engine's own morvunarc reader and native
// archive, picture and sound-converter modules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "archive/archive_builders.h"
#include "archive/archive_plugins.h"
#include "archive/archive_test_support.h"
#include "archive/morvunarc_format.h"
#include "archive/plugin_interface.h"
#include "archive/resource_lookup.h"
#include "platform/exclusive_file.h"
#include "platform/native_modules.h"
#include "platform/sjis.h"
#include "platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using TempExtraction = InGameFolder;

// Reads raw bytes to the end of the file. A file that cannot be opened gives an empty string, so
// callers check the path first.
std::string ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts regular files directly inside the temporary folder. Tests compare a count from before a
// call with one from after it, so files already there do not disturb them.
size_t FilesInTempDir() {
  size_t n = 0;
  for (auto& e : fs::directory_iterator(PrivateTempDir())) n += e.is_regular_file();
  return n;
}

TEST_F(TempExtraction, CopiesStoredAndLzssEntriesToNewFilesWithGeneratedNames) {
  std::string sound(5000, '\0');
  // The bytes run through i * 7 modulo 256, starting 0, 7, 14 and wrapping at i = 37 to 3. The
  // zero and high bytes would reveal any handling of the data as text.
  for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<char>(i * 7);
  Write("arc.mva", MvaOf({{"se\\hit.wav", sound}}));
  Write("arc1.mva", MvaOf({{"bgm\\theme.ogg", "OggS theme OggS theme"}}, 0, true));
  s.archives.mva_on = true;
  struct Case {
    const char* name;
    // A piece of the name that must not turn up in the generated file name. "heme" leaves out the
    // T, so it would match whichever case the name was taken in.
    const char* base;
    std::string content;
    const char* extension;
  } cases[] = {{"se/hit.wav", "hit", sound, ".wav"}, {"BGM\\Theme.ogg", "heme", "OggS theme OggS theme", ".ogg"}};
  for (const Case& c : cases) {
    std::string path = ExpandToTempFile(s, c.name);
    ASSERT_FALSE(path.empty()) << c.name;
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(PrivateTempDir()));
    EXPECT_THAT(fs::path(path).filename().string(), ::testing::Not(HasSubstr(c.base)));
    EXPECT_EQ(fs::path(path).extension(), c.extension);
    EXPECT_EQ(ReadBack(path), c.content);
    struct stat st;
    // lstat looks at the path itself and does not follow a link. Mode 0600 lets the owner alone
    // read and write the extracted data.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    RemoveHostFile(path);
  }
  EXPECT_EQ(ExpandToTempFile(s, "missing.wav"), "");
}

TEST_F(TempExtraction, ArchiveNamesNeverBecomePaths) {
  // The names climb out of the folder, start at the root, and hide a separator behind the last
  // dot: in the third, the text after that dot is "\ext". Pasting any of these into the temporary
  // path would change its parent folder.
  Write("arc.mva", MvaOf({{"..\\..\\..\\escape.sh", "a"}, {"\\tmp\\abs.txt", "b"}, {"x.we!rd\\..\\ext", "c"}}));
  s.archives.mva_on = true;
  for (const char* name : {"../../../escape.sh", "/tmp/abs.txt", "x.we!rd/../ext"}) {
    std::string path = ExpandToTempFile(s, name);
    ASSERT_FALSE(path.empty()) << name;
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(PrivateTempDir())) << path;
    RemoveHostFile(path);
  }
}

TEST_F(TempExtraction, RefusedCases) {
  Write("arc.mva", MvaOf({{"pic.bmp", "x"}}));
  // Built by hand because MvaOf writes just stored and LZSS entries.
  std::vector<MvaWriteEntry> spb = {{"pic.spb", kMvaSpb, "abc", 3}};
  std::string bytes, error;
  ASSERT_TRUE(BuildMvaArchive(spb, 0, bytes, error));
  Write("arc1.mva", bytes);
  s.archives.mva_on = true;
  std::string caught = h.Catch([](EngineState& e) { ExpandToTempFile(e, "pic.spb"); });
  // The generated part of the path cannot be predicted, so the start and the end of the message
  // are checked separately.
  EXPECT_THAT(caught, ::testing::StartsWith("エラー: " + PrivateTempDir()));
  EXPECT_THAT(caught, EndsWith("が開けませんでした。"));

  // "pic.bmp" is a plain stored entry in arc.mva, yet turning MV2 on is enough to have the
  // expansion refused; the folder holds no MV2 archive.
  s.archives.mv2_on = true;
  EXPECT_EQ(h.Catch([](EngineState& e) { ExpandToTempFile(e, "pic.bmp"); }),
            "エラー: MV2はテンポラリファイルへの展開に対応していません。（とりあえず）");
}

TEST_F(TempExtraction, MorvunarcArchivesAreReadByTheEngine) {
  std::string arc, error;
  ASSERT_TRUE(BuildMorvunarcArchive({{"voice\\a.wav", "first"}, {"voice\\a.wav", "second"}, {"b.wav", "bee"}}, arc, error));
  Write("sub/voice.arc", arc);
  // Entries read "archive|module". The first names an archive that does not exist and must be
  // passed over; the second shows that a folder before the module name does not hide the built-in
  // reader.
  s.archives.archive_plugins = {"nothing.arc|morvunarc.dll", "sub\\voice.arc|dll\\morvunarc.dll"};
  std::string path = ExpandToTempFile(s, "Voice/A.wav");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(ReadBack(path), "first");  // only the first match counts
  RemoveHostFile(path);
  size_t before = FilesInTempDir();
  EXPECT_EQ(ExpandToTempFile(s, "c.wav"), "");
  EXPECT_EQ(FilesInTempDir(), before);  // the unused copy is removed
  EXPECT_EQ(s.dlls.count, 0);            // morvunarc.dll is never loaded
}

// A limit keeps an entry known to be larger from being copied at all.
TEST_F(TempExtraction, EntriesAboveTheLimitAreNotCopied) {
  Write("arc.mva", MvaOf({{"big.txt", std::string(101, 'b')}, {"fits.txt", std::string(100, 'f')}}));
  std::string arc, error;
  ASSERT_TRUE(BuildMorvunarcArchive({{"big.wav", std::string(101, 'w')}}, arc, error));
  Write("voice.arc", arc);
  s.archives.mva_on = true;
  s.archives.archive_plugins = {"voice.arc|morvunarc.dll"};
  size_t before = FilesInTempDir();
  for (const char* name : {"big.txt", "big.wav"}) {
    // An oversized entry and a missing one both return an empty path; the exceeded flag tells them
    // apart. The limit is inclusive: 101 bytes are refused and 100 are copied. Each lookup gets a
    // new object, so no flag carries over.
    ExpandLimit limit{100};
    EXPECT_EQ(ExpandToTempFile(s, name, &limit), "") << name;
    EXPECT_TRUE(limit.exceeded) << name;
    EXPECT_EQ(FilesInTempDir(), before) << name;
  }
  ExpandLimit limit{100};
  std::string path = ExpandToTempFile(s, "fits.txt", &limit);
  EXPECT_FALSE(limit.exceeded);
  EXPECT_EQ(ReadBack(path), std::string(100, 'f'));
  RemoveHostFile(path);
}

// A native archive module registered in-process, standing in for a plug-in in the game folder.
struct FakeArchiveCalls {
  std::string archive, name, dest;
  int64_t offset = -1, position = -1;
  unsigned info_flag = 0, file_flag = 99;
  uint64_t report_position = 77;
} g_calls;

int FakeGetFileInfo(const char* archive_path, int64_t offset, const char* name, unsigned flag, MorvPluginFileInfo* info) {
  g_calls.archive = archive_path;
  g_calls.offset = offset;
  g_calls.name = name;
  g_calls.info_flag = flag;
  // Filled in even when the result is a failure, so for an unknown name the caller must go by the
  // return value and not by the position.
  info->position = g_calls.report_position;
  return std::strcmp(name, "known.dat") == 0 ? kMorvPluginSuccess : 1;
}

int FakeGetFile(const char* archive_path, int64_t position, const char* dest_path, unsigned flag, MorvPluginProgress, intptr_t) {
  g_calls.position = position;
  g_calls.dest = dest_path;
  g_calls.file_flag = flag;
  std::ofstream(dest_path, std::ios::binary) << "from the plug-in";
  return kMorvPluginSuccess;
}

TEST_F(TempExtraction, NativeArchivePluginsAreCalledWithTheirEntries) {
  // The casts to void* discard the signatures, so the compiler cannot compare the fakes with the
  // plug-in interface; a change there has to be repeated here by hand.
  RegisterBuiltinModule("fakearc.dll", {{"GetFileInfo", reinterpret_cast<void*>(&FakeGetFileInfo)},
                                        {"GetFile", reinterpret_cast<void*>(&FakeGetFile)}});
  Write("data.pak", "whatever");
  // All three entries name the same archive, so the fake is reached only if the absent module and
  // the one outside the folder are passed over without ending the search.
  s.archives.archive_plugins = {"data.pak|absent.dll", "data.pak|../outside.dll", "data.pak|fakearc.dll"};
  g_calls = FakeArchiveCalls{};
  std::string path = ExpandToTempFile(s, "known.dat");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(ReadBack(path), "from the plug-in");
  EXPECT_EQ(g_calls.archive, "data.pak");
  EXPECT_EQ(g_calls.offset, 0);
  EXPECT_EQ(g_calls.info_flag, 128u);
  EXPECT_EQ(g_calls.position, 77);
  EXPECT_EQ(g_calls.file_flag, 0u);
  EXPECT_EQ(g_calls.dest, path);
  RemoveHostFile(path);
  // The module outside the game folder was never asked for.
  for (int i = 0; i < s.dlls.count; ++i) EXPECT_NE(s.dlls.slots[i].name, "../outside.dll");

  EXPECT_EQ(ExpandToTempFile(s, "unknown.dat"), "");
  g_calls.report_position = 0;  // "found at position 0" counts as not found
  EXPECT_EQ(ExpandToTempFile(s, "known.dat"), "");
}

// Produces a 2 by 2 picture with 8 bits per pixel, where a stride of 4 means two pixels and two
// padding bytes. The pixel block comes from malloc and is handed over through p->bits.
int FakeGetPicture(const char* buffer, int64_t size, unsigned flag, MorvPluginPicture* p, MorvPluginProgress, intptr_t) {
  if (flag != 1 || size != 4 || std::memcmp(buffer, "PIC!", 4) != 0) return 1;
  p->width = 2;
  p->height = 2;
  p->bits_per_pixel = 8;
  p->stride = 4;
  p->bottom_up = 1;
  p->palette[1] = 0x112233;
  p->palette[2] = 0xAABBCC;
  p->bits = static_cast<uint8_t*>(std::malloc(8));
  const uint8_t rows[8] = {2, 2, 0, 0, 1, 2, 0, 0};  // bottom row first
  std::memcpy(p->bits, rows, 8);
  return kMorvPluginSuccess;
}

int g_expand_calls = 0;
int FakeExpand(const char* source, const char* dest) {
  ++g_expand_calls;
  std::ofstream(dest, std::ios::binary) << "converted " << source;
  return 0;
}

TEST_F(TempExtraction, PictureAndSoundModules) {
  RegisterBuiltinModule("fakepic.dll", {{"GetPicture", reinterpret_cast<void*>(&FakeGetPicture)}});
  RegisterBuiltinModule("fakesnd.dll", {{"expand", reinterpret_cast<void*>(&FakeExpand)}});
  // Here the module comes before the bar and the extension after it, while archive entries have
  // the module last.
  s.archives.picture_plugins = {"other.dll|abc", "fakepic.dll|pic"};
  s.archives.sound_plugins = {"fakesnd.dll|xyz"};
  EXPECT_EQ(FindPicturePlugin(s, "pic"), "fakepic.dll");
  EXPECT_EQ(FindPicturePlugin(s, "png"), "");
  DecodedPicture picture;
  ASSERT_TRUE(LoadPictureThroughPlugin(s, "fakepic.dll", "PIC!", 4, 1, picture));
  ASSERT_EQ(picture.width, 2);
  // Rows come out top first, without padding, in blue, green, red order. The top row holds indices
  // 1 and 2: 0x112233 becomes 33 22 11 and 0xAABBCC becomes CC BB AA. The bottom row is index 2
  // twice.
  const std::vector<uint8_t> top_down = {0x33, 0x22, 0x11, 0xCC, 0xBB, 0xAA, 0xCC, 0xBB, 0xAA, 0xCC, 0xBB, 0xAA};
  EXPECT_EQ(picture.bgr, top_down);
  EXPECT_FALSE(LoadPictureThroughPlugin(s, "fakepic.dll", "nope", 4, 1, picture));
  EXPECT_FALSE(LoadPictureThroughPlugin(s, "absent.dll", "PIC!", 4, 1, picture));

  EXPECT_EQ(FindSoundConverter(s, "xyz"), "fakesnd.dll");
  std::string dest = PrivateTempDir() + "/converted.wav";
  ASSERT_TRUE(RunSoundConverter(s, "fakesnd.dll", "in.xyz", dest));
  EXPECT_EQ(ReadBack(dest), "converted in.xyz");
  EXPECT_FALSE(RunSoundConverter(s, "absent.dll", "in.xyz", dest));
  // The count stays at 1, so the attempt with the absent module did not fall back to the fake.
  EXPECT_EQ(g_expand_calls, 1);
  RemoveHostFile(dest);
}

TEST(PluginEntries, SplitAndModulePaths) {
  std::string left, right;
  // The bar inside a two-byte character (0x83 0x7C) is not the separator.
  std::string entry = std::string("\x83\x7C") + "a|b";
  ASSERT_TRUE(SplitPluginEntry(entry, left, right));
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // \x7C escape.
  EXPECT_EQ(left, "\x83\x7C" "a");
  EXPECT_EQ(right, "b");
  EXPECT_FALSE(SplitPluginEntry("nobar", left, right));
  // Folder and letter case are ignored, but the whole file name must match; beginning with
  // "morvunarc.dll" is not enough.
  EXPECT_TRUE(IsMorvunarcModule("Plugins\\MorvUnarc.DLL"));
  EXPECT_FALSE(IsMorvunarcModule("morvunarc.dll.so"));
}

}  // namespace
