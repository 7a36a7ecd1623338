// date and time: the local clock into three numeric variables.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/local_clock.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// Reads and range-checks all three targets before the caller stores anything, so an expression in
// a later target still sees the old values of the variables.
void ReadThreeTargets(EngineState& s, const char* first, const char* second, const char* third, int32_t out[3]) {
  out[0] = ReadNumVarTargetExpression(s, first);
  ExpectComma(s);
  out[1] = ReadNumVarTargetExpression(s, second);
  ExpectComma(s);
  out[2] = ReadNumVarTargetExpression(s, third);
}

void cmd_date(EngineState& s) {
  int32_t n[3];
  ReadThreeTargets(s, "dateの第一引数は数字変数です。", "dateの第ニ引数は数字変数です。", "dateの第三引数は数字変数です。", n);
  // The clock is read once, so that the three values belong to the same moment even around
  // midnight.
  LocalDateTime now = LocalClockNow();
  // Only the last two digits of the year are kept: 2005 gives 5, without a leading zero. If two
  // targets name the same variable, the later store wins.
  s.vars.num[n[0]] = now.year % 100;
  s.vars.num[n[1]] = now.month;
  s.vars.num[n[2]] = now.day;
}

void cmd_time(EngineState& s) {
  int32_t n[3];
  ReadThreeTargets(s, "timeの第一引数は数字変数です。", "timeの第ニ引数は数字変数です。", "timeの第三引数は数字変数です。", n);
  LocalDateTime now = LocalClockNow();
  s.vars.num[n[0]] = now.hour;
  s.vars.num[n[1]] = now.minute;
  s.vars.num[n[2]] = now.second;
}

}  // namespace

void RegisterDateTimeCommands(CommandTable& t) {
  BindCommand(t, "date", cmd_date);
  BindCommand(t, "time", cmd_time);
}
