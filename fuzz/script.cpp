// Feeds arbitrary bytes as a game's 0.txt and runs its define block and game headless, under a
// virtual-time and a statement limit. Any outcome but a signal or a sanitizer report is fine.
//
// The run cannot reach the rest of the machine: the file commands stay confined to the game
// folder (the engine's default), winexec starts nothing and shell opens nothing. The game folder
// is emptied before every input, so that files one input makes do not change the next, and
// removed when the fuzzer exits.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/engine_options.h"
#include "app/engine_state.h"
#include "app/run_loop.h"

namespace {

namespace fs = std::filesystem;

struct FuzzFolder {
  std::string path;
  FuzzFolder() {
    std::string tmpl = (fs::temp_directory_path() / "morvane-fuzz-script-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
  }
  ~FuzzFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void Empty() const {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(path, ec)) fs::remove_all(e.path(), ec);
  }
};

const FuzzFolder& GameFolder() {
  static const FuzzFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = GameFolder().path;
  GameFolder().Empty();
  {
    std::ofstream out(folder + "/0.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  EngineOptions options;
  options.headless = true;
  options.game_dir = folder;
  options.max_time_ms = 20000;
  options.max_statements = 20000;
  options.allow_outside_files = false;
  auto state = std::make_unique<EngineState>();
  state->launch.start_program = [](const std::vector<std::string>&) { return -1; };
  state->launch.open_document = [](const std::string&) {};
  // The engine enters the game folder; libFuzzer reads its corpus relative to where it started.
  static const std::string start_folder = fs::current_path().string();
  RunEngine(options, *state);
  if (chdir(start_folder.c_str()) != 0) std::abort();
  return 0;
}
