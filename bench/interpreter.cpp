// Interpreter speed: generated games run headless in-process, counting the statements (command
// executions) per second of their loops; beside them Lua 5.4 running the same loops.
//
// The loops run once with a small script and once with 10,000 labels and 10,000 numeric and
// string aliases in it (the ones the loop uses declared last), which must not be slower.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/run_loop.h"
#include "script/command_table.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

constexpr int32_t kIterations = 1000000;

// Filler for the crowded variants: labels that the loop never visits and aliases declared before
// the ones it uses. `used_labels` counts the labels the script has of its own.
struct Crowd {
  std::string define_lines;
  std::string labels;
};

Crowd MakeCrowd(bool crowded, int used_labels) {
  Crowd c;
  if (!crowded) return c;
  for (int i = 0; i < 9999; ++i) {
    c.define_lines += "numalias n" + std::to_string(i) + "," + std::to_string(i) + "\n";
    c.define_lines += "stralias s" + std::to_string(i) + ",\"" + std::to_string(i) + "\"\n";
  }
  for (int i = 0; i < 10000 - used_labels; ++i) c.labels += "*unused" + std::to_string(i) + "\n";
  return c;
}

std::string MakeGameFolder(const std::string& script) {
  char tmpl[] = "/tmp/morvane-bench-interp-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  std::ofstream(std::string(tmpl) + "/0.txt", std::ios::binary) << script;
  return tmpl;
}

bool CommandsBuilt(std::initializer_list<const char*> names) {
  const CommandTable& t = BuiltinCommands();
  for (const char* n : names) {
    auto it = t.by_name.find(n);
    if (it == t.by_name.end() || !t.handlers[static_cast<size_t>(it->second)]) return false;
  }
  return true;
}

// Runs a game folder headless to its end; the wall time in seconds, or -1 when it failed.
double TimedRun(const EngineOptions& options) {
  auto s = std::make_unique<EngineState>();
  auto begin = std::chrono::steady_clock::now();
  int code = RunEngine(options, *s);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return code == 0 ? seconds : -1;
}

// A game whose loop runs `n` times, and the number of commands the whole game executes.
using ScriptFor = std::function<std::string(int32_t n)>;
using StatementsFor = std::function<int64_t(int32_t n)>;

// Each iteration runs the game twice, with the loop run kIterations times and once; the time and
// statements of the short run (loading, define block, start-up, the crowd of labels and aliases)
// are taken off, so the rate is that of the loop alone.
// With `windowed` the games run on the real back end (SDL's dummy video driver unless another is
// set), where the interpreter also reads the wall clock for its periodic look at the window.
void RunGameBenchmark(benchmark::State& state, const ScriptFor& script, const StatementsFor& statements,
                      int32_t iterations = kIterations, bool windowed = false) {
  std::string full_dir = MakeGameFolder(script(iterations));
  std::string short_dir = MakeGameFolder(script(1));
  EngineOptions full, brief;
  full.headless = brief.headless = !windowed;
  if (windowed) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    full.lock_path = brief.lock_path = full_dir + "/lock";
  }
  full.game_dir = full_dir;
  brief.game_dir = short_dir;
  int64_t total = 0;
  double setup_seconds = 0;
  for (auto _ : state) {
    double setup = TimedRun(brief);
    double run = TimedRun(full);
    if (setup < 0 || run < 0) {
      state.SkipWithError("the game did not end normally");
      break;
    }
    state.SetIterationTime(std::max(run - setup, 1e-9));
    setup_seconds += setup;
    total += statements(iterations) - statements(1);
  }
  state.counters["stmts_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["setup_ms"] = benchmark::Counter(setup_seconds * 1000, benchmark::Counter::kAvgIterations);
  std::system(("rm -rf " + full_dir + " " + short_dir).c_str());
}

std::string Prologue(const Crowd& c) {
  return "*define\n" + c.define_lines + "numalias three,3\nstralias abc,\"abc\"\ngame\n*start\n" + c.labels;
}

