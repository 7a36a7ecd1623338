// sin, cos, tan: integer trigonometry in thousandths.
#include <cmath>
#include <cstdint>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// One degree in radians with pi taken as 3.1415927; the results depend on this exact value.
constexpr double kRadiansPerDegree = 0.01745329277777778;

// f(d degrees) * 1000, rounded half away from zero. Results outside the 32-bit range (tan near
// 90 degrees) saturate at the nearest end of the range.
int32_t ThousandthsOf(double (*f)(double), int32_t degrees) {
  double x = f(degrees * kRadiansPerDegree) * 1000.0;
  double rounded = std::trunc(x >= 0 ? x + 0.5 : x - 0.5);
  if (rounded >= 2147483647.0) return INT32_MAX;
  if (rounded <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}

void StoreTrig(EngineState& s, double (*f)(double), const char* wrong_kind) {
  int32_t n = ReadNumVarTarget(s, wrong_kind);
  ExpectComma(s);
  int32_t degrees = ReadExpression(s);
  s.vars.num[n] = ThousandthsOf(f, degrees);
  ApplyIntLimits(s);
}

double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }

void cmd_sin(EngineState& s) { StoreTrig(s, Sin, "sinの第一引数は数字変数です。"); }
void cmd_cos(EngineState& s) { StoreTrig(s, Cos, "cosの第一引数は数字変数です。"); }
void cmd_tan(EngineState& s) { StoreTrig(s, Tan, "tanの第一引数は数字変数です。"); }

}  // namespace

void RegisterTrigCommands(CommandTable& t) {
  BindCommand(t, "sin", cmd_sin);
  BindCommand(t, "cos", cmd_cos);
  BindCommand(t, "tan", cmd_tan);
}
