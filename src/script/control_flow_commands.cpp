// Control flow: jumps, subroutines, loops, conditions, user commands, restart and end.
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/command_families.h"
#include "script/command_table.h"

namespace {

// end: the layer plug-ins are told to clean up (once they exist), then the window goes.
void cmd_end(EngineState& s) { EndProgram(s, kExitNormal); }

}  // namespace

void RegisterControlFlowCommands(CommandTable& t) { BindCommand(t, "end", cmd_end); }
