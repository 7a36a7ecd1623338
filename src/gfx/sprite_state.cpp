/*
 * Frees sprite slots by assigning freshly constructed records, and recognises specifiers such as
 * "*3".
 */
#include "gfx/sprite_state.h"

#include "app/engine_state.h"

namespace {

void FreeAllSprites(SpriteState& sprites) {
  for (Sprite& sp : sprites.first) sp = Sprite{};
  for (Sprite2& sp : sprites.second) sp = Sprite2{};
}

}  // namespace

void ResetSpritesForCycle(EngineState& s) { FreeAllSprites(s.sprites); }
void ResetSpritesForExecution(EngineState& s) { FreeAllSprites(s.sprites); }

bool IsLayerPluginSprite(const Sprite& sprite) {
  // The size test comes first, so an empty specifier or a lone "*" never reaches index 1.
  return sprite.specifier.size() >= 2 && sprite.specifier[0] == '*' && sprite.specifier[1] >= '0' &&
         sprite.specifier[1] <= '9';
}
