/*
 * Limits how often the window image is sent, using the unshown area, last present time and
 * interval kept in it.
 */
#include "gfx/present_pacing.h"

#include "app/engine_state.h"
#include "gfx/window_image.h"

uint32_t PresentIntervalMs(int32_t refresh_hz) {
  if (refresh_hz < 20 || refresh_hz > 1000) refresh_hz = 60;
  return static_cast<uint32_t>(1000 / refresh_hz);
}

void PresentWindowIfDue(EngineState& s) {
  WindowImage& w = s.window_image;
  if (w.unshown.empty || !s.platform) return;
  if (w.ever_presented) {
    // The unsigned difference stays right when the millisecond clock wraps past zero.
    const uint32_t since = s.platform->NowMs() - w.last_present_ms;
    if (since < w.present_interval_ms) return;
  }
  PresentWindowNow(s);
}

void PresentWindowIfDueAtPump(EngineState& s) {
  s.window_image.held_until_pump = false;
  PresentWindowIfDue(s);
}
