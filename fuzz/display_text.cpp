// Feeds arbitrary bytes as lines of display text, under a define block whose text settings the
// first byte chooses (textgosub, pretextgosub, clickstr, linepage, pagetag, English mode, ruby,
// vertical writing, a small window), and runs them headless with the synthetic glyphs, under a
// virtual-time and a statement limit. Any outcome but a signal or a sanitizer report is fine.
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

const std::string& GameFolder() {
  static const std::string folder = [] {
    std::string tmpl = (fs::temp_directory_path() / "morvane-fuzz-text-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
  }();
  return folder;
}

std::string DefineBlock(uint8_t choice) {
  std::string d = "*define\n";
  if (choice & 1) d += "textgosub *tg\n";
  if (choice & 2) d += "pretextgosub *pre\n";
  if (choice & 4) d += "clickstr \"\x81\x42\x81\x76\",2\n";  // 。」
  if (choice & 8) d += (choice & 16) ? "linepage\n" : "linepage2 1\n";
  if ((choice & 24) == 16) d += "pagetag\n";
  if (choice & 32) d += "english\n";
  if (choice & 64) d += "setwindow 8,8,5,3,20,20,2,2,0,1,1,#336699,0,0,200,120\n";
  d += "game\n*start\n";
  if (choice & 128) d += "rubyon\nshadedistance 2,3\n";
  if ((choice & 192) == 192) d += "tateyoko 1\n";
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& folder = GameFolder();
  {
    std::ofstream out(folder + "/0.txt", std::ios::binary | std::ios::trunc);
    out << DefineBlock(data[0]);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    out << "\nend\n*tg\ntexec\nreturn\n*pre\ngettag $1,%1,$2\nreturn\n";
  }
  EngineOptions options;
  options.headless = true;
  options.game_dir = folder;
  options.max_time_ms = 20000;
  options.max_statements = 20000;
  options.synthetic_glyphs = true;
  options.allow_outside_files = false;
  auto state = std::make_unique<EngineState>();
  state->launch.start_program = [](const std::vector<std::string>&) { return -1; };
  state->launch.open_document = [](const std::string&) {};
  static const std::string start_folder = fs::current_path().string();
  RunEngine(options, *state);
  if (chdir(start_folder.c_str()) != 0) std::abort();
  return 0;
}
