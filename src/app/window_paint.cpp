#include "app/window_paint.h"

#include "app/engine_state.h"

void PaintWindow(EngineState& s) {
  // TODO(scene): copy the window's image to the window (not while a movie without the async
  // option or an exec_dll plug-in owns it). The back ends keep the last frame and overlay shown
  // meanwhile.
  (void)s;
}
