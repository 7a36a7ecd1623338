// The name logs: the key a name is kept under, the file format of "Morvflog.dat" and
// "Morvllog.dat", and the logs kept across runs by filelog and labellog.
#include "text/name_logs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/picture_fixtures.h"
#include "platform/headless_backend.h"
#include "support/engine_harness.h"
#include "text/name_log_file.h"

namespace {

TEST(NameLogs, KeysAreUpperCasedByteByByte) {
  EXPECT_EQ(NameLogKey("bg/a.bmp"), "BG\\A.BMP");
  EXPECT_EQ(NameLogKey("BG\\A.BMP"), "BG\\A.BMP");
  // The second byte of a two-byte character is changed too, as the stored files have it.
  EXPECT_EQ(NameLogKey("\x83\x61"), "\x83\x41");
  NameLog log;
  RecordName(log, "bg/a.bmp");
  RecordName(log, "BG\\A.BMP");
  EXPECT_EQ(log.names.size(), 1u);
  EXPECT_TRUE(NameLogged(log, "Bg/A.bmp"));
  EXPECT_FALSE(NameLogged(log, "bg/b.bmp"));
  RecordName(log, std::string(kMaxLogNameBytes + 1, 'x'));  // too long to be kept
  EXPECT_EQ(log.names.size(), 1u);
}

TEST(NameLogFile, FormatIsCountThenScrambledQuotedNames) {
  const std::string file = FormatNameLogFile({"AB", "START"});
  std::string expected = "2\n\"";
  for (char c : std::string("AB")) expected += static_cast<char>(c ^ kNameLogScramble);
  expected += "\"\"";
  for (char c : std::string("START")) expected += static_cast<char>(c ^ kNameLogScramble);
  expected += "\"";
  EXPECT_EQ(file, expected);
  EXPECT_EQ(ParseNameLogFile(file), (std::vector<std::string>{"AB", "START"}));
}

TEST(NameLogFile, NoNameByteScramblesToZeroOrQuote) {
  // Every byte a normalised name can hold: no lower-case letters, no '/', no control bytes.
  for (int b = 0x20; b < 0x100; ++b) {
    if ((b >= 'a' && b <= 'z') || b == '/' || b == '"') continue;
    const unsigned char scrambled = static_cast<unsigned char>(b ^ kNameLogScramble);
    EXPECT_NE(scrambled, 0) << b;
    EXPECT_NE(scrambled, '"') << b;
  }
}

TEST(NameLogFile, ReadingOddFiles) {
  const auto scrambled = [](const std::string& s) {
    std::string out;
    for (char c : s) out += static_cast<char>(c ^ kNameLogScramble);
    return out;
  };
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> names;
  } cases[] = {
      {"BlanksAroundTheCount", "  3 \r\n\t\"" + scrambled("A") + "\"\"\"\"" + scrambled("C") + "\"", {"A", "", "C"}},
      {"CountBeyondTheEntries", "3\n\"" + scrambled("A") + "\"", {"A", "", ""}},
      {"EntryWithoutQuoteStaysEmpty", "2\nX\"" + scrambled("A") + "\"", {"", ""}},
      {"UnclosedLastEntry", "1\n\"" + scrambled("AB"), {"AB"}},
      {"FewerThanTheEntries", "1\n\"" + scrambled("A") + "\"\"" + scrambled("B") + "\"", {"A"}},
      {"NegativeCount", "-4\n\"" + scrambled("A") + "\"", {}},
      {"NoCount", "", {}},
      {"LongNameIsCut", "1\n\"" + scrambled(std::string(600, 'N')) + "\"", {std::string(kMaxLogNameBytes, 'N')}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNameLogFile(c.file), c.names) << c.name;
  EXPECT_EQ(ParseNameLogFile("99999999999\n").size(), static_cast<size_t>(kMaxLogNames));
}

// A game that shows a picture and passes a label, run twice in the same folder: the second run
// finds both in the logs from the first, with filelog and labellog.
TEST(NameLogFile, LogsAreKeptAcrossRuns) {
  TempFolder folder;
  folder.Write("pic.bmp", MakeBmpFile(2, 2, Solid(2, 2, {1, 2, 3})));
  EngineOptions options;
  options.synthetic_glyphs = true;
  const std::string first =
      "if %9==0 lsp 1,\"Pic.bmp\",0,0\nif %9==0 goto *seen\n"
      "if fchk \"pic.BMP\" mov %1,1\nif lchk *seen mov %2,1\nend\n*seen\nend\n";
  GameRun run1 = RunLinesIn(folder, "mov %9,0\n" + first, "filelog\nlabellog\n", options);
  ASSERT_EQ(run1.exit_code, 0) << run1.error;
  EXPECT_NE(HostFileContents(folder.path + "/Morvflog.dat"), "<missing>");
  GameRun run2 = RunLinesIn(folder, "mov %9,1\n" + first, "filelog\nlabellog\n", options);
  ASSERT_EQ(run2.exit_code, 0) << run2.error;
  EXPECT_EQ(run2.state->vars.num[1], 1);
  EXPECT_EQ(run2.state->vars.num[2], 1);
  // Without them nothing is read: the logs start empty.
  GameRun run3 = RunLinesIn(folder, "mov %9,1\n" + first, "", options);
  ASSERT_EQ(run3.exit_code, 0) << run3.error;
  EXPECT_EQ(run3.state->vars.num[1], 0);
  EXPECT_EQ(run3.state->vars.num[2], 0);
}

// A click wait writes the logs once it has lasted a second, so that a player who stops there
// (the run cut short by the time limit, which skips the end of the program) loses nothing.
TEST(NameLogFile, AClickWaitWritesTheLogsAfterASecond) {
  for (const int64_t wait_ms : {500, 1500}) {
    TempFolder folder;
    folder.Write("pic.bmp", MakeBmpFile(2, 2, Solid(2, 2, {1, 2, 3})));
    EngineOptions options;
    options.synthetic_glyphs = true;
    options.max_time_ms = 20000;
    GameRun probe = RunLinesIn(folder, "resettimer\n", "", options);
    ASSERT_EQ(probe.exit_code, 0) << probe.error;
    options.max_time_ms = static_cast<int64_t>(probe.state->waits.timer_base - kHeadlessClockStartMs) + wait_ms;
    GameRun run = RunLinesIn(folder, "lsp 1,\"pic.bmp\",0,0\nあ@\n", "filelog\n", options);
    EXPECT_EQ(run.exit_code, 3);
    const std::string file = HostFileContents(folder.path + "/Morvflog.dat");
    if (wait_ms < 1000) {
      EXPECT_EQ(file, "<missing>");
    } else {
      // The engine's own pictures (wait cursors, history buttons) come through the same loader.
      const std::vector<std::string> names = ParseNameLogFile(file);
      EXPECT_NE(std::find(names.begin(), names.end(), "PIC.BMP"), names.end());
    }
  }
}

TEST(NameLogFile, FileLogRecordsOnlyWithFilelog) {
  TempFolder folder;
  folder.Write("pic.bmp", MakeBmpFile(2, 2, Solid(2, 2, {1, 2, 3})));
  EngineOptions options;
  options.synthetic_glyphs = true;
  GameRun run = RunLinesIn(folder, "lsp 1,\"pic.bmp\",0,0\nif fchk \"pic.bmp\" mov %1,1\n", "", options);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[1], 0);
  EXPECT_EQ(HostFileContents(folder.path + "/Morvflog.dat"), "<missing>");
}

}  // namespace
