// mov and mov3 ... mov10.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/command_targets.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// Dispatches on the mark that starts the target: a number variable, an array element or a string
// variable. The target is read before the comma and the value, in script order.
void cmd_mov(EngineState& s) {
  switch (SkipBlanks(s)) {
    case '%': {
      int32_t n = ReadNumVarNumber(s);
      ExpectComma(s);
      s.vars.num[n] = ReadExpression(s);
      ApplyIntLimits(s);
      return;
    }
    case '?': {
      // ReadArrayRef starts after the '?', so the mark is skipped here.
      ++s.script.cursor;
      ArrayRef ref = ReadArrayRef(s, ArrayRefMode::Element);
      ExpectComma(s);
      WriteArrayElement(s, ref, ReadExpression(s));
      return;
    }
    case '$': {
      int32_t n = ReadStrVarNumber(s);
      ExpectComma(s);
      // The text is built in a local, so an expression that names the target variable still reads
      // its old value.
      std::string value;
      ReadStringExpression(s, value);
      s.vars.str[n] = std::move(value);
      return;
    }
    default:
      FatalErrorf(s, "構文エラー", "movの第一引数は数字／文字変数／配列です。");
  }
}

// Indexed by N - 3, so the order must follow mov3 to mov10.
constexpr const char* kMovnWrongKind[] = {
    "mov3の第一引数は数字変数です。", "mov4の第一引数は数字変数です。", "mov5の第一引数は数字変数です。",
    "mov6の第一引数は数字変数です。", "mov7の第一引数は数字変数です。", "mov8の第一引数は数字変数です。",
    "mov9の第一引数は数字変数です。", "mov10の第一引数は数字変数です。"};

template <int N>
void cmd_movn(EngineState& s) {
  static_assert(N >= 3 && N <= 10);
  ExpectTargetKind(s, '%', kMovnWrongKind[N - 3]);
  ++s.script.cursor;
  int32_t n = ReadNumberTerm(s);
  // The last target is n + N - 1: for mov3, n may be at most kVariableCount - 3. Subtracting from
  // the constant avoids overflow for a huge n.
  if (n < 0 || n > kVariableCount - N) FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
  int32_t values[N];
  for (int i = 0; i < N; ++i) {
    ExpectComma(s);
    values[i] = ReadExpression(s);
  }
  // Stored only after every value is read: with %0, %1, %2 holding 1, 2, 3, "mov3 %0,%1,%2,%0"
  // gives 2, 3, 1.
  for (int i = 0; i < N; ++i) s.vars.num[n + i] = values[i];
  ApplyIntLimits(s);
}

}  // namespace

void RegisterAssignmentCommands(CommandTable& t) {
  BindCommand(t, "mov", cmd_mov);
  BindCommand(t, "mov3", cmd_movn<3>);
  BindCommand(t, "mov4", cmd_movn<4>);
  BindCommand(t, "mov5", cmd_movn<5>);
  BindCommand(t, "mov6", cmd_movn<6>);
  BindCommand(t, "mov7", cmd_movn<7>);
  BindCommand(t, "mov8", cmd_movn<8>);
  BindCommand(t, "mov9", cmd_movn<9>);
  BindCommand(t, "mov10", cmd_movn<10>);
}
