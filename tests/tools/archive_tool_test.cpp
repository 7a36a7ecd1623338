// The authors' tool: packed games load in the engine, unpacking gives the files back, and
// scrambled scripts run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "archive/archive_builders.h"
#include "archive/archive_open.h"
#include "archive/archive_test_support.h"
#include "archive_tool.h"
#include "archive/resource_lookup.h"
#include "archive/spb.h"
#include "gfx/bmp_codec.h"
#include "platform/sjis.h"
#include "script/script_buffer.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing output shows up as a
// mismatch against non-empty expected bytes.
std::string ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The width matters to the test: at 37 pixels a row holds 111 bytes, which BMP pads to 112, so
// code that mixes up row length and padded stride gives wrong pixels.
std::string TestBmp(int w, int h) {
  DibImage dib;
  EXPECT_TRUE(AllocateDib(dib, w, h, 24));
  // x counts bytes, not pixels, so the three colours of a pixel differ, and the y term makes
  // neighbouring rows differ. A swapped colour or a flipped picture therefore changes the result.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) dib.row(y)[x] = static_cast<uint8_t>(x * 5 + y * 3);
  return EncodeBmp(dib);
}

// Pixel rows of a BMP file, top row first, for comparing pictures whose headers may differ.
std::string PixelsOfBmp(const std::string& bmp) {
  DibImage dib;
  // The marker is text that real pixels would not produce, and it differs from the one in
  // PixelsOfSpb, so two failed decodes do not compare equal across the helpers.
  if (DecodeBmp(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), dib) != BmpError::None) return "<not a bmp>";
  std::string out;
  for (int y = 0; y < dib.height; ++y) out.append(reinterpret_cast<const char*>(dib.row(y)), static_cast<size_t>(dib.width) * 3);
  return out;
}

// The decoded picture already holds tightly packed BGR rows from the top down, so its bytes
// compare directly with what PixelsOfBmp returns.
std::string PixelsOfSpb(const std::string& spb) {
  DecodedPicture p;
  if (DecodeSpb(reinterpret_cast<const uint8_t*>(spb.data()), spb.size(), p) != SpbStatus::Ok) return "<not spb>";
  return std::string(p.bgr.begin(), p.bgr.end());
}

class ArchiveTool : public InGameFolder {
 protected:
  TempFolder source, unpacked;
  // Kept beside the copies on disk so that each test can compare results with the original bytes
  // and loop over the names.
  std::map<std::string, std::string> files;  // UTF-8 relative path -> bytes

  void SetUp() override {
    InGameFolder::SetUp();
    std::string noise(20000, '\0');
    // The fixed seed gives the same noise on each run, which keeps the expectation that it does
    // not shrink repeatable.
    std::mt19937 random(3);
    for (char& c : noise) c = static_cast<char>(random());
    std::string text;
    for (int i = 0; i < 500; ++i) text += "mov %" + std::to_string(i % 9) + ",1\n";
    // Each file takes a different route through packing: a picture, data that does not shrink, a
    // script that must stay stored, a compressible text with capitals and a space in its name, and
    // a name and content outside ASCII.
    files = {{"bg/room.bmp", TestBmp(37, 21)}, {"se/hit.wav", noise}, {"system.lua", "print('x')\n"},
             {"Text File.txt", text}, {"画像/名前.txt", "名前"}};
    for (const auto& [name, bytes] : files) source.Write(name, bytes);
  }

  // Replacing single bytes is sound here because '/' (0x2F) lies below the range of Shift_JIS
  // trail bytes, so no half of a two-byte character can be hit.
  static std::string EngineName(const std::string& utf8) {
    std::string name = Utf8ToSjis(utf8);
    for (char& c : name)
      if (c == '/') c = '\\';
    return name;
  }
};

