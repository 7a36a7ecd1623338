// The effect table and the settings of transitions, and the zoom-and-whiteout commands.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/effect.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

void cmd_effect(EngineState& s) {
  const int32_t n = ReadExpression(s);
  // Entries 0 and 1 keep the meaning ResetEffectsForCycle gives them, so the script can't redefine
  // them.
  if (n < 2 || n >= kEffectTableSize) FatalErrorf(s, "パラメータエラー", "effect命令の第一パラメータは2～255です。");
  ExpectComma(s);
  EffectArgument e;
  e.kind = ReadExpression(s);
  // Kind 1 is instant and needs no duration, so it stays 0 and nothing more is read.
  if (e.kind != 1 && NextIsComma(s)) {
    ExpectComma(s);
    e.duration = ReadExpression(s);
    if ((e.kind == 15 || e.kind == 18) && NextIsComma(s)) {
      ExpectComma(s);
      ReadStringExpression(s, e.image);
    }
  }
  // The whole entry is replaced; a shorter redefinition keeps no duration or image from the
  // earlier one.
  s.effects.table[static_cast<size_t>(n)] = e;
}

// PerformEffect halves durations at speed 1 and makes effects instant at 2.
void cmd_seteffectspeed(EngineState& s) { s.effects.speed = ReadExpression(s); }

void cmd_geteffectspeed(EngineState& s) {
  const int32_t n = ReadNumVarTarget(s, "geteffectspeedの第一引数は数字変数です。");
  s.vars.num[n] = s.effects.speed;
  ApplyIntLimits(s);
}

// While this is 1, a click ends the running effect and is used up by it.
void cmd_effectskip(EngineState& s) { s.waits.effect_skip = ReadExpression(s) != 0 ? 1 : 0; }
// With this set, skipping makes effects instant instead of cutting their duration to an eighth.
void cmd_effectcut(EngineState& s) { s.effects.skip_cut = true; }
// In ms, waited after an animated effect; 0 or less means no pause.
void cmd_effectblank(EngineState& s) { s.effects.pause_ms = ReadExpression(s); }

void cmd_flushout(EngineState& s) { PerformFlushout(s, ReadExpression(s)); }

}  // namespace

void RegisterEffectCommands(CommandTable& t) {
  BindCommand(t, "effect", cmd_effect);
  BindCommand(t, "seteffectspeed", cmd_seteffectspeed);
  BindCommand(t, "geteffectspeed", cmd_geteffectspeed);
  BindCommand(t, "effectskip", cmd_effectskip);
  BindCommand(t, "effectcut", cmd_effectcut);
  BindCommand(t, "effectblank", cmd_effectblank);
  BindCommand(t, "flushout", cmd_flushout);
  BindCommand(t, "yugami", cmd_flushout);
}
