#pragma once
// Starting other programs: always with an argument vector, never through a shell.
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kChildStillRunning = INT32_MIN;

// Starts argv[0] with the arguments argv. search_path: argv[0] is looked up in PATH; otherwise it
// is a path to the program. The child's standard input is /dev/null (it has no console), its
// signal mask and SIGPIPE handling are the defaults. Returns the process id, or -1 when the
// program could not be started.
int32_t StartChildProcess(const std::vector<std::string>& argv, bool search_path);

// Waits at most timeout_ms (real milliseconds; 0: only looks) for the child to end. Returns
// kChildStillRunning, or the child's exit status (its exit code, or 128 + the signal that ended
// it; -1 when it cannot be waited for). A child whose status was returned is gone.
int32_t WaitChildProcess(int32_t pid, uint32_t timeout_ms);

// Leaves a child that nobody waits for to a background reaper, so that it does not linger as a
// zombie after it ends. end_at_exit: the child belongs to this run and is ended by
// EndRemainingChildProcesses if it is still running then.
void ReapChildProcessInBackground(int32_t pid, bool end_at_exit = false);

// Ends the children left with end_at_exit that are still running: a termination request first,
// then, for those still there after a second of real time, a kill. Called when the engine exits.
void EndRemainingChildProcesses();
