/*
 * Ties the script commands to the functions that carry them out. RegisterAllCommandFamilies hands
 * one table to each family in turn, and BuiltinCommands passes that function to BuildCommandTable
 * and keeps the result for the rest of the run.
 */
#include "app/command_registry.h"

#include "script/command_table.h"

// A family left out of this list still compiles, but nothing here binds its handlers.
void RegisterAllCommandFamilies(CommandTable& t) {
  RegisterVariableCommands(t);
  RegisterDefineBlockCommands(t);
  RegisterAssignmentCommands(t);
  RegisterRunControlCommands(t);
  RegisterPictureCommands(t);
  RegisterSceneCommands(t);
  RegisterQuakeCommands(t);
  RegisterDrawCommands(t);
  RegisterEffectCommands(t);
  RegisterSpriteCommands(t);
  RegisterTextSpriteCommands(t);
  RegisterPictureToolCommands(t);
  RegisterJumpCommands(t);
  RegisterSubroutineCommands(t);
  RegisterLoopCommands(t);
  RegisterConditionCommands(t);
  RegisterArithmeticCommands(t);
  RegisterRandomCommands(t);
  RegisterTrigCommands(t);
  RegisterStringCommands(t);
  RegisterQueryCommands(t);
  RegisterArchiveCommands(t);
  RegisterFileCommands(t);
  RegisterCsvCommands(t);
  RegisterDateTimeCommands(t);
  RegisterIniRegistryCommands(t);
  RegisterDialogCommands(t);
  RegisterProgramCommands(t);
  RegisterTextWindowCommands(t);
  RegisterTextStyleCommands(t);
  RegisterDisplayTextCommands(t);
  RegisterWindowCommands(t);
  RegisterWaitCommands(t);
  RegisterTrapCommands(t);
  RegisterMouseCommands(t);
  RegisterKeyboardCommands(t);
  RegisterInputDialogCommands(t);
  RegisterBarCommands(t);
  RegisterButtonCommands(t);
  RegisterSpriteButtonCommands(t);
  RegisterSelectCommands(t);
  RegisterHistoryCommands(t);
  RegisterSoundCommands(t);
}

const CommandTable& BuiltinCommands() {
  // The static is initialised by the first call, once even if threads race for it; later calls
  // return the same table, const so that callers cannot add to it.
  static const CommandTable table = BuildCommandTable(RegisterAllCommandFamilies);
  return table;
}
