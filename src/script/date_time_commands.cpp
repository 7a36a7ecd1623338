// date and time: the local clock into three numeric variables.
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/local_clock.h"
#include "script/command_families.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// These commands read the number after '%' as a whole expression, not as a number term.
// wrong_kind is the message for an argument without '%'.
int32_t ReadNumVarByExpression(EngineState& s, const char* wrong_kind) {
  if (SkipBlanks(s) != '%') FatalError(s, Sjis("構文エラー"), Sjis(wrong_kind));
  ++s.script.cursor;
  int32_t n = ReadExpression(s);
  if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
  return n;
}

void ReadThreeTargets(EngineState& s, const char* first, const char* second, const char* third, int32_t out[3]) {
  out[0] = ReadNumVarByExpression(s, first);
  ExpectComma(s);
  out[1] = ReadNumVarByExpression(s, second);
  ExpectComma(s);
  out[2] = ReadNumVarByExpression(s, third);
}

void cmd_date(EngineState& s) {
  int32_t n[3];
  ReadThreeTargets(s, "dateの第一引数は数字変数です。", "dateの第ニ引数は数字変数です。", "dateの第三引数は数字変数です。", n);
  LocalDateTime now = LocalClockNow();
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
