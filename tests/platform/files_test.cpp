#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/dll_cache.h"
#include "platform/files.h"
#include "platform/native_modules.h"
#include "platform/temp_folder.h"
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
  ASSERT_TRUE(ReadGameFile("text.txt", data, true));
  EXPECT_EQ(data, "a\nb\rc\n");
  ASSERT_TRUE(ReadGameFile("text.txt", data, false));
  EXPECT_EQ(data, "a\r\nb\rc\r\n");
  EXPECT_EQ(GameFileSize("bg\\ROOM.bmp"), 4);
  EXPECT_EQ(GameFileSize("nothing"), -1);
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
  EXPECT_FALSE(f.ReadAt(7, buf, 4));
  EXPECT_FALSE(f.ReadAt(-1, buf, 1));
  EXPECT_FALSE(f.ReadAt(INT64_MAX, buf, 1));
}

TEST(ProcessServices, PrivateTempDirIsPrivate) {
  const std::string& dir = PrivateTempDir();
  struct stat st;
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ProcessServices, ModulesResolveBuiltinsAndNeverTheLoaderSearchPath) {
  static int marker;
  RegisterBuiltinModule("testmodule.dll", {{"Entry", &marker}});
  TempFolder folder;
  InFolder in(folder.path);
  DllCache cache;
  EXPECT_EQ(DllCacheResolve(cache, "TestModule.dll", "Entry"), &marker);
  EXPECT_EQ(DllCacheResolve(cache, "dll\\testmodule.dll", "Entry"), &marker);
  EXPECT_EQ(DllCacheResolve(cache, "TestModule.dll", "Missing"), nullptr);
  // A system library name must not be found through the loader's search path.
  EXPECT_EQ(DllCacheResolve(cache, "libc.so.6", "printf"), nullptr);
  EXPECT_EQ(DllCacheResolve(cache, "absent.dll", "Entry"), nullptr);
  EXPECT_EQ(cache.count, 4);
  // Paths that leave the game folder are never loaded.
  for (const char* outside : {"/lib/x86_64-linux-gnu/libc.so.6", "..\\outside.dll", "dll/../../x.dll", "c:\\x.dll"})
    EXPECT_EQ(OpenModule(outside), nullptr) << outside;  // each distinct name takes one slot, the missing ones too
  EXPECT_EQ(DllCacheResolve(cache, "absent.dll", "Other"), nullptr);
  EXPECT_EQ(cache.count, 4);
}

TEST(StartUp, SecondInstanceIsRefused) {
  TempFolder folder;
  folder.Write("0.txt", "*define\ngame\n*start\nmov %1,1\nend\n");
  int fd = open(folder.path.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  GameRun refused = RunGameFolder(folder.path);
  EXPECT_EQ(refused.exit_code, 0);
  EXPECT_EQ(refused.dump, "");  // the game did not run
  flock(fd, LOCK_UN);
  close(fd);
  EXPECT_EQ(RunGameFolder(folder.path).dump, "%1=1\n");
}

TEST(StartUp, PaletteScreensAreRefused) {
  EngineOptions options;
  options.screen_bits_per_pixel = 8;
  GameRun run = RunGame({{"0.txt", "*define\ngame\n*start\nmov %1,1\nend\n"}}, options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.dump, "");
}

}  // namespace
