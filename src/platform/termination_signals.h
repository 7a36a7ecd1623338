#pragma once
// SIGTERM, SIGINT and SIGHUP. The first one is only recorded: the engine notices it within a few
// milliseconds wherever it is (every message pump, sleep and modal loop, and every few hundred
// statements of the interpreter) and ends the normal way with exit status 128 + the signal. A
// second one ends the process at once with that status.
#include <cstdint>

void InstallTerminationHandlers();
// The signal received, or 0.
int32_t PendingTerminationSignal();
// For tests in one process: records a signal as the handler would, or clears it (0).
void SetPendingTerminationSignalForTest(int32_t signal_number);
