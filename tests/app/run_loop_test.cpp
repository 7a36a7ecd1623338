#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/run_loop.h"
#include "support/engine_harness.h"

namespace {

TEST(StartUp, SecondInstanceIsRefused) {
  TempFolder folder;
  folder.Write("0.txt", "*define\ngame\n*start\nmov %1,1\nend\n");
  int fd = open(folder.path.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  EngineOptions own_folder_lock;  // the headless runner's default: the game folder itself
  own_folder_lock.lock_path = ".";
  GameRun refused = RunGameFolder(folder.path, own_folder_lock);
  EXPECT_EQ(refused.exit_code, 0);
  EXPECT_EQ(refused.dump, "");  // the game did not run
  flock(fd, LOCK_UN);
  close(fd);
  EXPECT_EQ(RunGameFolder(folder.path, own_folder_lock).dump, "%1=1\n");
}

TEST(StartUp, PaletteScreensAreRefused) {
  EngineOptions options;
  options.screen_bits_per_pixel = 8;
  GameRun run = RunGame({{"0.txt", "*define\ngame\n*start\nmov %1,1\nend\n"}}, options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.dump, "");
}

TEST(RunLoop, HeadlessLimits) {
  // An endless loop ends with the limit's status, not as an error, and the dump is still written.
  EngineOptions by_statements;
  by_statements.max_statements = 1000;
  GameRun run = RunGame({{"0.txt", GameScript("", "mov %0,7\n*loop\ngoto *loop\n")}}, by_statements);
  EXPECT_EQ(run.exit_code, kExitTimeLimit) << run.error;
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%0=7\n");
  EXPECT_EQ(run.state->run.statements_run, 1001);

  // The window is shown 500 virtual milliseconds before the game starts.
  EngineOptions by_time;
  by_time.max_time_ms = 400;
  run = RunGame({{"0.txt", GameScript("", "mov %0,1\nend\n")}}, by_time);
  EXPECT_EQ(run.exit_code, kExitTimeLimit) << run.error;
  EXPECT_EQ(run.dump, "");
  by_time.max_time_ms = 600;
  EXPECT_EQ(RunGame({{"0.txt", GameScript("", "mov %0,1\nend\n")}}, by_time).exit_code, kExitNormal);
}

// The dump file and the ini folder named on the command line are relative to the folder the run
// started in, not to the game folder it enters.
TEST(RunLoop, CommandLinePathsAreRelativeToTheStartingFolder) {
  TempFolder start, game;
  start.Write("sys/system.ini", "[Sound]\nVolume=80\n");
  game.Write("0.txt", GameScript("", "getini $1, \"system.ini\", \"Sound\", \"Volume\"\nend\n"));
  EngineOptions options;
  options.dump_state_path = "out.txt";
  options.ini_folder = "sys";
  InFolder in(start.path);
  GameRun run = RunGameFolder(game.path, options);
  ASSERT_EQ(run.exit_code, kExitNormal) << run.error;
  EXPECT_EQ(HostFileContents(start.path + "/out.txt"), "$1=80\n");
  EXPECT_EQ(HostFileContents(game.path + "/out.txt"), "<missing>");
}

TEST(RunLoop, GlobalVariableOptionOutOfRangeEndsWithItsOwnStatus) {
  GameRun run = RunGame({{"0.txt", ";value5000\n*define\ngame\n*start\nmov %0,1\nend\n"}});
  EXPECT_EQ(run.exit_code, kExitBadGlobalOption);
  EXPECT_EQ(run.dump, "");
  EXPECT_EQ(RunGame({{"0.txt", ";value300\n*define\ngame\n*start\nmov %250,1\nend\n"}}).state->vars.global_boundary,
            300);
}

// Every reset cycle starts with each subsystem's record at its cycle defaults: the define
// block's settings are gone, so it may make its definitions again.
TEST(RunLoop, AResetCycleGivesEverySubsystemItsCycleDefaults) {
  GameRun run = RunGame({{"0.txt", GameScript("numalias hero,5\ndim ?1[2]\nintlimit 3,0,9\njpegmode\nmv2\n",
                                              "debuglog 3\nmov %1,hero\nend\n")}});
  ASSERT_EQ(run.exit_code, kExitNormal) << run.error;
  EngineState& s = *run.state;
  ASSERT_EQ(s.pictures.jpeg_mode, 1);
  ASSERT_TRUE(s.archives.mva_on);
  ResetSubsystemsForCycle(s);
  EXPECT_TRUE(s.labels.entries.empty());
  EXPECT_TRUE(s.vars.num_aliases.empty());
  EXPECT_TRUE(s.vars.arrays.empty());
  EXPECT_EQ(s.vars.limit_upper[3], -1);
  EXPECT_EQ(s.diagnostics.debug_log, 0);
  EXPECT_EQ(s.pictures.jpeg_mode, 0);
  EXPECT_FALSE(s.archives.mva_on);
  EXPECT_FALSE(s.archives.prefix_a);
  EXPECT_EQ(s.vars.num[1], 5);  // variables are the run loop's to clear, after the script is loaded

  // definereset runs the same define block again without a double-definition error.
  GameRun twice = RunGame({{"0.txt", GameScript("numalias hero,5\ndim ?1[2]\n",
                                                "if lchk *again goto *done\n*again\ndefinereset\n"
                                                "*done\nmov %1,hero\nend\n")}});
  EXPECT_EQ(twice.exit_code, kExitNormal) << twice.error;
  EXPECT_EQ(twice.dump, "%1=5\n");
}

}  // namespace
