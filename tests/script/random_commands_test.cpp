#include <gtest/gtest.h>

#include <algorithm>

#include "script/command_runner.h"
#include "script/random.h"

namespace {

// The generator worked by hand: state = state * 214013 + 2531011 (mod 2^32), output
// (state >> 16) & 32767.
TEST(RandomGenerator, FirstOutputsFromKnownSeeds) {
  EngineState s;
  s.random.state = 0;
  // 0 * 214013 + 2531011 = 2531011 = 0x269EC3, whose bits 16 and up are 0x26 = 38.
  const int32_t from_zero[] = {38, 7719, 21238, 2437, 8855, 11797};
  for (int32_t expected : from_zero) EXPECT_EQ(DrawRandom(s), expected);
  s.random.state = 1;
  const int32_t from_one[] = {41, 18467, 6334, 26500, 19169, 15724};
  for (int32_t expected : from_one) EXPECT_EQ(DrawRandom(s), expected);
}

TEST(RandomCommands, DrawAndReduce) {
  struct Case {
    const char* args;
    const char* command;
    int32_t expected;  // from seed 1, whose first draw is 41 and second 18467
  } cases[] = {
      {"%0,100", "rnd", 41},
      {"%0,1", "rnd", 0},
      {"%0,40000", "rnd", 41},
      {"%0,-100", "rnd", 41},    // a negative bound reduces by its magnitude
      {"%0,0", "rnd", 0},        // an empty range stores 0 instead of dividing by zero
      {"%0,10,20", "rnd2", 18},  // 41 mod 11 = 8, plus 10
      {"%0,5,5", "rnd2", 5},
      {"%0,-3,3", "rnd2", 3},    // 41 mod 7 = 6, minus 3
      {"%0,5,4", "rnd2", 5},     // b - a + 1 = 0: the remainder is taken as 0
  };
  for (const auto& c : cases) {
    ScriptHarness h(c.args);
    h.s.random.state = 1;
    EXPECT_EQ(RunCommand(h, c.command), "") << c.command << " " << c.args;
    EXPECT_EQ(h.s.vars.num[0], c.expected) << c.command << " " << c.args;
    // Every call draws exactly once, empty ranges included.
    EXPECT_EQ(DrawRandom(h.s), 18467) << c.command << " " << c.args;
  }
}

TEST(RandomCommands, BoundsHoldOverManyDraws) {
  ScriptHarness wide("%0,40000");
  ScriptHarness narrow("%0,-2,2");
  wide.s.random.state = narrow.s.random.state = 12345;
  int32_t wide_max = 0, narrow_min = 0, narrow_max = 0;
  for (int i = 0; i < 5000; ++i) {
    wide.s.script.cursor = narrow.s.script.cursor = 0;
    ASSERT_EQ(RunCommand(wide, "rnd"), "");
    ASSERT_EQ(RunCommand(narrow, "rnd2"), "");
    wide_max = std::max(wide_max, wide.s.vars.num[0]);
    narrow_min = std::min(narrow_min, narrow.s.vars.num[0]);
    narrow_max = std::max(narrow_max, narrow.s.vars.num[0]);
  }
  EXPECT_LE(wide_max, 32767);
  EXPECT_GT(wide_max, 30000);
  EXPECT_EQ(narrow_min, -2);
  EXPECT_EQ(narrow_max, 2);
}

}  // namespace
