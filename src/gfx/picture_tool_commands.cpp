// Developer tools that write picture files (placeholder until built).
#include "app/engine_state.h"
#include "app/command_registry.h"
#include "script/command_table.h"

void RegisterPictureToolCommands(CommandTable& t) {}
