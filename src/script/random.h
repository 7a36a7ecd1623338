#pragma once
// The run-time random generator shared by rnd, rnd2 and the transition effects.
#include <cstdint>

struct EngineState;

// Seeded from the clock at start-up and at every reset cycle.
struct RandomGenerator {
  uint32_t state = 0;
};

// One draw: state = state * 214013 + 2531011 (mod 2^32); the result is (state >> 16) & 32767.
int32_t DrawRandom(EngineState& s);
