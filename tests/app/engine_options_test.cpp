/*
 * Checks the command line in two ways: in process, where Parse hands arguments to the parser and
 * the tests read the CommandLine it returns, and through the built executable, whose output and
 * exit status are compared. A table of bad command lines feeds one parameterised test that matches
 * the whole error text. The executable tests write a small script into a temporary folder and
 * overwrite it between runs, so each run must follow the write it depends on.
 */
#include "app/engine_options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/engine_harness.h"
#include "support/program_runner.h"

namespace {

// The parser gets its arguments as main does, with the program name at index 0, so an empty list
// gives an argc of 1.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "morvane");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineOptions, EveryOptionFillsItsField) {
  // The two zeros, for --max-statements and the second --screenshot-at, show that 0 is an accepted
  // number, distinct from the -1 that stands when a limit is not given.
  CommandLine c = Parse({"--headless", "--max-time", "1500", "--max-statements", "0", "--dump-state", "out.txt",
                         "--input", "in.txt", "--answer", "yes", "--answer", "cancel", "--ini-folder", "sys",
                         "--screenshot", "end.png", "--screenshot-at", "250", "a.png", "--screenshot-at", "0", "b.png",
                         "--allow-outside-files", "game"});
  ASSERT_TRUE(c.run) << c.error_text;
  EXPECT_EQ(c.exit_status, kExitNormal);
  EXPECT_EQ(c.out_text + c.error_text, "");
  const EngineOptions& o = c.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.max_time_ms, 1500);
  EXPECT_EQ(o.max_statements, 0);
  EXPECT_EQ(o.dump_state_path, "out.txt");
  EXPECT_EQ(o.input_path, "in.txt");
  EXPECT_EQ(o.answers, (std::vector<int32_t>{kIdYes, kIdCancel}));
  EXPECT_EQ(o.ini_folder, "sys");  // made absolute by RunEngine, before it enters the game folder
  EXPECT_TRUE(o.allow_outside_files);
  EXPECT_EQ(o.game_dir, "game");
  EXPECT_EQ(o.screenshot_path, "end.png");
  // A repeated option adds to its list in command-line order. The shot at 250 ms stays ahead of
  // the one at 0, so the list is not sorted by time.
  ASSERT_EQ(o.screenshots_at.size(), 2u);
  EXPECT_EQ(o.screenshots_at[0].at_ms, 250);
  EXPECT_EQ(o.screenshots_at[0].path, "a.png");
  EXPECT_EQ(o.screenshots_at[1].at_ms, 0);
  EXPECT_EQ(o.screenshots_at[1].path, "b.png");
}

TEST(CommandLineOptions, DefaultsWithoutArguments) {
  CommandLine c = Parse({});
  ASSERT_TRUE(c.run);
  EXPECT_EQ(c.options.game_dir, ".");
  EXPECT_FALSE(c.options.headless);
  EXPECT_EQ(c.options.max_time_ms, -1);
  EXPECT_EQ(c.options.max_statements, -1);
  EXPECT_TRUE(c.options.answers.empty());
  EXPECT_FALSE(c.options.allow_outside_files);
}

TEST(CommandLineOptions, HelpGoesToStandardOutputAndEndsTheRun) {
  for (const char* flag : {"--help", "-h"}) {
    // The unknown option behind the help flag would be an error by itself; here help wins and
    // nothing is reported.
    CommandLine c = Parse({"--headless", flag, "--bogus"});
    EXPECT_FALSE(c.run) << flag;
    EXPECT_EQ(c.exit_status, kExitNormal);
    EXPECT_EQ(c.out_text, EngineUsage());
    EXPECT_EQ(c.error_text, "");
  }
}

struct BadCommandLine {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // letters, digits and underscores.
  const char* name;
  std::vector<const char*> args;
  std::string error;  // the whole text on standard error
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the bytes of the struct.
void PrintTo(const BadCommandLine& c, std::ostream* os) { *os << c.name; }

class CommandLineErrors : public testing::TestWithParam<BadCommandLine> {};

TEST_P(CommandLineErrors, EndWithStatusTwoAndTheirMessage) {
  CommandLine c = Parse(GetParam().args);
  EXPECT_FALSE(c.run);
  EXPECT_EQ(c.exit_status, kExitUsage);
  EXPECT_EQ(c.out_text, "");
  EXPECT_EQ(c.error_text, GetParam().error);
}

// Runs before main, during static initialisation, so EngineUsage must not depend on objects that
// another source file sets up at that stage.
const std::string kUsageText = EngineUsage();

// The usage text follows when the command line has the wrong shape: a missing value, an unknown
// option or a second folder. A value that is present but wrong gives its one line alone.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    testing::Values(
        BadCommandLine{"MissingValue", {"--headless", "--max-time"}, "morvane: --max-time needs a value\n" + kUsageText},
        BadCommandLine{"MissingAnswer", {"--answer"}, "morvane: --answer needs a value\n" + kUsageText},
        BadCommandLine{"NegativeTime", {"--max-time", "-5"}, "morvane: bad --max-time\n"},
        BadCommandLine{"TrailingJunk", {"--max-time", "10ms"}, "morvane: bad --max-time\n"},
        BadCommandLine{"EmptyCount", {"--max-statements", ""}, "morvane: bad --max-statements\n"},
        BadCommandLine{"UnknownAnswer", {"--answer", "maybe"}, "morvane: --answer takes yes, no, ok or cancel\n"},
        BadCommandLine{"ScreenshotAtWithoutFile", {"--screenshot-at", "100"},
                       "morvane: --screenshot-at needs a time and a file\n" + kUsageText},
        BadCommandLine{"ScreenshotAtBadTime", {"--screenshot-at", "soon", "a.png"}, "morvane: bad --screenshot-at time\n"},
        BadCommandLine{"MissingScreenshot", {"--screenshot"}, "morvane: --screenshot needs a value\n" + kUsageText},
        BadCommandLine{"UnknownOption", {"--fullscreen"}, "morvane: unknown option --fullscreen\n" + kUsageText},
        BadCommandLine{"TwoGameFolders", {"a", "b"}, "morvane: only one game folder\n" + kUsageText}),
    [](const testing::TestParamInfo<BadCommandLine>& param) { return std::string(param.param.name); });

