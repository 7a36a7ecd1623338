#include "text/animation_tick.h"

#include "app/engine_state.h"
#include "gfx/sprite_animation.h"

void RunAnimationTick(EngineState& s) {
  // TODO(lua): the ":animation" callback, once the Lua bridge can switch its animation mode on
  // (until then nothing can enable it).
  AnimateSprites(s);
}
