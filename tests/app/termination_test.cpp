// Termination signals end the engine the normal way, whatever the script is doing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/termination_signals.h"
#include "support/engine_harness.h"

namespace {

// A stored-entries MVA archive of one file (big-endian count and data offset, the entry, data).
std::string OneFileArchive(const std::string& name, const std::string& bytes) {
  auto be32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  std::string index = name + std::string(2, '\0');
  be32(index, 0);
  be32(index, static_cast<uint32_t>(bytes.size()));
  be32(index, static_cast<uint32_t>(bytes.size()));
  std::string out = std::string(1, '\0') + std::string(1, '\1');
  be32(out, static_cast<uint32_t>(6 + index.size()));
  return out + index + bytes;
}

bool FolderEmpty(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_empty(path, ec) && !ec;
}

// Files anywhere below the folder (the engine's private temporary folder is one level down).
size_t FilesBelow(const std::string& path) {
  size_t n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec))
    n += it->is_regular_file() ? 1 : 0;
  return n;
}

// SIGTERM to a headless engine in an endless loop that never waits: status 143 within a second,
// through the end of the program: the temporary copy of an archived CSV file it holds open and
// the private temporary folder are gone.
TEST(TerminationSignals, SigtermEndsAHeadlessLoopNormallyWithStatus143) {
  TempFolder game, tmp;
  game.Write("arc.mva", OneFileArchive("t.csv", "1,2\r\n"));
  game.Write("0.txt", SjisOf(GameScript("mva\n", "csvopen \"t.csv\",\"r\"\n*l\ngoto *l\n")));
  const std::string engine = std::string(MORVANE_BINARY_DIR) + "/morvane";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("TMPDIR", tmp.path.c_str(), 1);
    execl(engine.c_str(), engine.c_str(), "--headless", game.path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the engine holds its temporary copy: it is then inside the loop.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (FilesBelow(tmp.path) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(FilesBelow(tmp.path), 1u) << "the engine never opened its temporary copy";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - sent < std::chrono::seconds(1))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the engine did not end within a second";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_TRUE(FolderEmpty(tmp.path));
}

// The first signal is only recorded; a second one ends the process at once with 128 + signal.
TEST(TerminationSignals, ASecondSignalEndsAtOnce) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipe_fds[0]);
    InstallTerminationHandlers();
    raise(SIGINT);
    char seen = PendingTerminationSignal() == SIGINT ? 'y' : 'n';
    if (write(pipe_fds[1], &seen, 1) != 1) _exit(99);
    raise(SIGHUP);
    _exit(0);  // not reached
  }
  close(pipe_fds[1]);
  char seen = 0;
  EXPECT_EQ(read(pipe_fds[0], &seen, 1), 1);
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(seen, 'y');
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

// In one process: a recorded signal ends the run at the engine's next look (here the pause after
// the define block), with the normal end (the state dump is written) and status 128 + signal.
TEST(TerminationSignals, TheInterpreterLooksForSignalsInLoopsThatNeverWait) {
  TempFolder folder;
  EngineOptions options;
  options.dump_state_path = folder.path + "/dump.txt";
  options.max_statements = 10000000;
  SetPendingTerminationSignalForTest(SIGTERM);
  GameRun run = RunLinesIn(folder, "mov %1,5\n*l\ngoto *l\n", "", options);
  SetPendingTerminationSignalForTest(0);
  EXPECT_EQ(run.exit_code, 143);
  EXPECT_LT(run.state->run.statements_run, 10000);
  EXPECT_EQ(HostFileContents(folder.path + "/dump.txt"), "");
}

}  // namespace
