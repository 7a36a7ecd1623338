#include "app/window_paint.h"

#include "app/engine_state.h"
#include "gfx/window_image.h"

void PaintWindow(EngineState& s) {
  // TODO(movie): not while a movie without the async option or an exec_dll plug-in owns the window.
  PresentWindowNow(s);
}
