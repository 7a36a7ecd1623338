// Key and joypad queries: checkkey, getjoypad.
#include <string>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "input/key_query.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

void cmd_checkkey(EngineState& s) {
  const int32_t n = ReadNumVarTarget(s, "checkの第一引数は数字変数です。");
  ExpectComma(s);
  std::string name;
  ReadStringExpression(s, name);
  s.vars.num[n] = !name.empty() && KeyQuery(s, name) ? 1 : 0;
  ApplyIntLimits(s);
}

// Ten variables: up, down, left, right, then the south, east, west and north buttons, back and
// start of the first game controller (1 while held). All 0 without a controller, or while the
// window is not in front.
void cmd_getjoypad(EngineState& s) {
  static const char* const kWrongKind[10] = {
      "getjoypadの第一引数は数字変数です。", "getjoypadの第二引数は数字変数です。",
      "getjoypadの第三引数は数字変数です。", "getjoypadの第四引数は数字変数です。",
      "getjoypadの第五引数は数字変数です。", "getjoypadの第六引数は数字変数です。",
      "getjoypadの第七引数は数字変数です。", "getjoypadの第八引数は数字変数です。",
      "getjoypadの第九引数は数字変数です。", "getjoypadの第十引数は数字変数です。",
  };
  int32_t targets[10];
  for (int i = 0; i < 10; ++i) {
    if (i > 0) ExpectComma(s);
    targets[i] = ReadNumVarTarget(s, kWrongKind[i]);
  }
  JoypadState pad;
  if (s.platform->IsForeground()) pad = s.platform->ReadJoypad();
  const bool held[10] = {pad.up, pad.down, pad.left, pad.right, pad.south,
                         pad.east, pad.west, pad.north, pad.back, pad.start};
  for (int i = 0; i < 10; ++i) s.vars.num[targets[i]] = held[i] ? 1 : 0;
  ApplyIntLimits(s);
}

}  // namespace

void RegisterKeyboardCommands(CommandTable& t) {
  BindCommand(t, "checkkey", cmd_checkkey);
  BindCommand(t, "getjoypad", cmd_getjoypad);
}
