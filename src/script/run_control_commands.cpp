// Restart and end: reset, definereset, end.
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/run_loop.h"
#include "app/command_registry.h"
#include "script/command_table.h"

namespace {

// reset: the game starts again from *start with the local variables cleared; the define block
// is not run again.
void cmd_reset(EngineState& s) { StartExecution(s); }

// definereset: the script is reloaded and the define block runs again (the run loop acts on the
// request once the interpreter loop returns). The music is stopped here at once as soon as the
// engine plays music; until then nothing can be playing.
void cmd_definereset(EngineState& s) { s.run.full_reset_request = 1; }

// end: the layer plug-ins are told to clean up (once they exist), then the window goes.
void cmd_end(EngineState& s) { EndProgram(s, kExitNormal); }

}  // namespace

void RegisterRunControlCommands(CommandTable& t) {
  BindCommand(t, "reset", cmd_reset);
  BindCommand(t, "definereset", cmd_definereset);
  BindCommand(t, "end", cmd_end);
}
