#pragma once
// The run-time random generator shared by rnd, rnd2 and the transition effects.
#include <cstdint>

struct EngineState;

// One draw: state = state * 214013 + 2531011 (mod 2^32); the result is (state >> 16) & 32767.
int32_t DrawRandom(EngineState& s);
