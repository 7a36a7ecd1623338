/*
 * Keeps the first termination signal in a flag that the program polls, so that the handler itself
 * does almost nothing.
 */
#include "platform/termination_signals.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_pending = 0;

extern "C" void OnTerminationSignal(int signal_number) {
  // _exit may be called from a signal handler, unlike exit; SIGTERM (15) gives status 143.
  if (g_pending != 0) _exit(128 + signal_number);
  g_pending = signal_number;
}

}  // namespace

void InstallTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // System calls that can be restarted resume after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

int32_t PendingTerminationSignal() { return g_pending; }

void SetPendingTerminationSignalForTest(int32_t signal_number) { g_pending = signal_number; }
