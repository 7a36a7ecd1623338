/*
 * Checks game-file access on real files in a temporary folder: lookup by name, the test for names
 * that leave the folder, whole-file replacement and reads at an offset. Each lookup case writes
 * its files first, then resolves names while an InFolder object for that folder is in scope. Names
 * are Shift-JIS bytes, so they are converted from UTF-8 where a test needs Japanese characters.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "platform/staged_file.h"
#include "platform/sjis.h"
#include "support/engine_harness.h"

namespace {

TEST(Files, ComponentsMatchCaseInsensitivelyAndBackslashesSplitOutsideTwoByteCharacters) {
  TempFolder folder;
  folder.Write("Bg/Room.BMP", "room");
  folder.Write("ソ/a.txt", "so");  // ソ is 0x83 0x5C: its second byte is a backslash
  folder.Write("text.txt", "a\r\nb\rc\r\n");
  InFolder in(folder.path);
  struct Case {
    std::string name_sjis;
    bool exists;
  } cases[] = {
      {"bg\\room.bmp", true},
      {"BG/ROOM.bmp", true},
      {"bg\\\\room.bmp", true},
      {Utf8ToSjis("ソ\\a.txt"), true},
      {Utf8ToSjis("ソ") + "a.txt", false},
      {"bg\\missing.bmp", false},
      {"TEXT.TXT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(GameFileExists(c.name_sjis), c.exists) << SjisToUtf8(c.name_sjis);
  std::string data;
  // With the last argument true, only CR LF pairs become LF; the lone CR between b and c stays.
  // With false the bytes come back as stored.
  ASSERT_TRUE(ReadGameFile("text.txt", data, true));
  EXPECT_EQ(data, "a\nb\rc\n");
  ASSERT_TRUE(ReadGameFile("text.txt", data, false));
  EXPECT_EQ(data, "a\r\nb\rc\r\n");
  EXPECT_EQ(GameFileSize("bg\\ROOM.bmp"), 4);
  EXPECT_EQ(GameFileSize("nothing"), -1);
}

TEST(Files, NamesThatLeaveTheGameFolder) {
  // What counts is the depth at every step: "a/b/../../c.txt" climbs back to 0 and stays inside,
  // while "a/./../../b.txt" goes 1, 1, 0, -1 and leaves, since "." adds no depth.
  const std::pair<std::string, bool> cases[] = {
      {"a.txt", true},
      {"a\\b\\c.txt", true},
      {".\\a.txt", true},
      {"a\\..\\b.txt", true},
      {"a/b/../../c.txt", true},
      {"x..y\\..z", true},
      {Utf8ToSjis("ソ") + "..\\..\\a.txt", true},  // ソ ends in a backslash byte that is no separator
      {"..", false},
      {"..\\a.txt", false},
      {"a\\..\\..\\b.txt", false},
      {"a/./../../b.txt", false},
      {"/etc/passwd", false},
      {"\\\\server\\share\\a.txt", false},
      {"\\a.txt", false},
      {"C:\\a.txt", false},
      {"c:a.txt", false},
  };
  for (const auto& [name, stays] : cases) EXPECT_EQ(StaysInGameFolder(name), stays) << SjisToUtf8(name);
}

TEST(Files, AtomicWritesReplaceWholeFilesAndSeeNewFiles) {
  TempFolder folder;
  InFolder in(folder.path);
  EXPECT_FALSE(GameFileExists("new.dat"));
  ASSERT_TRUE(WriteFileAtomically(HostPathForWrite("NEW.dat"), std::string("one")));
  EXPECT_TRUE(GameFileExists("new.dat"));  // the listing cache was dropped
  ASSERT_TRUE(WriteFileAtomically(HostPathForWrite("new.DAT"), std::string("two!")));
  std::string data;
  ASSERT_TRUE(ReadGameFile("new.dat", data, false));
  EXPECT_EQ(data, "two!");  // the existing file was matched case-insensitively and replaced
  EXPECT_FALSE(WriteFileAtomically(folder.path + "/no/such/folder/x", std::string("x")));
}

TEST(ReadOnlyFileTest, ReadsOnlyWhollyInsideRanges) {
  TempFolder folder;
  folder.Write("f", "0123456789");
  ReadOnlyFile f;
  ASSERT_TRUE(f.Open(folder.path + "/f"));
  char buf[4] = {};
  EXPECT_TRUE(f.ReadAt(6, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "6789");
  // 7 + 4 = 11 passes the 10 bytes of the file, so the read is refused, not shortened.
  EXPECT_FALSE(f.ReadAt(7, buf, 4));
  EXPECT_FALSE(f.ReadAt(-1, buf, 1));
  EXPECT_FALSE(f.ReadAt(INT64_MAX, buf, 1));
}

}  // namespace
