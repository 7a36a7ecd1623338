#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

int32_t StartChildProcess(const std::vector<std::string>& argv, bool search_path) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  int rc = search_path ? posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ)
                       : posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? static_cast<int32_t>(pid) : -1;
}

int32_t WaitChildProcess(int32_t pid, uint32_t timeout_ms) {
  if (pid <= 0) return -1;
  for (uint32_t waited = 0;; ++waited) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -1;
    }
    if (waited >= timeout_ms) return kChildStillRunning;
    struct timespec one_ms = {0, 1000000};
    nanosleep(&one_ms, nullptr);
  }
}

namespace {

// Children to be ended at exit. A pid stays here only while its process exists (running, or
// ended but not yet reaped), so a signal sent to it can never reach a process that reused it.
std::mutex g_owned_mutex;
std::condition_variable g_owned_changed;
std::set<pid_t> g_owned;

}  // namespace

void ReapChildProcessInBackground(int32_t pid, bool end_at_exit) {
  if (pid <= 0) return;
  // Only a child of this process is ever signalled.
  siginfo_t probe;
  if (end_at_exit && waitid(P_PID, static_cast<id_t>(pid), &probe, WEXITED | WNOHANG | WNOWAIT) == 0) {
    std::lock_guard<std::mutex> lock(g_owned_mutex);
    g_owned.insert(pid);
  }
  std::thread([pid] {
    // Waits for the end without reaping, drops the pid from the set, and only then reaps.
    siginfo_t info;
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    {
      std::lock_guard<std::mutex> lock(g_owned_mutex);
      g_owned.erase(pid);
    }
    g_owned_changed.notify_all();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

void EndRemainingChildProcesses() {
  std::unique_lock<std::mutex> lock(g_owned_mutex);
  if (g_owned.empty()) return;
  for (pid_t pid : g_owned) kill(pid, SIGTERM);
  auto all_gone = [] { return g_owned.empty(); };
  if (g_owned_changed.wait_for(lock, std::chrono::seconds(1), all_gone)) return;
  for (pid_t pid : g_owned) kill(pid, SIGKILL);
  g_owned_changed.wait_for(lock, std::chrono::seconds(1), all_gone);
}