// A value is taken as it stands, even when it looks like an option.
TEST(CommandLineOptions, ValuesMayStartWithADash) {
  CommandLine c = Parse({"--dump-state", "--headless", "--input", "-"});
  ASSERT_TRUE(c.run) << c.error_text;
  EXPECT_EQ(c.options.dump_state_path, "--headless");
  EXPECT_EQ(c.options.input_path, "-");
  EXPECT_FALSE(c.options.headless);
}

// The executable prints what the parser returns and exits with its status.
TEST(EngineExecutable, ExitStatusesOfTheCommandLine) {
  // Standard error is joined to standard output, so out receives both. The result is -1 when the
  // process cannot be started or does not exit normally, which matches none of the expected
  // statuses.
  auto run = [](const std::string& args, std::string& out) {
    std::string command = std::string(MORVANE_BINARY_DIR) + "/morvane " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buffer[4096];
    out.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    // The pipe is read to its end first, since closing it early could cut the program off while it
    // still writes. pclose returns a wait status, from which the macros take the exit code.
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out;
  EXPECT_EQ(run("--help", out), 0);
  EXPECT_EQ(out, EngineUsage());
  EXPECT_EQ(run("--bogus", out), 2);
  EXPECT_EQ(out, "morvane: unknown option --bogus\n" + kUsageText);

  TempFolder game;
  // One script file is rewritten for three outcomes: a script that reaches its end gives 0, a mov
  // without its second value gives 1, and an endless loop stopped after 50 statements gives 3.
  game.Write("0.txt", "*define\ngame\n*start\nmov %0,1\nend\n");
  EXPECT_EQ(run("--headless " + game.path, out), 0) << out;
  game.Write("0.txt", "*define\ngame\n*start\nmov %0,\n");
  EXPECT_EQ(run("--headless " + game.path, out), 1) << out;
  game.Write("0.txt", "*define\ngame\n*start\n*loop\ngoto *loop\n");
  EXPECT_EQ(run("--headless --max-statements 50 " + game.path, out), 3) << out;
  EXPECT_EQ(run("--headless " + game.path + "/missing", out), 1);
  EXPECT_EQ(out, "morvane: cannot enter game folder " + game.path + "/missing\n");
}

// "-" sends the dump to standard output; a dump that cannot be written is reported, and a run
// that would have ended normally ends with status 1 instead.
TEST(EngineExecutable, StateDumpToStandardOutputAndUnwritableDumps) {
  TempFolder game;
  game.Write("0.txt", "*define\ngame\n*start\nmov %0,1\nmov $2,\"two\"\nend\n");
  std::string engine = BuiltProgram("morvane");
  ProgramRun to_stdout = RunProgram(engine, "--headless --dump-state - " + game.path);
  EXPECT_EQ(to_stdout.exit_code, 0);
  // The whole output is matched, so a log line beside the dump would fail the test.
  EXPECT_EQ(to_stdout.output, "%0=1\n$2=two\n");

  // The parent folders do not exist, so the write fails even when the tests run as root, which a
  // read-only folder would not ensure.
  const std::string unwritable = game.path + "/no/such/folder/dump.txt";
  ProgramRun failed = RunProgram(engine, "--headless --dump-state " + unwritable + " " + game.path);
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.output, "morvane: cannot write the state dump to " + unwritable + "\n");

  game.Write("0.txt", "*define\ngame\n*start\n*loop\ngoto *loop\n");
  ProgramRun limited = RunProgram(engine, "--headless --max-statements 50 --dump-state " + unwritable + " " + game.path);
  EXPECT_EQ(limited.exit_code, 3);  // the limit's status stays
  EXPECT_EQ(limited.output, "morvane: cannot write the state dump to " + unwritable + "\n");
}

}  // namespace
