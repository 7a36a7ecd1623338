/*
 * Gives tests engine states to work on, either a script placed directly in memory or a whole game
 * run in-process from a folder on disk. RunGame and RunLinesIn both write Shift_JIS scripts and
 * end in RunGameFolder, which runs the engine and gathers exit code, error and dump. The process's
 * working directory is shared state, so InFolder and RunGameFolder remember it and go back.
 * GameStartMs runs a small game itself to time the start-up that FromGameStart adds to input
 * times.
 */
#include "support/engine_harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/dump_state.h"
#include "app/run_loop.h"
#include "platform/files.h"
#include "platform/headless_backend.h"
#include "platform/sjis.h"
#include "platform/working_folder.h"

std::string SjisOf(const std::string& utf8) { return Utf8ToSjis(utf8); }
std::string Utf8Of(const std::string& sjis) { return SjisToUtf8(sjis); }

ScriptHarness::ScriptHarness(const std::string& utf8_text) : state(std::make_unique<EngineState>()), s(*state) {
  std::string text = Utf8ToSjis(utf8_text);
  // The 2048 extra zero bytes also hold the plug-in area: a text of 100 bytes gives a buffer of
  // 2148 with that area starting at 612.
  s.script.bytes.assign(text.size() + 2048, '\0');
  std::copy(text.begin(), text.end(), s.script.bytes.begin());
  s.script.length = static_cast<int32_t>(text.size());
  s.script.plugin_area_offset = s.script.length + 512;
  for (int i = 0; i < kScriptFileCount; ++i) s.script.file_end[i] = s.script.length;
  s.script.text_script_flag = 1;
}

TempFolder::TempFolder() {
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/morvane-test-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a zero byte.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) std::abort();
  path = name.data();
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(path) / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

InFolder::InFolder(const std::string& path) {
  char cwd[4096];
  previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
  if (!ChangeToGameFolder(path)) std::abort();
}

InFolder::~InFolder() {
  if (chdir(previous.c_str()) != 0) std::abort();
  InvalidateDirectoryCache();
}

GameRun RunGameFolder(const std::string& folder, EngineOptions options,
                      const std::function<void(EngineState&)>& prepare) {
  char cwd[4096];
  std::string previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
  GameRun run;
  run.state = std::make_unique<EngineState>();
  options.headless = true;
  options.game_dir = folder;
  // A negative limit counts as unset and becomes ten minutes; zero is passed on as given.
  if (options.max_time_ms < 0) options.max_time_ms = 600000;
  // ctest runs tests of the same game folder (the demo) in parallel processes, and a headless
  // run locks its game folder; each test run holds a lock file of its own instead.
  TempFolder lock_folder;
  if (options.lock_path.empty()) options.lock_path = lock_folder.path + "/instance.lock";
  if (prepare) prepare(*run.state);
  run.exit_code = RunEngine(options, *run.state);
  run.dump = FormatStateDump(*run.state);
  // An empty caption means that no fatal error was recorded, and both error strings stay empty.
  if (!run.state->last_error.caption.empty()) {
    run.error = Utf8Of(run.state->last_error.caption) + ": " + Utf8Of(run.state->last_error.message);
    run.error_text = Utf8Of(run.state->last_error.text);
  }
  if (chdir(previous.c_str()) != 0) std::abort();
  return run;
}

GameRun RunGame(const std::map<std::string, std::string>& files, EngineOptions options, const std::string& input) {
  TempFolder folder;
  for (const auto& [name, text] : files) {
    // The match is case-sensitive and needs a name before the extension: "0.txt" is converted,
    // "0.TXT" is written as given.
    bool script = name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
    folder.Write(name, script ? Utf8ToSjis(text) : text);
  }
  // Declared outside the condition so that the input file outlasts the run.
  TempFolder input_folder;
  if (!input.empty()) GiveInput(input_folder, options, input);
  return RunGameFolder(folder.path, std::move(options));
}

std::string ClickingPlayer(int32_t clicks, int32_t every_ms) {
  std::string input;
  for (int32_t i = 1; i <= clicks; ++i) input += std::to_string(i * every_ms) + " click\n";
  return input;
}

void GiveInput(const TempFolder& folder, EngineOptions& options, const std::string& input) {
  folder.Write("input.txt", input);
  options.input_path = folder.path + "/input.txt";
}

std::string GameScript(const std::string& define_lines, const std::string& start_lines) {
  // Both arguments are pasted in unchanged, so non-empty define_lines must end with a newline or
  // "game" joins their last line.
  return "*define\n" + define_lines + "game\n*start\n" + start_lines;
}

GameRun RunLinesIn(const TempFolder& folder, const std::string& lines, const std::string& define_lines,
                   EngineOptions options) {
  folder.Write("0.txt", SjisOf(GameScript(define_lines, lines + "end\n")));
  return RunGameFolder(folder.path, std::move(options));
}

std::string HostFileContents(const std::string& host_path) {
  std::string out;
  return ReadHostFile(host_path, out) ? out : "<missing>";
}

int64_t GameStartMs() {
  // The measuring run happens once per process, on the first call; later calls return the stored
  // value.
  static const int64_t start = [] {
    TempFolder folder;
    EngineOptions options;
    options.synthetic_glyphs = true;
    GameRun run = RunLinesIn(folder, "resettimer\n", "", options);
    return static_cast<int64_t>(run.state->waits.timer_base - kHeadlessClockStartMs);
  }();
  return start;
}

std::string FromGameStart(const std::string& input) {
  std::istringstream lines(input);
  std::string line, out;
  while (std::getline(lines, line)) {
    const size_t blank = line.find(' ');
    // Each line needs a leading number and a blank, otherwise std::stoll or substr throws. With a
    // start of 505, "100 click" becomes "605 click".
    out += std::to_string(std::stoll(line.substr(0, blank)) + GameStartMs()) + line.substr(blank) + "\n";
  }
  return out;
}
