#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "support/engine_harness.h"

namespace {

void WriteProgram(const TempFolder& folder, const std::string& name, const std::string& body) {
  folder.Write(name, "#!/bin/sh\n" + body);
  std::filesystem::permissions(folder.path + "/" + name, std::filesystem::perms(0755));
}

GameRun RunIn(const TempFolder& folder, const std::string& lines) {
  EngineOptions options;
  options.max_time_ms = 120000;
  return RunLinesIn(folder, lines, "", options);
}

// Polls for a file a child writes after the run; false when it did not appear within a minute.
bool AppearsSoon(const std::string& path) {
  for (int i = 0; i < 600; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(ProgramCommands, WinexecWithWaitEndsWhenTheProgramEnds) {
  TempFolder folder;
  WriteProgram(folder, "child", "sleep 0.3\necho \"$1|$2\" > done.out\n");
  GameRun run = RunIn(folder,
                      "winexec \"child.exe alpha\", 1\n"
                      "fileexist %1, \"done.out\"\n"
                      "winexec \"child.exe  first second\", 1\n"
                      "readfile $1, \"done.out\"\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[1], 1);
  EXPECT_EQ(run.state->vars.str[1], "first|second\n");
}

TEST(ProgramCommands, WinexecWithoutWaitGoesOnAtOnce) {
  TempFolder folder;
  // The child ends only after the run has ended and the test has answered.
  WriteProgram(folder, "waiter.sh",
               "i=0\nwhile [ ! -f go ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\necho done > done.out\n");
  GameRun run = RunIn(folder, "winexec \"waiter.sh\", 0\nfileexist %1, \"done.out\"\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[1], 0);
  folder.Write("go", "");
  EXPECT_TRUE(AppearsSoon(folder.path + "/done.out"));
}

// A program the game waits for ends with the engine when a limit (or anything else) ends the
// run; one started without a wait is left running.
TEST(ProgramCommands, WaitedForProgramsEndWithTheEngine) {
  TempFolder folder;
  WriteProgram(folder, "stay.sh", "echo $$ > $1.pid\nexec sleep 60\n");
  EngineOptions options;
  options.max_time_ms = 1500;  // the wait takes some real time: the child has started by then
  GameRun run = RunLinesIn(folder, "winexec \"stay.sh free\", 0\nwinexec \"stay.sh waited\", 1\n", "", options);
  ASSERT_EQ(run.exit_code, kExitTimeLimit) << run.error;
  auto pid_of = [&](const std::string& name) {
    std::string text = HostFileContents(folder.path + "/" + name + ".pid");
    return text == "<missing>" ? -1 : std::atoi(text.c_str());
  };
  int waited = pid_of("waited"), free = pid_of("free");
  ASSERT_GT(waited, 0);
  ASSERT_GT(free, 0);
  // The reaper takes the ended child in the background.
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = kill(waited, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(gone);
  EXPECT_EQ(kill(free, 0), 0);
  kill(free, SIGKILL);
}

TEST(ProgramCommands, WinexecOfNothingStartableGoesOn) {
  TempFolder outside;
  WriteProgram(outside, "prog", "echo ran > ran.out\n");
  TempFolder folder;
  WriteProgram(folder, "notexec", "echo ran > ran.out\n");
  std::filesystem::permissions(folder.path + "/notexec", std::filesystem::perms(0644));
  std::string outside_name = std::filesystem::path(outside.path).filename().string();
  GameRun run = RunIn(folder,
                      "winexec \"missing.exe\", 1\n"
                      "winexec \"notexec\", 1\n"
                      "winexec \"" + outside.path + "/prog\", 1\n"
                      "winexec \"..\\" + outside_name + "\\prog\", 1\n"
                      "winexec \"\", 1\n"
                      "mov %1, 1\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "%1=1\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/ran.out"));
}

TEST(ProgramCommands, ShellIsRecordedWhenHeadless) {
  TempFolder folder;
  folder.Write("Manual.html", "<html></html>");
  folder.Write("-x.html", "<html></html>");
  GameRun run = RunIn(folder,
                      "shell \"http://localhost/page?a=1&b=2\"\n"
                      "shell \"manual.html\"\n"
                      "shell \"\"\n"
                      "shell \"--manual\"\n"  // would be an option of the opener: refused
                      "shell \"-x.html\"\n"   // a file of the game goes as ./-x.html
                      "mov %1, 1\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "%1=1\n");
  EXPECT_EQ(run.state->launch.opened_documents,
            (std::vector<std::string>{"http://localhost/page?a=1&b=2", "./Manual.html", "./-x.html"}));
}

}  // namespace
