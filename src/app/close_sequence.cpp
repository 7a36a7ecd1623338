#include "app/close_sequence.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_box.h"
#include "app/message_pump.h"
#include "platform/instance_lock.h"

void CloseMainWindow(EngineState& s) {
  SetHousekeepingTimer(s, false);
  // TODO(lua): a registered "close" callback decides instead of the box; unless it returns true
  // the window stays open.
  if (ShowMessageBox(s, s.menu.close_text, s.menu.close_caption, kMbIconQuestion | kMbYesNo) != kIdYes) {
    SetHousekeepingTimer(s, true);
    return;
  }
  s.run.quitting = 1;
  // TODO(plugins): the layer plug-ins' clean-up entries run here.
  s.waits.auto_mode = 0;
  s.waits.skip_mode = 0;
  s.waits.auto_click = 0;
  ReleaseInstanceLock();
  // TODO(movie): a playing movie is released and its temporary file deleted.
  EndProgram(s, kExitNormal);
}
