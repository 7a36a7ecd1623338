/*
 * Turns the text window's stored corners and effect setting into values for the scene, filling in
 * only the effect parts that apply.
 */
#include "text/text_scene.h"

#include "app/engine_state.h"

PixelRect WindowRect(const EngineState& s) {
  const TextWindow& w = s.text.window;
  return PixelRect{w.x1, w.y1, w.x2, w.y2};
}

EffectArgument WindowEffectArgument(const EngineState& s) {
  const WindowEffectSetting& e = s.text.window_effect;
  EffectArgument a;
  a.kind = e.effect;
  if (e.effect != 1) a.duration = e.duration;
  if (e.effect == 15 || e.effect == 18) a.image = e.mask_name;
  return a;
}
