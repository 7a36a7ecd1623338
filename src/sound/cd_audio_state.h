#pragma once
#include <cstdint>

// CD audio settings and state.
struct CdAudioState {
  int32_t fadeout_off = 0;  // "cdfadeoff" in config.txt: CD audio stops without fading
};
