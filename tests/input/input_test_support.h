#pragma once
// Running button and choice scripts headless with timed input counted from the start of the
// game, and reading what the window shows.
#include <cstdint>
#include <sstream>
#include <string>

#include "gfx/gfx_test_support.h"
#include "platform/headless_backend.h"
#include "support/engine_harness.h"

inline EngineOptions InputTestOptions() {
  EngineOptions options;
  options.synthetic_glyphs = true;
  options.max_time_ms = 60000;
  return options;
}

// The virtual time at which *start begins.
inline int64_t InputGameStartMs() {
  static const int64_t start = [] {
    TempFolder folder;
    GameRun run = RunLinesIn(folder, "resettimer\n", "", InputTestOptions());
    return static_cast<int64_t>(run.state->waits.timer_base - kHeadlessClockStartMs);
  }();
  return start;
}

// Input lines "<ms> event ..." with ms counted from the start of the game.
inline std::string FromInputGameStart(const std::string& input) {
  std::istringstream lines(input);
  std::string line, out;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const size_t blank = line.find(' ');
    out += std::to_string(std::stoll(line.substr(0, blank)) + InputGameStartMs()) + line.substr(blank) + "\n";
  }
  return out;
}

// Runs the lines (each ending in a line feed) with the input.
inline GameRun RunWithInputIn(const TempFolder& folder, const std::string& lines, const std::string& input,
                              const std::string& define_lines = "") {
  EngineOptions options = InputTestOptions();
  if (!input.empty()) GiveInput(folder, options, FromInputGameStart(input));
  return RunLinesIn(folder, lines, define_lines, options);
}

inline GameRun RunWithInput(const std::string& lines, const std::string& input, const std::string& define_lines = "") {
  TempFolder folder;
  return RunWithInputIn(folder, lines, input, define_lines);
}

inline Bgr WindowPixel(const GameRun& run, int32_t x, int32_t y) { return GetPixel(run.state->window_image.image, x, y); }
