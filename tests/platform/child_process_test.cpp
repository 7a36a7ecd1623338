#include <gtest/gtest.h>

#include <signal.h>

#include "platform/child_process.h"

namespace {

constexpr uint32_t kGenerousMs = 20000;

TEST(ChildProcess, ExitCodesSignalsAndFailedStarts) {
  int32_t pid = StartChildProcess({"/bin/sh", "-c", "exit 3"}, false);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitChildProcess(pid, kGenerousMs), 3);

  pid = StartChildProcess({"sh", "-c", "kill -9 $$"}, true);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitChildProcess(pid, kGenerousMs), 128 + 9);

  EXPECT_EQ(StartChildProcess({"sh", "-c", "exit 0"}, false), -1);  // no PATH search without asking
  EXPECT_EQ(StartChildProcess({"/no/such/program"}, false), -1);
  EXPECT_EQ(StartChildProcess({}, true), -1);
}

TEST(ChildProcess, ArgumentsArePassedUnchangedWithoutAShell) {
  // $1 would be expanded by a shell given the whole line; here it arrives as written.
  int32_t pid = StartChildProcess({"/bin/sh", "-c", "[ \"$1\" = 'a b;$HOME' ] && [ $# = 1 ]", "sh", "a b;$HOME"}, false);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitChildProcess(pid, kGenerousMs), 0);
}

TEST(ChildProcess, StandardInputIsEmpty) {
  int32_t pid = StartChildProcess({"/bin/sh", "-c", "if read line; then exit 1; else exit 0; fi"}, false);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitChildProcess(pid, kGenerousMs), 0);
}

TEST(ChildProcess, LookingAtARunningChildDoesNotBlock) {
  int32_t pid = StartChildProcess({"/bin/sleep", "30"}, false);  // no shell, so the kill reaches the sleeper itself
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitChildProcess(pid, 0), kChildStillRunning);
  kill(pid, SIGKILL);
  EXPECT_EQ(WaitChildProcess(pid, kGenerousMs), 128 + SIGKILL);
  EXPECT_EQ(WaitChildProcess(pid, 0), -1);  // gone
}

}  // namespace
