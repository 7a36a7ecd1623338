/*
 * Runs short scripts against a pinned local clock and compares the variable dump with what the
 * date and time commands must store. Each of those tests sets SetLocalClockOverride first and then
 * calls Run, since the script reads the clock while it executes. One test leaves the override
 * alone and checks LocalClockNow itself.
 */
#include <gtest/gtest.h>

#include "platform/local_clock.h"
#include "support/engine_harness.h"

namespace {

class DateTimeCommands : public ::testing::Test {
 protected:
  // The override outlives a run; left in place, it would feed a pinned time to the system clock
  // test.
  void TearDown() override { SetLocalClockOverride(std::nullopt); }
  std::string Run(const std::string& lines) {
    // An error takes the place of the dump, so one string comparison covers both outcomes.
    GameRun run = RunGame({{"0.txt", GameScript("", lines + "end\n")}});
    return run.error.empty() ? run.dump : run.error;
  }
};

TEST_F(DateTimeCommands, ReadTheLocalClock) {
  SetLocalClockOverride(LocalDateTime{2009, 3, 7, 23, 5, 9});
  // The variable number after '%' is a whole expression: %10+1 is variable 11.
  EXPECT_EQ(Run("date %1, %2, %3\ntime %10+1, %12, %13\n"), "%1=9\n%2=3\n%3=7\n%11=23\n%12=5\n%13=9\n");
  SetLocalClockOverride(LocalDateTime{2000, 12, 31, 0, 0, 0});
  // The year is stored as two digits, so 2000 writes 0 over the 5 in %1. The dump leaves out zero
  // variables, so a missing %1 shows the write happened.
  EXPECT_EQ(Run("mov %1, 5\ndate %1, %2, %3\ntime %4, %5, %6\n"), "%2=12\n%3=31\n");
  // Second 60, a leap second, must reach the script without being clamped.
  SetLocalClockOverride(LocalDateTime{1999, 1, 1, 12, 59, 60});
  EXPECT_EQ(Run("date %1, %2, %3\ntime %4, %5, %6\n"), "%1=99\n%2=1\n%3=1\n%4=12\n%5=59\n%6=60\n");
}

TEST_F(DateTimeCommands, SystemClockGivesAPlausibleReading) {
  LocalDateTime now = LocalClockNow();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
}

TEST_F(DateTimeCommands, WrongArguments) {
  const std::pair<const char*, const char*> cases[] = {
      {"date $1, %2, %3", "構文エラー: dateの第一引数は数字変数です。"},
      {"date %1, $2, %3", "構文エラー: dateの第ニ引数は数字変数です。"},
      {"date %1, %2, 3", "構文エラー: dateの第三引数は数字変数です。"},
      {"time $1, %2, %3", "構文エラー: timeの第一引数は数字変数です。"},
      {"time %1, 2, %3", "構文エラー: timeの第ニ引数は数字変数です。"},
      {"time %1, %2, $3", "構文エラー: timeの第三引数は数字変数です。"},
      {"date %4000+96, %2, %3", "エラー: 変数番号が範囲外をさしています。"},
      {"time %1, %2, %0-1", "エラー: 変数番号が範囲外をさしています。"},
  };
  // 4000+96 gives 4096 and 0-1 gives -1, the nearest numbers outside the variable range on either
  // side.
  for (const auto& [line, error] : cases) EXPECT_EQ(Run(std::string(line) + "\n"), error) << line;
}

}  // namespace
