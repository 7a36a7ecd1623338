// morvane [options] [GAMEDIR]: runs a game folder (default: the current folder).
#include <cstdio>

#include "app/engine_options.h"
#include "app/run_loop.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  CommandLine command_line = ParseCommandLine(argc, argv);
  std::fputs(command_line.out_text.c_str(), stdout);
  std::fputs(command_line.error_text.c_str(), stderr);
  if (!command_line.run) return command_line.exit_status;
  InstallTerminationHandlers();
  return RunEngine(command_line.options);
}
