// Read marks and read-skip mode: skip mode started from the menu stops at the first statement
// not read before, the menu's skip is refused on unread text, and statements are marked as they
// run. The bitmap is given to the run as kidokuskip would leave it.
#include <gtest/gtest.h>

#include "save/read_marks.h"
#include "support/engine_harness.h"

namespace {

// Two click waits; %1 and %2 tell when each ended.
std::string Script(int32_t kidokumode) {
  return SjisOf(GameScript("", "kidokumode " + std::to_string(kidokumode) +
                                   "\ntextspeed 0\nresettimer\nあ@\ngettimer %1\nい@\ngettimer %2\nend\n"));
}
// Skip from the menu at once, then a click for each wait (the game starts well before them).
const std::string kInput = "0 menu 40006\n2000 click\n3000 click\n";

// Where the second wait's line starts.
int32_t SecondLineOffset(int32_t kidokumode) {
  return static_cast<int32_t>(Script(kidokumode).find(SjisOf("い@")));
}

enum class Marks { None, Empty, UpToSecondLine, All };

GameRun RunWithMarks(Marks marks, int32_t kidokumode, const std::string& input) {
  TempFolder folder;
  folder.Write("0.txt", Script(kidokumode));
  EngineOptions options;
  options.synthetic_glyphs = true;
  options.max_time_ms = 20000;
  TempFolder input_folder;
  GiveInput(input_folder, options, input);
  return RunGameFolder(folder.path, options, [&](EngineState& s) {
    if (marks == Marks::None) return;
    s.read_marks.bits.assign(1024, marks == Marks::All ? 0xFF : 0);
    if (marks == Marks::UpToSecondLine) {
      for (int32_t o = 0; o < SecondLineOffset(kidokumode); ++o) s.read_marks.bits[o / 8] |= 1u << (o % 8);
    }
  });
}

struct SkipCase {
  const char* name;
  Marks marks;
  int32_t kidokumode;
  bool first_skipped, second_skipped;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class ReadSkip : public testing::TestWithParam<SkipCase> {};

TEST_P(ReadSkip, SkipModeStopsAtUnreadText) {
  const SkipCase& c = GetParam();
  GameRun run = RunWithMarks(c.marks, c.kidokumode, kInput);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const int32_t first = run.state->vars.num[1], second = run.state->vars.num[2] - first;
  // A skipped wait ends within a few poll steps; a wait for its click lasts about a second.
  EXPECT_EQ(first < 100, c.first_skipped) << first;
  EXPECT_EQ(second < 100, c.second_skipped) << second;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadSkip,
    testing::Values(
        // Without read marks nothing counts as unread: skip mode passes both waits.
        SkipCase{"NoMarksSkipsEverything", Marks::None, 1, true, true},
        // Skip mode on at the first wait (read), off at the second line (not read).
        SkipCase{"StopsAtTheFirstUnreadLine", Marks::UpToSecondLine, 1, true, false},
        SkipCase{"AllReadSkipsEverything", Marks::All, 1, true, true},
        // Nothing read: the menu's skip is refused, both waits wait for their clicks.
        SkipCase{"RefusedOnUnreadText", Marks::Empty, 1, false, false},
        // Read-skip mode off: the marks do not matter.
        SkipCase{"OnlyWithReadSkipMode", Marks::Empty, 0, true, true}),
    [](const testing::TestParamInfo<SkipCase>& p) { return std::string(p.param.name); });

TEST(ReadMarks, StatementsAreMarkedAsTheyRun) {
  GameRun run = RunWithMarks(Marks::Empty, 0, "2000 click\n3000 click\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const ReadMarks& marks = run.state->read_marks;
  const int32_t second = SecondLineOffset(0);
  EXPECT_TRUE(IsScriptOffsetRead(marks, second));
  EXPECT_FALSE(IsScriptOffsetRead(marks, second + 1));  // the second byte of "い": no statement
  EXPECT_FALSE(IsScriptOffsetRead(marks, 1024 * 8));    // outside the bitmap
  EXPECT_FALSE(IsScriptOffsetRead(ReadMarks{}, 0));
}

}  // namespace