// add, mov, add, if, goto: five statements an iteration (the last one has no goto; end adds one).
void BM_ComputeLoopGoto(benchmark::State& state) {
  Crowd c = MakeCrowd(state.range(0) != 0, 3);
  RunGameBenchmark(
      state,
      [&](int32_t n) {
        return Prologue(c) + "*loop\nadd %1,three\nmov %2,%1\nadd %0,1\nif %0<" + std::to_string(n) +
               " goto *loop\nend\n";
      },
      [](int32_t n) { return 5LL * n; });
}
BENCHMARK(BM_ComputeLoopGoto)->ArgName("crowded")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A string built by appending one character at a time up to 8,000 characters (near the longest
// a string may be), `outer` times: four statements an append (add, add, if, goto), so the rate
// stays flat only while an append costs the same whatever the string's length.
void BM_StringAppend(benchmark::State& state) {
  const int32_t length = 8000;
  RunGameBenchmark(
      state,
      [&](int32_t n) {
        return Prologue(Crowd{}) + "*outer\nmov $0,\"\"\nmov %1,0\n*inner\nadd $0,\"a\"\nadd %1,1\nif %1<" +
               std::to_string(length) + " goto *inner\nadd %0,1\nif %0<" + std::to_string(n) + " goto *outer\nend\n";
      },
      [&](int32_t n) { return n * (4LL * length + 4); }, 50);
}
BENCHMARK(BM_StringAppend)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same loop in a window: every 1024 statements the interpreter reads the clock and, every
// few milliseconds, looks at the window's queue (paints, close requests).
void BM_ComputeLoopGotoWindowed(benchmark::State& state) {
  RunGameBenchmark(
      state,
      [](int32_t n) {
        return Prologue(Crowd{}) + "*loop\nadd %1,three\nmov %2,%1\nadd %0,1\nif %0<" + std::to_string(n) +
               " goto *loop\nend\n";
      },
      [](int32_t n) { return 5LL * n; }, kIterations * 4, true);
}
BENCHMARK(BM_ComputeLoopGotoWindowed)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same loop with a click trap armed: every statement looks for a waiting click (the clock,
// and the back end's events at most once a clock tick). Headless and in a window.
void BM_ComputeLoopGotoClickTrap(benchmark::State& state) {
  RunGameBenchmark(
      state,
      [](int32_t n) {
        return Prologue(Crowd{}) + "trap *never\n*loop\nadd %1,three\nmov %2,%1\nadd %0,1\nif %0<" +
               std::to_string(n) + " goto *loop\nend\n*never\nend\n";
      },
      [](int32_t n) { return 5LL * n; }, state.range(0) ? kIterations * 4 : kIterations, state.range(0) != 0);
}
BENCHMARK(BM_ComputeLoopGotoClickTrap)->ArgName("windowed")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// for, then add, mov, next each iteration, then end.
void BM_ComputeLoopFor(benchmark::State& state) {
  Crowd c = MakeCrowd(state.range(0) != 0, 2);
  RunGameBenchmark(
      state,
      [&](int32_t n) { return Prologue(c) + "for %0=1 to " + std::to_string(n) + "\nadd %1,three\nmov %2,%1\nnext\nend\n"; },
      [](int32_t n) { return 3LL * n + 2; });
}
BENCHMARK(BM_ComputeLoopFor)->ArgName("crowded")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Loops, subroutine calls and string work: nine statements an iteration.
void BM_MixedScript(benchmark::State& state) {
  if (!CommandsBuilt({"add", "mid", "len", "cmp"})) {
    state.SkipWithError("the string commands are not built yet");
    return;
  }
  Crowd c = MakeCrowd(state.range(0) != 0, 3);
  RunGameBenchmark(
      state,
      [&](int32_t n) {
        return Prologue(c) + "for %0=1 to " + std::to_string(n) +
               "\nmov $1,abc\nadd $1,\"def\"\nmid $2,$1,1,3\nlen %3,$2\ncmp %4,$1,$2+\"x\"\ngosub *sub\nnext\nend\n"
               "*sub\nadd %5,%3\nreturn\n";
      },
      [](int32_t n) { return 9LL * n + 2; }, kIterations / 4);
}
BENCHMARK(BM_MixedScript)->ArgName("crowded")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same loops in Lua: with local variables, and with a table standing for the numbered
// variables.
void RunLua(benchmark::State& state, const char* chunk, int64_t statements) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_loadstring(L, chunk) != LUA_OK) {
    state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }
  int64_t total = 0;
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    lua_pushinteger(L, kIterations);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
    total += statements;
  }
  state.counters["stmts_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  lua_close(L);
}

void BM_LuaLoopGoto(benchmark::State& state) {
  RunLua(state,
         "local n = ...\nlocal a, b, i = 0, 0, 0\n"
         "::again::\na = a + 3\nb = a\ni = i + 1\nif i < n then goto again end\nreturn b\n",
         5LL * kIterations);
}
BENCHMARK(BM_LuaLoopGoto)->Unit(benchmark::kMillisecond);

void BM_LuaLoopGotoTable(benchmark::State& state) {
  RunLua(state,
         "local n = ...\nlocal v = {0, 0, 0}\n"
         "::again::\nv[2] = v[2] + 3\nv[3] = v[2]\nv[1] = v[1] + 1\nif v[1] < n then goto again end\nreturn v[3]\n",
         5LL * kIterations);
}
BENCHMARK(BM_LuaLoopGotoTable)->Unit(benchmark::kMillisecond);

void BM_LuaLoopFor(benchmark::State& state) {
  RunLua(state, "local n = ...\nlocal a, b = 0, 0\nfor i = 1, n do\na = a + 3\nb = a\nend\nreturn b\n",
         3LL * kIterations + 2);
}
BENCHMARK(BM_LuaLoopFor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
