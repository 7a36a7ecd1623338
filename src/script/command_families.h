#pragma once
// One registration function per command family; each binds the handlers of its own file.
struct CommandTable;

void RegisterAllCommandFamilies(CommandTable& t);

void RegisterVariableCommands(CommandTable& t);     // script/variable_commands.cpp
void RegisterDefineBlockCommands(CommandTable& t);  // script/define_block_commands.cpp
void RegisterAssignmentCommands(CommandTable& t);   // script/assignment_commands.cpp
void RegisterControlFlowCommands(CommandTable& t);  // script/control_flow_commands.cpp
void RegisterPictureCommands(CommandTable& t);      // gfx/picture_commands.cpp
