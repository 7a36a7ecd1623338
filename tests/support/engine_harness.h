#pragma once
// Test harnesses: a script held in memory for scanner and expression tests, and a game folder
// run headless in-process.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_options.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"

// UTF-8 <-> Shift_JIS for test texts.
std::string SjisOf(const std::string& utf8);
std::string Utf8Of(const std::string& sjis);

struct ScriptHarness {
  std::unique_ptr<EngineState> state;
  EngineState& s;
  // The script text is given in UTF-8 and stored as Shift_JIS, as if loaded from 0.txt.
  explicit ScriptHarness(const std::string& utf8_text);
  // Runs f(s). Returns "" when it returned normally, else "caption: message" (UTF-8) of the
  // fatal error it raised.
  template <class F>
  std::string Catch(F f) {
    try {
      f(s);
    } catch (const EngineExit&) {
      return Utf8Of(s.last_error.caption) + ": " + Utf8Of(s.last_error.message);
    }
    return "";
  }
};

// A temporary folder removed when the object goes.
struct TempFolder {
  std::string path;
  TempFolder();
  ~TempFolder();
  // Writes a file (name relative to the folder, '/' separated); content is written as given.
  void Write(const std::string& name, const std::string& bytes) const;
};

// Enters a folder as the engine does (listings dropped) and goes back when the object goes.
struct InFolder {
  std::string previous;
  explicit InFolder(const std::string& path);
  ~InFolder();
};

struct GameRun {
  int exit_code = 0;
  std::string error;  // "caption: message" (UTF-8) of a fatal error, else empty
  std::string error_text;  // the full text with position line and excerpt (UTF-8)
  std::string dump;   // the state dump
  std::unique_ptr<EngineState> state;
};

// Runs a game headless. files: name -> UTF-8 text (scripts are converted to Shift_JIS). A
// non-empty input is the run's timed input (the --input format).
GameRun RunGame(const std::map<std::string, std::string>& files, EngineOptions options = {},
                const std::string& input = "");
// The input of a player who clicks every every_ms milliseconds from the first, `clicks` times:
// enough to read through the texts of a test.
std::string ClickingPlayer(int32_t clicks = 300, int32_t every_ms = 50);
// Runs a game folder that already exists; prepare, when given, is called on the fresh state
// before the run (for state the engine keeps across resets, as a plug-in or an earlier run of
// the process would leave it).
GameRun RunGameFolder(const std::string& folder, EngineOptions options = {},
                      const std::function<void(EngineState&)>& prepare = {});
// Writes a game of the given lines (UTF-8) after *start, followed by end, into folder's 0.txt
// and runs it there; files the test put into the folder stay beside it.
GameRun RunLinesIn(const TempFolder& folder, const std::string& lines, const std::string& define_lines = "",
                   EngineOptions options = {});
// The virtual time at which *start begins in a headless run (start-up shows the window and lets
// it settle first), and an input (the --input format) with its times counted from that moment.
int64_t GameStartMs();
std::string FromGameStart(const std::string& input);
// Writes the input into the folder and makes it the run's input.
void GiveInput(const TempFolder& folder, EngineOptions& options, const std::string& input);
// A host file's bytes, or "<missing>".
std::string HostFileContents(const std::string& host_path);
// A script from the lines of 0.txt with a minimal define block in front.
std::string GameScript(const std::string& define_lines, const std::string& start_lines);
