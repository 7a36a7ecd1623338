// Feeds arbitrary bytes as a game's 0.txt and runs its define block and game headless, under a
// virtual-time and a statement limit. Any outcome but a signal or a sanitizer report is fine.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/engine_options.h"
#include "app/run_loop.h"

namespace {

const std::string& GameFolder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/morvane-fuzz-script-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    return std::string(tmpl);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = GameFolder();
  {
    std::ofstream out(folder + "/0.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  EngineOptions options;
  options.headless = true;
  options.game_dir = folder;
  options.max_time_ms = 20000;
  options.max_statements = 20000;
  // The engine enters the game folder; libFuzzer reads its corpus relative to where it started.
  static const std::string start_folder = [] {
    char cwd[4096];
    return std::string(getcwd(cwd, sizeof cwd) ? cwd : "/");
  }();
  RunEngine(options);
  if (chdir(start_folder.c_str()) != 0) std::abort();
  return 0;
}
