#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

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
  std::string ini_folder;          // where getini finds bare ini file names (host path; empty: nowhere)
};

// Exit statuses of the engine process.
constexpr int kExitNormal = 0;
constexpr int kExitFatalError = 1;
constexpr int kExitTimeLimit = 3;
