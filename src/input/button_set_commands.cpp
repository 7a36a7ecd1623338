// The sprite-button commands: bclear, bsp, bdef, btime and the wait bexec.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "input/button_sprite_set.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// The voice flag can stay as it is: the wait reads it only with a time-out set, and btime writes
// both together.
void cmd_bclear(EngineState& s) {
  SpriteButtonSet& set = s.buttons.sprite_set;
  set.entries.clear();
  set.timeout_ms = -1;
  set.timeout_start = -1;
  set.default_actions.clear();
}

void cmd_bsp(EngineState& s) {
  SpriteButton b;
  b.sprite = ReadExpression(s);
  // The three strings come together or not at all; after a first comma, the off, on and press
  // strings are all read.
  const bool strings = NextIsComma(s);
  if (strings) {
    ExpectComma(s);
    ReadStringExpression(s, b.off);
    ExpectComma(s);
    ReadStringExpression(s, b.on);
    ExpectComma(s);
    ReadStringExpression(s, b.press);
  }
  // This check comes after the arguments are read, so a bsp for a sprite that is out of range or
  // not loaded is still consumed whole and adds no entry.
  if (b.sprite < 0 || b.sprite >= kSpriteCount) return;
  const Sprite& sp = s.sprites.first[static_cast<size_t>(b.sprite)];
  if (sp.specifier.empty()) return;
  SpriteButtonSet& set = s.buttons.sprite_set;
  if (set.entries.size() >= kMaxSpriteButtons) FatalErrorf(s, "エラー", "ボタンが多すぎます。");
  if (!strings) {
    // Cell 0 off, 1 on (a one-cell sprite stays on its cell), 2 pressed when there is one.
    const std::string n = std::to_string(b.sprite);
    b.off = "P" + n + ",0";
    // Sprite 7 with three cells gets "P7,0", "P7,1" and "P7,2"; with one cell, off and on are both
    // "P7,0" and press stays empty.
    b.on = "P" + n + (sp.picture.cells >= 2 ? ",1" : ",0");
    if (sp.picture.cells >= 3) b.press = "P" + n + ",2";
  }
  set.entries.push_back(std::move(b));
}

void cmd_bdef(EngineState& s) { ReadStringExpression(s, s.buttons.sprite_set.default_actions); }

void cmd_btime(EngineState& s) {
  SpriteButtonSet& set = s.buttons.sprite_set;
  const int32_t ms = ReadExpression(s);
  int32_t flag = 0;
  if (NextIsComma(s)) {
    ExpectComma(s);
    flag = ReadExpression(s);
  }
  set.timeout_ms = ms;
  // The clock starts at the next bexec, and later ones keep that start, so several waits after one
  // btime share a single deadline.
  set.timeout_start = -1;
  set.timeout_waits_for_voice = flag != 0 ? 1 : 0;
}

// The number after "S" of a result "S" followed by digits only; -1 for any other result.
int32_t ResultNumber(const std::string& result) {
  // "S12" gives 12, while the key names "S", "SPACE" and "SHIFT" and the result "SKIP" give -1.
  if (result.size() < 2 || result[0] != 'S') return -1;
  for (size_t i = 1; i < result.size(); ++i)
    if (result[i] < '0' || result[i] > '9') return -1;
  return DecimalValue(result.c_str() + 1);
}

void StoreResult(EngineState& s, const std::string& result) {
  const unsigned char kind = SkipBlanks(s);
  if (kind != '$' && kind != '%') FatalErrorf(s, "エラー", "bexecの引数は文字変数か数値変数です。");
  if (kind == '$') {
    const int32_t v = ReadStrVarNumber(s);
    s.vars.str[v] = result;
  } else {
    const int32_t v = ReadNumVarNumber(s);
    s.vars.num[v] = ResultNumber(result);
  }
}

void cmd_bexec(EngineState& s) {
  const unsigned char kind = SkipBlanks(s);
  // Checked before the wait, so that a wrong argument is reported at once and not after the player
  // has clicked. StoreResult looks at the same character again, then reads the variable.
  if (kind != '$' && kind != '%') FatalErrorf(s, "エラー", "bexecの引数は文字変数か数値変数です。");
  const std::string result = RunSpriteButtonWait(s);
  StoreResult(s, result);
  // Each further variable receives the same result, as text or as a number according to its own
  // kind.
  while (NextIsComma(s)) {
    ExpectComma(s);
    StoreResult(s, result);
  }
}

}  // namespace

void RegisterSpriteButtonCommands(CommandTable& t) {
  BindCommand(t, "bclear", cmd_bclear);
  BindCommand(t, "bsp", cmd_bsp);
  BindCommand(t, "bdef", cmd_bdef);
  BindCommand(t, "btime", cmd_btime);
  BindCommand(t, "bexec", cmd_bexec);
}
