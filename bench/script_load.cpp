// Load plus label index of a generated 20 MB script in 100 files with 10,000 labels, beside the
// time `cat` takes to read the same files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/engine_state.h"
#include "platform/working_folder.h"
#include "script/labels.h"
#include "script/script_buffer.h"

namespace {

const std::string& ScriptFolder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/morvane-bench-load-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    std::string dir = tmpl;
    int label = 0;
    for (int f = 0; f < 100; ++f) {
      std::ofstream out(dir + "/" + std::to_string(f) + ".txt", std::ios::binary);
      if (f == 0) out << "*define\ngame\n*start\n";
      // About 200 KB a file: 100 labels, each followed by command lines.
      for (int l = 0; l < 100; ++l) {
        // 10,000 labels in all, counting *define and *start.
        std::string block = label < 9998 ? "*label" + std::to_string(label++) + "\n" : "";
        while (block.size() < 2000) block += "mov %1,%1+1:add %2,3 ; a comment on this line\n";
        out << block;
      }
    }
    return dir;
  }();
  return folder;
}

void BM_LoadAndIndexScript(benchmark::State& state) {
  const std::string& dir = ScriptFolder();
  ChangeToGameFolder(dir);
  int64_t bytes = 0;
  for (auto _ : state) {
    EngineState s;
    LoadScript(s);
    BuildLabelIndex(s);
    bytes = s.script.length;
    benchmark::DoNotOptimize(s.labels.entries.size());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_LoadAndIndexScript)->Unit(benchmark::kMillisecond);

void BM_CatSameFiles(benchmark::State& state) {
  const std::string& dir = ScriptFolder();
  std::string command = "cat " + dir + "/*.txt > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  }
}
BENCHMARK(BM_CatSameFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
