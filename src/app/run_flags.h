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
  int32_t quitting = 0;             // the window is closing: set by a confirmed close and at the end
  int32_t in_system_call = 0;       // systemcall is running a system action
  int32_t program_ended = 0;        // the end-of-program steps have run
  int64_t statements_run = 0;       // counted for the headless statement limit
};
