#pragma once
// The window stays answerable while a script computes without waiting: every
// kStatementsPerServiceCheck statements the interpreter looks at the termination signal and, in a
// real window, at most every kServiceIntervalMs of wall time at the platform queue: a paint shows
// the window's image again and a close request asks its confirmation. Everything else (input,
// the timer) stays queued in order for the next wait, so a script cannot tell the difference.
// Headless runs check only for the signal: the virtual clock does not move without a wait.
#include <cstdint>

struct EngineState;

constexpr int32_t kStatementsPerServiceCheck = 1024;
constexpr uint32_t kServiceIntervalMs = 4;

struct ComputeService {
  int32_t countdown = kStatementsPerServiceCheck;
  uint32_t last_service_ms = 0;
};

// Called by the interpreter when the countdown has run out.
void ServiceWindowBetweenStatements(EngineState& s);

inline void CountTowardsService(EngineState& s, ComputeService& service) {
  if (--service.countdown <= 0) ServiceWindowBetweenStatements(s);
}
