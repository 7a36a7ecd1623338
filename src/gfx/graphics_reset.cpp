/*
 * Keeps no state of its own: both functions pass the shared EngineState to the individual resets
 * in a fixed order.
 */
#include "gfx/graphics_reset.h"

#include "app/engine_state.h"
#include "gfx/picture_load_state.h"

void ResetGraphicsForCycle(EngineState& s) {
  ResetPictureLoadSettings(s.pictures);
  ResetSpritesForCycle(s);
  ResetEffectsForCycle(s);
}

void ResetGraphicsForExecution(EngineState& s) {
  ResetSpritesForExecution(s);
  ResetSceneForExecution(s);
}
