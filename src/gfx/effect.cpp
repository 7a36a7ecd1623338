#include "gfx/effect.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/fill_copy.h"
#include "gfx/window_image.h"

namespace {

bool IsKnownKind(int32_t kind) { return (kind >= 1 && kind <= 18) || kind == 90 || kind == 99; }

}  // namespace

void PerformEffect(EngineState& s, const EffectArgument& effect, const PixelRect* rect) {
  if (effect.kind == 0) return;
  if (effect.kind == kUndefinedEffectKind) FatalErrorf(s, "エラー", "未定義のエフェクトを使いました");
  if (!IsKnownKind(effect.kind))
    FatalErrorf(s, "エラー", "不正なエフェクト番号です。EFFECT命令をチェックしてください。");
  const PixelRect screen = FullRect(s.screen.width, s.screen.height);
  const PixelRect area = rect ? IntersectRects(*rect, screen) : screen;
  s.scene.dirty = DirtyRect{};
  if (IsEmptyRect(area)) return;
  // TODO(effects): the animated kinds (2 ... 18, 90, 99), the effect speed, the skip and click
  // cuts and the pause after an effect; until then every kind shows its frame at once.
  CopySurfaceRect(s.scene.screen_buffer, area.x1, area.y1, RectWidth(area), RectHeight(area),
                  s.scene.composition_buffer, area.x1, area.y1);
  ShowScreenBufferArea(s, area);
}
