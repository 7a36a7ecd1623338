#include "app/window_proc.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/window_image.h"

// The input side of the window: mouse and key flags for the waits, and closing.
// TODO(window): the menu bar, full-screen switching, the close confirmation and the
// housekeeping of the timer tick.
void WindowProcedure(EngineState& s, const PlatformMessage& m) {
  InputFlags& in = s.input;
  switch (m.kind) {
    case MessageKind::MouseMove:
      in.mouse_x = m.x;
      in.mouse_y = m.y;
      break;
    case MessageKind::LButtonUp:
      in.mouse_x = m.x;
      in.mouse_y = m.y;
      in.click = 1;
      break;
    case MessageKind::RButtonUp:
      in.mouse_x = m.x;
      in.mouse_y = m.y;
      in.right_click = 1;
      break;
    case MessageKind::MouseWheel:
      in.wheel = m.wheel;
      break;
    case MessageKind::KeyDown:
      in.last_key = m.key;
      break;
    case MessageKind::Paint:
      PresentWindowNow(s);
      break;
    case MessageKind::CloseRequest:
    case MessageKind::Quit:
      // Closing without a confirmation dialog ends the program the normal way.
      EndProgram(s, kExitNormal);
    default:
      break;
  }
}
