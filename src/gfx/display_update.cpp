#include "gfx/display_update.h"

#include "app/engine_state.h"
#include "gfx/compose.h"

void DisplayUpdate(EngineState& s, const EffectArgument& effect) {
  if (effect.kind == 0) return;
  // The area is taken before the effect empties the DirtyRect; an empty one composes nothing.
  const DirtyRect dirty = s.scene.dirty;
  const PixelRect nothing{0, 0, -1, -1};
  const PixelRect area = dirty.empty ? nothing : dirty.rect;
  ComposeFrame(s, &area);
  PerformEffect(s, effect, &area);
}

void ReadEffectAndDisplayUpdate(EngineState& s) { DisplayUpdate(s, ReadEffectArgument(s)); }
