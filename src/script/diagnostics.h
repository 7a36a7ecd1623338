#pragma once
#include <cstdint>

// Settings of the diagnostic commands.
struct DiagnosticSettings {
  int32_t debug_log = 0;   // debuglog: copy the debug window's lines to "debuglog.txt"; 0 at every reset cycle
  int32_t error_save = 0;  // errorsave: FatalError saves to slot 999 first; never cleared while the process lives
};
