#pragma once
// Running the built programs (the engine and the authors' tool) as separate processes.
#include <string>

// The path of a program built beside the tests ("morvane", "morvane-tool").
std::string BuiltProgram(const std::string& name);

struct ProgramRun {
  int exit_code = -1;  // the exit status; 124 when the time limit ended it
  std::string output;  // standard output and standard error, interleaved
};

// Runs program with the arguments (already quoted for the shell) under a limit of real seconds,
// so that a program that blocks makes the test fail instead of hanging it.
ProgramRun RunProgram(const std::string& program, const std::string& arguments, int seconds = 60);
