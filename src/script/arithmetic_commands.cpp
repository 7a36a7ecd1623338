// movl, add, sub, mul, div, mod, inc, dec.
#include <climits>
#include <vector>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// 32-bit two's complement arithmetic that wraps instead of overflowing.
int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Fills one row of the last dimension with exactly (its maximum index + 1) values.
void cmd_movl(EngineState& s) {
  ExpectTargetKind(s, '?', "movlの第一引数は?数字です。", "エラー");
  ++s.script.cursor;
  ArrayRef row = ReadArrayRef(s, ArrayRefMode::Row);
  const ArrayRecord* a = FindArray(s, row.number);
  int32_t count = a->max_index[a->dimension_count - 1] + 1;
  // All values are read before any is stored, so a value may read the row it replaces.
  std::vector<int32_t> values(static_cast<size_t>(count));
  for (int32_t& v : values) {
    ExpectComma(s);
    v = ReadExpression(s);
  }
  ArrayRef element = row;
  element.index_count = row.index_count + 1;
  for (int32_t k = 0; k < count; ++k) {
    element.index[row.index_count] = k;
    WriteArrayElement(s, element, values[static_cast<size_t>(k)]);
  }
}

void cmd_add(EngineState& s) {
  switch (SkipBlanks(s)) {
    case '%': {
      int32_t n = ReadNumVarNumber(s);
      ExpectComma(s);
      s.vars.num[n] = WrapAdd(s.vars.num[n], ReadExpression(s));
      ApplyIntLimits(s);
      return;
    }
    case '$': {
      int32_t n = ReadStrVarNumber(s);
      ExpectComma(s);
      std::string tail;
      ReadStringExpression(s, tail);
      // Appended in place, so that a string built by repeated adds is not copied at each one.
      std::string& value = s.vars.str[n];
      if (value.size() + tail.size() >= static_cast<size_t>(kMaxStringLength))
        FatalErrorf(s, "エラー", "足し合わせた結果の文字列が長すぎます。");
      value += tail;
      return;
    }
    default:
      FatalErrorf(s, "構文エラー", "addの第一引数は数字／文字変数です。");
  }
}

// The commands of the form "op %n, number": read, combine, store, clamp.
template <int32_t (*Op)(EngineState&, int32_t, int32_t)>
void ApplyBinary(EngineState& s, const char* wrong_kind) {
  int32_t n = ReadNumVarTarget(s, wrong_kind);
  ExpectComma(s);
  int32_t operand = ReadExpression(s);
  s.vars.num[n] = Op(s, s.vars.num[n], operand);
  ApplyIntLimits(s);
}

int32_t OpSub(EngineState&, int32_t a, int32_t b) { return WrapSub(a, b); }
int32_t OpMul(EngineState&, int32_t a, int32_t b) { return WrapMul(a, b); }
// The one quotient that does not fit, INT_MIN / -1, wraps to INT_MIN (its remainder is 0).
int32_t OpDiv(EngineState& s, int32_t a, int32_t b) {
  if (b == 0) FatalErrorf(s, "０除算エラー", "０で除算しました。");
  return (a == INT_MIN && b == -1) ? INT_MIN : a / b;
}
int32_t OpMod(EngineState& s, int32_t a, int32_t b) {
  if (b == 0) FatalErrorf(s, "０除算エラー", "０で剰余演算しました。");
  return b == -1 ? 0 : a % b;
}

void cmd_sub(EngineState& s) { ApplyBinary<OpSub>(s, "subの第一引数は数字変数です。"); }
void cmd_mul(EngineState& s) { ApplyBinary<OpMul>(s, "mulの第一引数は数字変数です。"); }
void cmd_div(EngineState& s) { ApplyBinary<OpDiv>(s, "divの第一引数は数字変数です。"); }
void cmd_mod(EngineState& s) { ApplyBinary<OpMod>(s, "modの第一引数は数字変数です。"); }

void cmd_inc(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "incの引数は数字変数です。");
  s.vars.num[n] = WrapAdd(s.vars.num[n], 1);
  ApplyIntLimits(s);
}

void cmd_dec(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "decの引数は数字変数です。");
  s.vars.num[n] = WrapSub(s.vars.num[n], 1);
  ApplyIntLimits(s);
}

}  // namespace

void RegisterArithmeticCommands(CommandTable& t) {
  BindCommand(t, "movl", cmd_movl);
  BindCommand(t, "add", cmd_add);
  BindCommand(t, "sub", cmd_sub);
  BindCommand(t, "mul", cmd_mul);
  BindCommand(t, "div", cmd_div);
  BindCommand(t, "mod", cmd_mod);
  BindCommand(t, "inc", cmd_inc);
  BindCommand(t, "dec", cmd_dec);
}
