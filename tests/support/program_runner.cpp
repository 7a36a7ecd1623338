/*
 * Runs a program through the shell under a time limit and collects its output and exit status.
 */
#include "support/program_runner.h"

#include <sys/wait.h>

#include <cstdio>

std::string BuiltProgram(const std::string& name) { return std::string(MORVANE_BINARY_DIR) + "/" + name; }

ProgramRun RunProgram(const std::string& program, const std::string& arguments, int seconds) {
  ProgramRun run;
  std::string command = "timeout " + std::to_string(seconds) + " " + program + " " + arguments + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) run.output.append(buffer, n);
  int status = pclose(p);
  // Ending by a signal gives no exit status, so it yields -1, as a failed popen does.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
