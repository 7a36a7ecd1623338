#ifndef MORVANE_EFFECT_MODULE_INTERFACE_H
#define MORVANE_EFFECT_MODULE_INTERFACE_H
/* The entry point of an effect module (docs/plugins.md). Plain C, so a module can be written in
   C or C++ without the engine's headers. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A 24-bit picture: rows bottom-up, `stride` bytes apart (a multiple of 4), pixels blue, green,
   red. Row y from the top starts at pixels + stride * (height - 1 - y). */
typedef struct MorvSurfaceView {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
  int32_t stride;
} MorvSurfaceView;

/* Inclusive corners, top-down: x1 <= x <= x2, y1 <= y <= y2. */
typedef struct MorvEffectRect {
  int32_t x1;
  int32_t y1;
  int32_t x2;
  int32_t y2;
} MorvEffectRect;

/* What the engine offers a running effect. Writes into the window view are seen only after
   `show`; `show` and `wait_until` also keep the window answering. Either returns 0 when the
   effect must end now (a click with the click cut on, a reset, the window closing); the module
   should then return at once. */
typedef struct MorvEffectHost {
  void* context;
  uint32_t (*now)(void* context); /* milliseconds */
  int32_t (*show)(void* context, const MorvEffectRect* changed);
  int32_t (*wait_until)(void* context, uint32_t since, int32_t ms);
} MorvEffectHost;

/* Effect(window, old frame, new frame, old pixels, new pixels, rectangle, parameter, duration,
   host). The old frame is the picture on screen, the new frame the one to bring in; both and the
   window share the screen size. The module draws into the window (and may use the old frame as
   its own working space); when it returns, the engine puts the new frame into the rectangle of
   the old frame and the window. `parameter` is the text after the "/" of the effect's module
   argument ("" when there is none). The return value is not used. */
typedef int32_t (*MorvEffectEntry)(const MorvSurfaceView* window, const MorvSurfaceView* old_frame,
                                   const MorvSurfaceView* new_frame, uint8_t* old_pixels, uint8_t* new_pixels,
                                   const MorvEffectRect* rect, const char* parameter, int32_t duration,
                                   const MorvEffectHost* host);

#ifdef __cplusplus
}
#endif

#endif
