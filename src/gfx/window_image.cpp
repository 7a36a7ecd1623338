/*
 * Keeps the picture of what the window shows and decides when it is sent out. Writers change the
 * picture and report the area, and the reported areas gather in one unshown rectangle. A present
 * sends the whole picture, not just that rectangle, and then empties it.
 */
#include "gfx/window_image.h"

#include "app/engine_state.h"
#include "gfx/fill_copy.h"
#include "gfx/present_pacing.h"

void ResetWindowImage(EngineState& s) {
  WindowImage& w = s.window_image;
  ResetSurface(w.image);
  CreateSurface(w.image, s.screen.width, s.screen.height, 24);
  w.unshown = DirtyRect{};
  w.held_until_pump = false;
  if (s.platform) w.present_interval_ms = PresentIntervalMs(s.platform->DisplayRefreshHz());
}

void ShowWindowArea(EngineState& s, const PixelRect& rect) {
  WindowImage& w = s.window_image;
  if (w.image.dib.empty()) return;
  const PixelRect part = IntersectRects(rect, FullRect(w.image.dib.width, w.image.dib.height));
  if (IsEmptyRect(part)) return;
  w.unshown.rect = w.unshown.empty ? part : UniteRects(w.unshown.rect, part);
  w.unshown.empty = false;
  // While presents are held the area has still been added to unshown, so the next frame sent
  // covers it.
  if (!w.held_until_pump) PresentWindowIfDue(s);
}

void HoldPresentsUntilNextPump(EngineState& s) { s.window_image.held_until_pump = true; }

void ShowScreenBufferArea(EngineState& s, const PixelRect& rect) {
  const PixelRect part = IntersectRects(rect, FullRect(s.screen.width, s.screen.height));
  if (IsEmptyRect(part)) return;
  CopySurfaceRect(s.window_image.image, part.x1, part.y1, RectWidth(part), RectHeight(part), s.scene.screen_buffer,
                  part.x1, part.y1);
  ShowWindowArea(s, part);
}

void PresentWindowNow(EngineState& s) {
  WindowImage& w = s.window_image;
  const DibImage& dib = w.image.dib;
  // Without a picture or a platform nothing is sent, and unshown keeps its area.
  if (dib.empty() || !s.platform) return;
  s.platform->PresentFrame(dib.bits.data(), dib.width, dib.height, dib.stride);
  w.unshown = DirtyRect{};
  w.ever_presented = true;
  w.last_present_ms = s.platform->NowMs();
}
