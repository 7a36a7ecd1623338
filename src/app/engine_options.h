#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"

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
  bool synthetic_glyphs = false;   // test hook: glyphs from the synthetic source, not the fonts
  std::string lock_path;           // override of the instance-lock file
  std::string screenshot_path;     // what the window shows, written as PNG when the run ends
  std::vector<TimedScreenshot> screenshots_at;  // frames at given times, written as PNG
  std::string ini_folder;          // where getini finds bare ini file names (host path; empty: nowhere)
  bool allow_outside_files = false;  // the file commands may reach files outside the game folder
  std::string audio_out_path;      // the mixer's whole output, written as a WAV file at exit
};

// Whether the file commands must treat name as a file that does not exist: it leaves the game
// folder and the player has not allowed that.
inline bool RefusesOutsideFile(const EngineOptions& options, const std::string& name_sjis) {
  return !options.allow_outside_files && !StaysInGameFolder(name_sjis);
}

// Exit statuses of the engine process (the README lists them for users).
constexpr int kExitNormal = 0;       // end, the window closed, a refused start (second instance,
                                     // palette screen)
constexpr int kExitFatalError = 1;   // a script or run-time error; the display, the game folder
                                     // or the input file could not be opened; a run that would
                                     // have ended with 0 could not write its state dump
constexpr int kExitUsage = 2;        // a bad command line
constexpr int kExitTimeLimit = 3;    // a headless limit ran out
constexpr int kExitBadGlobalOption = 255;  // the script's global-variable option is out of range

// The result of reading the command line: run with the options, or end at once with the exit
// status after printing out_text to standard output and error_text to standard error.
struct CommandLine {
  bool run = false;
  int exit_status = kExitNormal;
  EngineOptions options;
  std::string out_text;
  std::string error_text;
};

// Reads "morvane [options] [GAMEDIR]" (argv[0] is the program name). Paths are kept as given;
// RunEngine makes relative ones absolute before it enters the game folder.
CommandLine ParseCommandLine(int argc, const char* const* argv);
// The --help text.
const char* EngineUsage();
