// Restart and end: reset, definereset, end.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "sound/music_player.h"
#include "app/fatal_error.h"
#include "app/run_loop.h"
#include "script/command_table.h"

namespace {

// reset: the game starts again from *start with the local variables cleared; the define block
// is not run again.
void cmd_reset(EngineState& s) { StartExecution(s); }

// definereset: the script is reloaded and the define block runs again (the run loop acts on the
// request once the interpreter loop returns).
// The music stops at once.
void cmd_definereset(EngineState& s) {
  const int32_t fadeout = s.sound.music_fadeout_ms;
  s.sound.music_fadeout_ms = 0;
  StopMusic(s);
  s.sound.music_fadeout_ms = fadeout;
  s.run.full_reset_request = 1;
}

// end: the window goes.
// TODO(plugins): the layer plug-ins are told to clean up first.
void cmd_end(EngineState& s) { EndProgram(s, kExitNormal); }

}  // namespace

void RegisterRunControlCommands(CommandTable& t) {
  BindCommand(t, "reset", cmd_reset);
  BindCommand(t, "definereset", cmd_definereset);
  BindCommand(t, "end", cmd_end);
}
