// game: the end of the define block.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "script/command_table.h"

namespace {

// Applies the window choices of the define block and ends it. The menu bar, fonts and layer
// plug-ins apply their own choices here as those subsystems arrive.
void cmd_game(EngineState& s) {
  s.platform->ResizeMainWindow(s.screen.width, s.screen.height);
  s.text.window.selected_face = s.text.default_face;
  s.text.window.face_in_use = s.text.default_face;
  s.run.define_end_flag = 1;
}

}  // namespace

void RegisterDefineBlockCommands(CommandTable& t) { BindCommand(t, "game", cmd_game); }
