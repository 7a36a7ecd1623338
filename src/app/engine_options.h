#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

// A frame written when the clock first reaches at_ms (virtual ms headless, real ms otherwise,
// counted from the start of the run).
struct TimedScreenshot {
  int64_t at_ms = 0;
  std::string path;
};

// What the command line asked for.
struct EngineOptions {
  std::string game_dir = ".";
  bool headless = false;
  int64_t max_time_ms = -1;        // headless: exit 3 when virtual time passes this
  int64_t max_statements = -1;     // headless: exit 3 after this many statements (fuzzing)
  std::string dump_state_path;     // write non-default variables here on every exit
  std::string input_path;          // headless: timed input events
  std::vector<int32_t> answers;    // headless: message-box answers in order
  int32_t screen_bits_per_pixel = 32;  // headless test hook for the colour-depth check
  std::string lock_path;           // override of the instance-lock file
  std::string screenshot_path;     // what the window shows, written as PNG when the run ends
  std::vector<TimedScreenshot> screenshots_at;  // frames at given times, written as PNG
  std::string ini_folder;          // where getini finds bare ini file names (host path; empty: nowhere)
};

// Exit statuses of the engine process.
constexpr int kExitNormal = 0;
constexpr int kExitFatalError = 1;
constexpr int kExitTimeLimit = 3;
