#pragma once
#include <cstdint>

// Flags that steer the run loop and the interpreter.
struct RunFlags {
  int32_t full_reset_request = 0;   // FullResetRequest (definereset)
  int32_t restart_request = 0;      // RestartRequest (reset from the window menu)
  int32_t title_return_request = 0; // TitleReturnRequest (reset from the system menu)
  int32_t define_end_flag = 0;      // DefineEndFlag (game)
  int32_t closing_request = 0;      // ClosingRequest (the user confirmed closing)
  int32_t define_mode = 0;          // 1 while the define block runs
  int32_t lua_system_script_ran = 0;
  int32_t quitting = 0;             // the main window is being destroyed
  int64_t statements_run = 0;       // counted for the headless statement limit
};
