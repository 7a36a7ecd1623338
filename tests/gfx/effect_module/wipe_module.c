/* A small effect module for the tests: the new frame wipes in column by column over `steps`
   steps (the parameter, a decimal number, 4 when empty), from the left, or from the right when
   the parameter starts with "r". Each step is shown, then waits for its share of the duration. */
#include <stdlib.h>
#include <string.h>

#include "gfx/effect_module_interface.h"

static uint8_t* PixelOf(const MorvSurfaceView* v, int32_t x, int32_t y) {
  return v->pixels + (size_t)v->stride * (size_t)(v->height - 1 - y) + 3 * (size_t)x;
}

int32_t Effect(const MorvSurfaceView* window, const MorvSurfaceView* old_frame, const MorvSurfaceView* new_frame,
               uint8_t* old_pixels, uint8_t* new_pixels, const MorvEffectRect* rect, const char* parameter,
               int32_t duration, const MorvEffectHost* host) {
  (void)old_frame;
  (void)old_pixels;
  (void)new_pixels;
  const int from_right = parameter[0] == 'r';
  int32_t steps = atoi(parameter + from_right);
  if (steps <= 0) steps = 4;
  const int32_t width = rect->x2 - rect->x1 + 1;
  const uint32_t start = host->now(host->context);
  for (int32_t k = 1; k <= steps; ++k) {
    const int32_t columns = width * k / steps;
    MorvEffectRect changed = *rect;
    if (from_right)
      changed.x1 = rect->x2 - columns + 1;
    else
      changed.x2 = rect->x1 + columns - 1;
    for (int32_t y = changed.y1; y <= changed.y2; ++y)
      memcpy(PixelOf(window, changed.x1, y), PixelOf(new_frame, changed.x1, y), 3 * (size_t)(changed.x2 - changed.x1 + 1));
    if (!host->show(host->context, &changed)) return 1;
    if (!host->wait_until(host->context, start, duration * k / steps)) return 1;
  }
  return 0;
}
