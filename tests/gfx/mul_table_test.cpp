/*
 * Checks the 256 x 256 product table for all byte pairs against i * j / 255 rounded down, along
 * with its symmetry, and then checks Mul255 against the same table.
 */
#include <gtest/gtest.h>

#include "gfx/mul_table.h"

TEST(MulTable, EveryEntryIsTheFlooredQuotient) {
  for (uint32_t i = 0; i < 256; ++i) {
    for (uint32_t j = 0; j < 256; ++j) {
      ASSERT_EQ(kMulTable[i * 256 + j], i * j / 255) << i << " " << j;
      ASSERT_EQ(kMulTable[i * 256 + j], kMulTable[j * 256 + i]);
    }
    ASSERT_EQ(MulTableAt(255, i), i);
    ASSERT_EQ(MulTableAt(0, i), 0u);
  }
}

// The vector blenders rely on this identity for all 65536 pairs.
TEST(MulTable, HighHalfIdentityMatchesTheTable) {
  for (uint32_t i = 0; i < 256; ++i) {
    for (uint32_t j = 0; j < 256; ++j) ASSERT_EQ(Mul255(i, j), MulTableAt(i, j)) << i << " " << j;
  }
}
