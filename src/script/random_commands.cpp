// rnd, rnd2.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/random.h"
#include "script/scanner.h"

namespace {

// r mod m with an empty range taken as 0 (rnd 0, or rnd2 with b - a + 1 == 0), so that such a
// call stores a value instead of dividing by zero. A negative m leaves r mod |m|.
int32_t DrawModulo(EngineState& s, int32_t m) {
  int32_t r = DrawRandom(s);
  return m == 0 ? 0 : r % m;
}

void cmd_rnd(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "rndの第一引数は数字変数です。");
  ExpectComma(s);
  int32_t m = ReadExpression(s);
  s.vars.num[n] = DrawModulo(s, m);
  ApplyIntLimits(s);
}

void cmd_rnd2(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "rnd2の第一引数は数字変数です。");
  ExpectComma(s);
  int32_t low = ReadExpression(s);
  ExpectComma(s);
  int32_t high = ReadExpression(s);
  int32_t span = static_cast<int32_t>(static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u);
  s.vars.num[n] = static_cast<int32_t>(static_cast<uint32_t>(DrawModulo(s, span)) + static_cast<uint32_t>(low));
  ApplyIntLimits(s);
}

}  // namespace

void RegisterRandomCommands(CommandTable& t) {
  BindCommand(t, "rnd", cmd_rnd);
  BindCommand(t, "rnd2", cmd_rnd2);
}
