// The effect argument of the display updates and the effect table it reads from.
#include "app/engine_state.h"
#include "gfx/effect.h"
#include "script/expression.h"
#include "script/scanner.h"

// Turns a script's effect argument into an EffectArgument, either copied from the numbered table
// or built from written-out values; until the reset has run, untouched table entries count as
// instant, the struct's default kind.
void ResetEffectsForCycle(EngineState& s) {
  for (EffectArgument& e : s.effects.table) e = EffectArgument{kUndefinedEffectKind, 0, std::string()};
  s.effects.table[0] = EffectArgument{0, 0, std::string()};
  s.effects.table[1] = EffectArgument{1, 0, std::string()};
  s.effects.speed = 0;
  s.effects.skip_cut = false;
  s.effects.pause_ms = 30;
}

EffectArgument ReadEffectArgument(EngineState& s) {
  const int32_t n = ReadExpression(s);
  if (NextIsComma(s)) {
    ExpectComma(s);
    EffectArgument e;
    // Not range-checked: 300 stays kind 300 here, but alone would become undefined.
    e.kind = n;
    e.duration = ReadExpression(s);
    if (NextIsComma(s)) {
      ExpectComma(s);
      ReadStringExpression(s, e.image);
    }
    return e;
  }
  // Must precede the cast, which would turn a negative n into a huge index.
  if (n < 0 || n >= kEffectTableSize) return EffectArgument{kUndefinedEffectKind, 0, std::string()};
  return s.effects.table[static_cast<size_t>(n)];
}
