#include "app/system_call.h"

#include "app/close_sequence.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_commands.h"
#include "app/menu_model.h"
#include "app/run_loop.h"

int32_t MorvSystemCall(EngineState& s, const std::string& word) {
  if (word == "close") {
    CloseMainWindow(s);
  } else if (word == "end") {
    // TODO(plugins): the layer plug-ins' clean-up entries run before the window goes.
    EndProgram(s, kExitNormal);
  } else if (word == "reset") {
    StartExecution(s);
  } else if (word == "full") {
    RunMenuCommand(s, kMenuFullScreen);
  } else if (word == "window") {
    RunMenuCommand(s, kMenuWindow);
  } else if (word == "automode") {
    RunMenuCommand(s, kMenuAutoMode);
  } else if (word == "skip") {
    // The system menu's skip action: the skip command of the menu bar.
    RunMenuCommand(s, kMenuSkip);
  } else if (word == "skipoff") {
    s.waits.skip_mode = 0;
    s.waits.auto_mode = 0;
  } else {
    FatalErrorf(s, "エラー", "システムコールの文字列が不正です。");
  }
  return 0;
}
