#include "text/animation_tick.h"

#include "app/engine_state.h"

void RunAnimationTick(EngineState& s) {
  // TODO(lua): the ":animation" callback, once the Lua bridge can switch its animation mode on
  // (until then nothing can enable it).
  // TODO(motion): AnimateSprites(s) (gfx/sprite_animation.h) steps the cells of the sprites and
  // the standing pictures and shows what changed.
  (void)s;
}
