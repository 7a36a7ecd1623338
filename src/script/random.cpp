#include "script/random.h"

#include "app/engine_state.h"

int32_t DrawRandom(EngineState& s) {
  s.random_state = s.random_state * 214013u + 2531011u;
  return static_cast<int32_t>((s.random_state >> 16) & 32767u);
}
