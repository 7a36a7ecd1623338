#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/staged_file.h"
#include "support/engine_harness.h"

namespace {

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
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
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
