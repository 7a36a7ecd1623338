#pragma once
// The built-in command registry: every command family's registration, called in one place.
// Each family binds the handlers of its own file with BindCommand; a new family adds its
// declaration here and its call in RegisterAllCommandFamilies (app/command_registry.cpp).
struct CommandTable;

// The table of every listed command, built on first use from every family.
const CommandTable& BuiltinCommands();
void RegisterAllCommandFamilies(CommandTable& t);

void RegisterVariableCommands(CommandTable& t);     // script/variable_commands.cpp
void RegisterDefineBlockCommands(CommandTable& t);  // script/define_block_commands.cpp
void RegisterAssignmentCommands(CommandTable& t);   // script/assignment_commands.cpp
void RegisterRunControlCommands(CommandTable& t);   // script/run_control_commands.cpp
void RegisterPictureCommands(CommandTable& t);      // gfx/picture_commands.cpp
void RegisterSceneCommands(CommandTable& t);        // gfx/scene_commands.cpp
void RegisterQuakeCommands(CommandTable& t);        // gfx/quake_commands.cpp
void RegisterDrawCommands(CommandTable& t);         // gfx/draw_commands.cpp
void RegisterEffectCommands(CommandTable& t);       // gfx/effect_commands.cpp
void RegisterSpriteCommands(CommandTable& t);       // gfx/sprite_commands.cpp
void RegisterTextSpriteCommands(CommandTable& t);   // gfx/text_sprite_commands.cpp
void RegisterPictureToolCommands(CommandTable& t);  // gfx/picture_tool_commands.cpp
void RegisterJumpCommands(CommandTable& t);         // script/jump_commands.cpp
void RegisterSubroutineCommands(CommandTable& t);   // script/subroutine_commands.cpp
void RegisterLoopCommands(CommandTable& t);         // script/loop_commands.cpp
void RegisterConditionCommands(CommandTable& t);    // script/condition_commands.cpp
void RegisterArithmeticCommands(CommandTable& t);   // script/arithmetic_commands.cpp
void RegisterRandomCommands(CommandTable& t);       // script/random_commands.cpp
void RegisterTrigCommands(CommandTable& t);         // script/trig_commands.cpp
void RegisterStringCommands(CommandTable& t);       // script/string_commands.cpp
void RegisterQueryCommands(CommandTable& t);        // script/query_commands.cpp
void RegisterArchiveCommands(CommandTable& t);      // archive/archive_commands.cpp
void RegisterFileCommands(CommandTable& t);         // script/file_commands.cpp
void RegisterCsvCommands(CommandTable& t);          // script/csv_commands.cpp
void RegisterDateTimeCommands(CommandTable& t);     // script/date_time_commands.cpp
void RegisterIniRegistryCommands(CommandTable& t);  // script/ini_registry_commands.cpp
void RegisterDialogCommands(CommandTable& t);       // script/dialog_commands.cpp
void RegisterProgramCommands(CommandTable& t);      // script/program_commands.cpp
void RegisterTextWindowCommands(CommandTable& t);   // text/text_window_commands.cpp
void RegisterTextStyleCommands(CommandTable& t);    // text/text_style_commands.cpp
void RegisterDisplayTextCommands(CommandTable& t);  // text/display_text_commands.cpp
void RegisterWindowCommands(CommandTable& t);       // app/window_commands.cpp
void RegisterWaitCommands(CommandTable& t);         // text/wait_commands.cpp
void RegisterTrapCommands(CommandTable& t);         // input/trap_commands.cpp
void RegisterMouseCommands(CommandTable& t);        // input/mouse_commands.cpp
void RegisterKeyboardCommands(CommandTable& t);     // input/keyboard_commands.cpp
void RegisterInputDialogCommands(CommandTable& t);  // input/input_dialog_commands.cpp
void RegisterBarCommands(CommandTable& t);          // input/bar_commands.cpp
void RegisterButtonCommands(CommandTable& t);       // input/button_commands.cpp
void RegisterSpriteButtonCommands(CommandTable& t); // input/button_set_commands.cpp
void RegisterSelectCommands(CommandTable& t);       // input/select_commands.cpp
void RegisterHistoryCommands(CommandTable& t);      // text/history_commands.cpp
void RegisterSoundCommands(CommandTable& t);        // sound/sound_commands.cpp
