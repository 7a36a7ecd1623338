/*
 * Checks that the folder PrivateTempDir names exists as a directory and that its owner alone has
 * access.
 */
#include "platform/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(PrivateTempDir, IsMadeWithModeSevenHundred) {
  const std::string& dir = PrivateTempDir();
  struct stat st;
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
