#pragma once
// Running a few lines with timed input whose times count from the start of the game (*start),
// not from the start of the run: the start-up takes virtual time of its own.
#include <sstream>
#include <string>

#include "platform/headless_backend.h"
#include "support/engine_harness.h"

inline EngineOptions InputTestOptions() {
  EngineOptions options;
  options.synthetic_glyphs = true;
  options.max_time_ms = 60000;
  return options;
}

// The virtual time at which *start begins.
inline int64_t GameStartMs() {
  static const int64_t start = [] {
    TempFolder folder;
    GameRun run = RunLinesIn(folder, "resettimer\n", "", InputTestOptions());
    return static_cast<int64_t>(run.state->waits.timer_base - kHeadlessClockStartMs);
  }();
  return start;
}

inline std::string FromGameStart(const std::string& input) {
  std::istringstream lines(input);
  std::string line, out;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const size_t blank = line.find(' ');
    out += std::to_string(std::stoll(line.substr(0, blank)) + GameStartMs()) + line.substr(blank) + "\n";
  }
  return out;
}

// Runs the lines (UTF-8, after *start, followed by end) with the input and message-box answers.
inline GameRun RunWithInput(const std::string& lines, const std::string& input, const std::string& define_lines = "",
                            EngineOptions options = InputTestOptions()) {
  TempFolder folder;
  GiveInput(folder, options, FromGameStart(input));
  return RunLinesIn(folder, lines, define_lines, options);
}
