#include "gfx/sprite_animation.h"

#include "app/engine_state.h"
#include "app/message_pump.h"
#include "gfx/cell_animation.h"
#include "gfx/display_update.h"

void AnimateSprites(EngineState& s) {
  const uint32_t now = NowMs(s);
  bool changed = false;
  for (Sprite& sprite : s.sprites.first) {
    if (sprite.specifier.empty() || sprite.visible == 0) continue;
    if (IsLayerPluginSprite(sprite)) {
      // TODO(plugins): call the layer plug-in's Timer entry when its interval has passed; a
      // non-zero result makes the whole screen dirty.
      continue;
    }
    if (!StepCellAnimation(sprite.picture, now)) continue;
    const PixelRect r = PictureDirtyRect(sprite.picture, sprite.x, sprite.y);
    AddDirty(s, r.x1, r.y1, r.x2, r.y2);
    changed = true;
  }
  for (StandingPicture& p : s.scene.standing) {
    if (p.specifier.empty() || !StepCellAnimation(p.picture, now)) continue;
    const PixelRect r = PictureDirtyRect(p.picture, p.x, p.y);
    AddDirty(s, r.x1, r.y1, r.x2, r.y2);
    changed = true;
  }
  if (changed) DisplayUpdate(s, EffectArgument{1, 0, std::string()});
}
