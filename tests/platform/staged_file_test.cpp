/*
 * Checks that a file is replaced in one step: StagedFile collects the new bytes in a staging file
 * beside the target, and only Commit puts them in its place. Until then, or if the writer is
 * abandoned, destroyed or given a bad overwrite, the old contents stay. The tests look at the
 * folder from outside, through file contents, permission bits and the number of entries, so a
 * staging file left behind shows up as well.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/staged_file.h"
#include "support/engine_harness.h"

namespace {

// Gives a marker for a file that can't be read, which keeps a missing file apart from an empty
// one.
std::string Contents(const std::string& path) {
  std::string out;
  return ReadHostFile(path, out) ? out : "<missing>";
}

size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(StagedFile, TargetKeepsOldContentsUntilCommit) {
  TempFolder folder;
  folder.Write("out.csv", "old");
  std::string target = folder.path + "/out.csv";
  StagedFile f;
  ASSERT_TRUE(f.Open(target));
  f.Write("new ");
  f.Write(std::string(100000, 'x'));  // past the buffer, so part of it is on disk already
  EXPECT_EQ(Contents(target), "old");
  ASSERT_TRUE(f.Commit());
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(Contents(target), "new " + std::string(100000, 'x'));
  EXPECT_EQ(EntriesIn(folder.path), 1u);
}

// Permission bits only; 0 stands for a file that can't be examined.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(StagedFile, ReplacementsKeepTheOldModeAndNewFilesFollowTheUmask) {
  TempFolder folder;
  folder.Write("private.dat", "old");
  folder.Write("shared.dat", "old");
  chmod((folder.path + "/private.dat").c_str(), 0600);
  chmod((folder.path + "/shared.dat").c_str(), 0664);
  // The umask belongs to the whole process, so it is restored before the first assertion that
  // could end the test. New files start from 0666: 027 leaves 0640 and 022 leaves 0644. The
  // replaced shared.dat keeps 0664, which a umask of 027 would have cut to 0640.
  mode_t previous = umask(027);
  bool written = WriteFileAtomically(folder.path + "/private.dat", std::string("new")) &&
                 WriteFileAtomically(folder.path + "/shared.dat", std::string("new")) &&
                 WriteFileAtomically(folder.path + "/fresh.dat", std::string("new"));
  umask(022);
  written = written && WriteFileAtomically(folder.path + "/fresh2.dat", std::string("new"));
  umask(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(ModeOf(folder.path + "/private.dat"), 0600u);
  EXPECT_EQ(ModeOf(folder.path + "/shared.dat"), 0664u);
  EXPECT_EQ(ModeOf(folder.path + "/fresh.dat"), 0640u);
  EXPECT_EQ(ModeOf(folder.path + "/fresh2.dat"), 0644u);
  EXPECT_EQ(Contents(folder.path + "/private.dat"), "new");
}

TEST(StagedFile, StaleStagingFilesOfTheTargetAreRemovedWhenItIsNextStaged) {
  TempFolder folder;
  // A staging name is the target's name, ".tmp-" and six characters. The endings of one and seven
  // characters don't fit, so those files must survive.
  folder.Write("out.csv.tmp-AbC123", "left by a killed run");
  folder.Write("out.csv.tmp-x", "not a staging name");
  folder.Write("out.csv.tmp-AbC1234", "not a staging name");
  folder.Write("other.csv.tmp-AbC123", "another target's");
  StagedFile live;  // a writer still at work: its file is locked and stays
  ASSERT_TRUE(live.Open(folder.path + "/out.csv"));
  live.Write("first");
  StagedFile f;
  ASSERT_TRUE(f.Open(folder.path + "/out.csv"));
  EXPECT_EQ(Contents(folder.path + "/out.csv.tmp-AbC123"), "<missing>");
  EXPECT_EQ(Contents(folder.path + "/out.csv.tmp-x"), "not a staging name");
  EXPECT_EQ(Contents(folder.path + "/out.csv.tmp-AbC1234"), "not a staging name");
  EXPECT_EQ(Contents(folder.path + "/other.csv.tmp-AbC123"), "another target's");
  // Both writers have the same target but separate staging files, so the later Open doesn't
  // disturb this commit, and the last commit wins.
  EXPECT_TRUE(live.Commit());
  EXPECT_EQ(Contents(folder.path + "/out.csv"), "first");
  f.Write("second");
  EXPECT_TRUE(f.Commit());
  EXPECT_EQ(Contents(folder.path + "/out.csv"), "second");
  // The target, the two names that don't fit and the other target's file.
  EXPECT_EQ(EntriesIn(folder.path), 4u);
}

TEST(StagedFile, OverwriteReplacesBytesAlreadyWritten) {
  TempFolder folder;
  StagedFile f;
  ASSERT_TRUE(f.Open(folder.path + "/a.bin"));
  f.Write("....");
  f.Write(std::string(70000, 'd'));  // the header's bytes are on disk by now
  f.Write("tail");
  f.Overwrite(0, "HEAD", 4);
  // The size is 4 + 70000 + 4 = 70008, so this writes at 70006 and turns "tail" into "taIL"
  // without making the file longer.
  f.Overwrite(f.Size() - 2, "IL", 2);
  EXPECT_EQ(f.Size(), 70008u);
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(Contents(folder.path + "/a.bin"), "HEAD" + std::string(70000, 'd') + "taIL");

  folder.Write("b.bin", "old");
  ASSERT_TRUE(f.Open(folder.path + "/b.bin"));
  f.Write("abc");
  // Offset 2 plus 2 bytes ends at 4, but only 3 were written. The error surfaces at Commit.
  f.Overwrite(2, "xy", 2);  // past the end: the file is not committed
  EXPECT_FALSE(f.Commit());
  EXPECT_EQ(Contents(folder.path + "/b.bin"), "old");
}

TEST(StagedFile, AbandonedOrDestroyedFileLeavesNothingBehind) {
  TempFolder folder;
  folder.Write("keep.csv", "old");
  {
    StagedFile f;
    ASSERT_TRUE(f.Open(folder.path + "/keep.csv"));
    f.Write("half a rec");
    f.Abandon();
    EXPECT_FALSE(f.Commit());
  }
  {
    // The inner block runs the destructor, with neither Commit nor Abandon called, before the
    // folder is checked.
    StagedFile f;
    ASSERT_TRUE(f.Open(folder.path + "/new.csv"));
    f.Write("unfinished");
  }
  EXPECT_EQ(Contents(folder.path + "/keep.csv"), "old");
  EXPECT_EQ(Contents(folder.path + "/new.csv"), "<missing>");
  EXPECT_EQ(EntriesIn(folder.path), 1u);
}

TEST(StagedFile, MissingFolderFailsAtOpen) {
  TempFolder folder;
  StagedFile f;
  EXPECT_FALSE(f.Open(folder.path + "/no/such/folder/out.csv"));
  EXPECT_FALSE(f.IsOpen());
}

}  // namespace
