/*
 * Fills a command table by running the registration function of five command families.
 */
#include "script/command_families.h"

void RegisterAllCommandFamilies(CommandTable& t) {
  RegisterVariableCommands(t);
  RegisterDefineBlockCommands(t);
  RegisterAssignmentCommands(t);
  RegisterControlFlowCommands(t);
  RegisterPictureCommands(t);
}
