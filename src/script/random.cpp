/*
 * Steps the shared generator; from state 0 the first draw is 38.
 */
#include "script/random.h"

#include "app/engine_state.h"

int32_t DrawRandom(EngineState& s) {
  uint32_t& state = s.random.state;
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 32767u);
}