TEST_F(ArchiveTool, PackedArchivesLoadInTheEngineAndUnpackToTheSameFiles) {
  struct Case {
    const char* what;
    const char* archive;
    PackOptions options;
  } cases[] = {
      {"mva stored", "arc.mva", {ArchiveKind::Mva, false, false, false, false}},
      {"mva compressed", "arc.mva", {ArchiveKind::Mva, true, false, false, false}},
      {"mva compressed with spb pictures", "arc.mva", {ArchiveKind::Mva, true, true, false, false}},
      {"mva with both prefixes", "arc.mva", {ArchiveKind::Mva, true, false, true, true}},
      {"mv2", "00.mv2", {ArchiveKind::Mv2, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both possible archives go, whichever the previous case wrote, so a read cannot be answered
    // from an old one.
    fs::remove(fs::path(folder.path) / "arc.mva");
    fs::remove(fs::path(folder.path) / "00.mv2");
    std::vector<ToolEntry> packed;
    std::string error;
    ASSERT_TRUE(PackFolder(source.path, folder.path + "/" + c.archive, c.options, packed, error)) << error;
    // packed was filled by listing the finished archive, so this count also shows that the written
    // index can be read.
    ASSERT_EQ(packed.size(), files.size());
    InvalidateDirectoryCache();

    // The archive state starts afresh, then gets the switches that match this case. With a prefix
    // setting other than the packer's, the engine would look for entries at the wrong offsets.
    s.archives = ArchiveState{};
    s.archives.mva_on = c.options.kind == ArchiveKind::Mva;
    s.archives.prefix_a = c.options.prefix_a;
    s.archives.prefix_b = c.options.prefix_b;
    OpenArchivesForExecution(s);
    for (const auto& [name, bytes] : files) {
      std::string got;
      ResourceLocation where;
      ASSERT_NE(ReadResource(s, EngineName(name), got, &where), ResourceSource::None) << name;
      // The engine hands an SPB entry over still encoded, so only the pixels can be compared. The
      // other forms must arrive as the original bytes.
      if (where.compression == kMvaSpb) EXPECT_EQ(PixelsOfSpb(got), PixelsOfBmp(bytes)) << name;
      else EXPECT_EQ(got, bytes) << name;
    }

    // Unpacking creates its files exclusively and fails on one that exists, so the output of the
    // previous case has to go first.
    fs::remove_all(unpacked.path);
    // The same sum as in PackFolder: prefix a counts 1 and prefix b counts 2, so the case with
    // both passes 3.
    int32_t prefix = (c.options.prefix_a ? 1 : 0) + (c.options.prefix_b ? 2 : 0);
    ASSERT_TRUE(UnpackArchive(folder.path + "/" + c.archive, c.options.kind, prefix, unpacked.path, error)) << error;
    for (const auto& [name, bytes] : files) {
      // Names come back lower-cased (the engine matches them without regard to case).
      std::string lower = SjisToUtf8(SjisLowerAscii(Utf8ToSjis(name)));
      std::string back = ReadBack(unpacked.path + "/" + lower);
      // The picture was decoded from SPB and encoded as a new BMP, so its header may differ from
      // the source while the pixels must not.
      if (c.options.spb && name == "bg/room.bmp") EXPECT_EQ(PixelsOfBmp(back), PixelsOfBmp(bytes));
      else EXPECT_EQ(back, bytes) << name;
    }
  }
}

TEST(ArchiveToolGame, AGamePackedWithTheToolReadsItsResources) {
  TempFolder resources, voices, game;
  resources.Write("data/note.txt", "packed and compressed note packed and compressed note");
  voices.Write("v/hello.txt", "from the simple archive");
  std::vector<ToolEntry> packed;
  std::string error;
  ASSERT_TRUE(PackFolder(resources.path, game.path + "/arc.mva", {ArchiveKind::Mva, true, false, false, false}, packed, error)) << error;
  // Checked because the script would read the same text from a stored entry, and the run would
  // then prove nothing about decompression.
  ASSERT_EQ(packed.at(0).compression, kMvaLzss);
  // Only the kind is given. The remaining options keep their defaults, which must be off, as
  // PackFolder refuses them for this kind.
  ASSERT_TRUE(PackFolder(voices.path, game.path + "/voice.arc", {ArchiveKind::Morvunarc}, packed, error)) << error;
  // The script spells the names with other letter case and with both separators, so the run also
  // covers name matching. One name exists in neither archive.
  game.Write("0.txt", Utf8ToSjis(GameScript("mva\narc \"voice.arc|morvunarc.dll\"\n",
                                            "fileexist %1,\"Data/Note.TXT\"\nfileexist %2,\"missing.txt\"\n"
                                            "readfile $3,\"data\\note.txt\"\nreadfile $4,\"V/Hello.txt\"\nend\n")));
  GameRun run = RunGameFolder(game.path);
  ASSERT_EQ(run.error, "") << run.error_text;
  EXPECT_THAT(run.dump, ::testing::HasSubstr("%1=1\n"));
  EXPECT_THAT(run.dump, ::testing::Not(::testing::HasSubstr("%2=")));
  EXPECT_THAT(run.dump, ::testing::HasSubstr("$3=packed and compressed note packed and compressed note\n"));
  EXPECT_THAT(run.dump, ::testing::HasSubstr("$4=from the simple archive\n"));
}

TEST_F(ArchiveTool, CompressionChoices) {
  std::vector<ToolEntry> packed;
  std::string error;
  // Looks in whatever the latest PackFolder call left in packed. The answer -1 equals no
  // compression value, so a name that is not found fails the check. Names must be given in lower
  // case, as the index holds them.
  auto kind_of = [&](const std::string& name) {
    for (const ToolEntry& e : packed)
      if (e.name == EngineName(name)) return static_cast<int>(e.compression);
    return -1;
  };
  ASSERT_TRUE(PackFolder(source.path, folder.path + "/arc.mva", {ArchiveKind::Mva, false, false, false, false}, packed, error));
  EXPECT_EQ(kind_of("bg/room.bmp"), kMvaLzss);  // pictures are never stored in MVA
  EXPECT_EQ(kind_of("text file.txt"), kMvaStored);
  ASSERT_TRUE(PackFolder(source.path, folder.path + "/arc.mva", {ArchiveKind::Mva, true, true, false, false}, packed, error));
  EXPECT_EQ(kind_of("bg/room.bmp"), kMvaSpb);
  EXPECT_EQ(kind_of("text file.txt"), kMvaLzss);
  EXPECT_EQ(kind_of("system.lua"), kMvaStored);  // read as stored bytes by the Lua loader
  EXPECT_EQ(kind_of("se/hit.wav"), kMvaStored);  // noise does not shrink
  // The options are checked before the folder is read, so compression asked of an MV2 archive
  // fails at once.
  EXPECT_FALSE(PackFolder(source.path, folder.path + "/00.mv2", {ArchiveKind::Mv2, true, false, false, false}, packed, error));
}

TEST_F(ArchiveTool, UnpackRefusesNamesThatLeaveTheFolder) {
  fs::create_directories(folder.path + "/elsewhere");
  // The first five names fail on their text: a parent step, a leading separator, a parent step
  // further in, a colon and an empty component. The last two are plain names that run into the
  // symlink planted below, one as a folder and one as the file itself.
  for (const char* hostile : {"..\\escape.txt", "\\abs.txt", "a\\..\\..\\b.txt", "c:\\x.txt", "a\\\\b.txt", "link\\x.txt", "link"}) {
    std::string error;
    std::string out = unpacked.path + "/out";
    // The output folder is rebuilt for each name, so neither a leftover file nor a missing link
    // can decide the result.
    fs::remove_all(out);
    fs::create_directories(out);
    fs::create_directory_symlink(folder.path + "/elsewhere", out + "/link");
    Write("evil.mva", MvaOf({{hostile, "gotcha"}}));
    EXPECT_FALSE(UnpackArchive(folder.path + "/evil.mva", ArchiveKind::Mva, 0, out, error)) << hostile;
    EXPECT_TRUE(fs::is_empty(folder.path + "/elsewhere")) << hostile;
    EXPECT_FALSE(fs::exists(unpacked.path + "/escape.txt"));
  }
}

// The engine reads no entry above 1 GiB, so the tool does not pack one (the file is sparse and
// is refused before it is read).
TEST_F(ArchiveTool, PackRefusesFilesAboveTheEntryBound) {
  TempFolder big;
  big.Write("small.txt", "x");
  big.Write("huge.dat", "");
  // Extends the empty file to 1073741825 bytes, one more than the bound. A file of exactly 1 GiB
  // would pass the size check.
  ASSERT_EQ(truncate((big.path + "/huge.dat").c_str(), (int64_t{1} << 30) + 1), 0);
  for (ArchiveKind kind : {ArchiveKind::Mva, ArchiveKind::Mv2, ArchiveKind::Morvunarc}) {
    std::string error;
    std::vector<ToolEntry> packed;
    PackOptions options;
    options.kind = kind;
    EXPECT_FALSE(PackFolder(big.path, folder.path + "/out.arc", options, packed, error));
    EXPECT_THAT(error, ::testing::HasSubstr("file larger than 1 GiB, the most an archive entry may hold: "));
    // Sizes are checked while the files are collected, before the output is opened, so no archive
    // appears.
    EXPECT_FALSE(fs::exists(folder.path + "/out.arc"));
  }
}

TEST_F(ArchiveTool, ScrambledScriptRunsInTheEngine) {
  TempFolder scripts, game;
  std::string text = "*define\r\ngame\r\n*start\r\nmov %1,5\r\nmov $2,\"scrambled\"\r\nend\r\n";
  scripts.Write("0.txt", Utf8ToSjis(text));
  std::string error;
  for (const char* name : {"morvtxt.dat", "morvtxt.zat"}) {
    fs::remove(fs::path(game.path) / "morvtxt.dat");
    ASSERT_TRUE(ScrambleScript(scripts.path, game.path + "/" + name, ScrambleKeyFor(name), error)) << error;
    std::string scrambled = ReadBack(game.path + "/" + name);
    // A carriage return left in the text would appear as exactly this byte after the XOR, so its
    // absence shows that the line ends were converted before scrambling.
    for (char c : scrambled) ASSERT_NE(static_cast<unsigned char>(c), '\r' ^ ScrambleKeyFor(name));
    GameRun run = RunGameFolder(game.path);
    EXPECT_EQ(run.error, "") << name;
    EXPECT_THAT(run.dump, ::testing::HasSubstr("%1=5")) << name;
    EXPECT_THAT(run.dump, ::testing::HasSubstr("$2=scrambled")) << name;
    ASSERT_TRUE(UnscrambleScript(game.path + "/" + name, game.path + "/plain.txt", ScrambleKeyFor(name), error));
    // The carriage returns do not come back, and the extra line feed at the end is the one added
    // after each numbered script file.
    EXPECT_EQ(ReadBack(game.path + "/plain.txt"), "*define\ngame\n*start\nmov %1,5\nmov $2,\"scrambled\"\nend\n\n");
    // Leaves the game folder without a script, so the next name is tested alone.
    fs::remove(fs::path(game.path) / name);
  }
  EXPECT_EQ(ScrambleKeyFor("MORVTXT.ZAT"), kScrambleKeyZat);
  EXPECT_EQ(ScrambleKeyFor("morvtxt.dat"), kScrambleKeyDat);
}

TEST(ArchiveToolCommand, HelpAndAFullPackListUnpack) {
  std::string tool = std::string(MORVANE_BINARY_DIR) + "/morvane-tool";
  // Error output is merged into out because the failure messages are checked too. The result is
  // the status from pclose, which is 0 only when the command exits with 0.
  auto run = [&](const std::string& args, std::string& out) {
    FILE* p = popen((tool + " " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buffer[4096];
    out.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    return pclose(p);
  };
  std::string out;
  ASSERT_EQ(run("--help", out), 0);
  EXPECT_THAT(out, ::testing::HasSubstr("usage: morvane-tool"));
  EXPECT_NE(run("frobnicate", out), 0);
  EXPECT_THAT(out, ::testing::HasSubstr("unknown command"));

  TempFolder src, dst;
  src.Write("a.txt", "hello hello hello hello");
  ASSERT_EQ(run("pack --compress " + src.path + " " + dst.path + "/arc.mva", out), 0) << out;
  ASSERT_EQ(run("list " + dst.path + "/arc.mva", out), 0) << out;
  EXPECT_THAT(out, ::testing::HasSubstr("a.txt\tlzss\t"));
  ASSERT_EQ(run("unpack " + dst.path + "/arc.mva " + dst.path + "/out", out), 0) << out;
  EXPECT_EQ(ReadBack(dst.path + "/out/a.txt"), "hello hello hello hello");
  EXPECT_NE(run("list " + src.path + "/a.txt", out), 0);  // kind unknown without --format

  // Names from a hostile archive reach the terminal with their control characters escaped.
  dst.Write("evil.mva", MvaOf({{"a\x1b[2Jb.txt", "1"}, {"tab\there\x7f", "2"}, {"..\\\x1b]0;t\x07", "3"}}));
  ASSERT_EQ(run("list " + dst.path + "/evil.mva", out), 0) << out;
  EXPECT_THAT(out, ::testing::HasSubstr("a\\x1b[2Jb.txt\tstored\t"));
  EXPECT_THAT(out, ::testing::HasSubstr("tab\\x09here\\x7f\tstored\t"));
  EXPECT_THAT(out, ::testing::HasSubstr("..\\\\x1b]0;t\\x07\tstored\t"));
  // The third name has a parent step as its first component, so unpacking stops there with an
  // error.
  EXPECT_NE(run("unpack " + dst.path + "/evil.mva " + dst.path + "/evil", out), 0);
  EXPECT_THAT(out, ::testing::HasSubstr("plain relative path: ..\\\\x1b]0;t\\x07"));
  // Line feeds and tabs are allowed because the tool itself prints them as row and column ends.
  for (char c : out) EXPECT_TRUE(c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

}  // namespace
