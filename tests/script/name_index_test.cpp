#include <gtest/gtest.h>

#include "script/name_index.h"

namespace {

// Enough names to grow the table several times; every one is found again after the growth.
TEST(NameIndex, FindsEveryNameAfterGrowing) {
  NameIndex index;
  for (int i = 0; i < 10000; ++i) index.emplace("name" + std::to_string(i), i);
  index.emplace("name5", -1);  // already present: keeps its value
  ASSERT_EQ(index.size(), 10000u);
  for (int i = 0; i < 10000; ++i) {
    const auto* found = index.find("name" + std::to_string(i));
    ASSERT_NE(found, index.end()) << i;
    EXPECT_EQ(found->second, i);
  }
  EXPECT_EQ(index.find("name10000"), index.end());
  EXPECT_EQ(index.count(""), 0u);
  index["extra"] = 7;
  EXPECT_EQ(index.find("extra")->second, 7);
  index.clear();
  EXPECT_EQ(index.find("name1"), index.end());
  EXPECT_EQ(index.size(), 0u);
}

}  // namespace
