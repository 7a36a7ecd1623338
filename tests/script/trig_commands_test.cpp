#include <gtest/gtest.h>

#include <climits>

#include "script/command_runner.h"

namespace {

// Expected values: f(d * 0.01745329277777778) * 1000 rounded half away from zero, worked out
// with pi taken as 3.1415927 (so sin 180 is a tiny negative number that rounds to 0).
TEST(TrigCommands, RoundingAtTheUsualAngles) {
  struct Case {
    const char* command;
    int32_t degrees;
    int32_t expected;
  } cases[] = {
      {"sin", 0, 0},      {"sin", 1, 17},     {"sin", 2, 35},     {"sin", 30, 500},   {"sin", 45, 707},
      {"sin", 90, 1000},  {"sin", 135, 707},  {"sin", 180, 0},    {"sin", 270, -1000}, {"sin", -2, -35},
      {"sin", -30, -500}, {"sin", -90, -1000},
      {"cos", 0, 1000},   {"cos", 2, 999},    {"cos", 45, 707},   {"cos", 60, 500},   {"cos", 90, 0},
      {"cos", 135, -707}, {"cos", 180, -1000}, {"cos", 270, 0},   {"cos", -60, 500},  {"cos", -135, -707},
      {"tan", 0, 0},      {"tan", 2, 35},     {"tan", 30, 577},   {"tan", 45, 1000},  {"tan", 89, 57290},
      {"tan", 135, -1000}, {"tan", 180, 0},   {"tan", -2, -35},   {"tan", -45, -1000},
      // Beyond the 32-bit range the result saturates.
      {"tan", 90, INT_MIN}, {"tan", 270, INT_MIN}, {"tan", -90, INT_MAX},
  };
  for (const auto& c : cases) {
    ScriptHarness h("%3," + std::to_string(c.degrees));
    EXPECT_EQ(RunCommand(h, c.command), "") << c.command << " " << c.degrees;
    EXPECT_EQ(h.s.vars.num[3], c.expected) << c.command << " " << c.degrees;
  }
}

}  // namespace
