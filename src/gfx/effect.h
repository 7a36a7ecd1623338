#pragma once
// Transitions: the hand-over from the composed frame to the screen. A display update composes
// the dirty area into the CompositionBuffer and calls PerformEffect, which brings the area into
// the ScreenBuffer and the window image, at once or through an animated effect.
#include <array>
#include <cstdint>
#include <string>

#include "gfx/pixel_rect.h"

struct EngineState;

constexpr int32_t kEffectTableSize = 256;
constexpr int32_t kUndefinedEffectKind = -1;

// One transition: its kind (0 nothing, 1 instant, 2 ... 18, 90, 99 animated), its duration in
// ms and its image specifier (mask wipes) or DLL path (effect DLLs).
struct EffectArgument {
  int32_t kind = 1;
  int32_t duration = 0;
  std::string image;
};

struct EffectState {
  // Numbered effects for the short form of the effect argument; entry 0 is "nothing", entry 1
  // "instant", every other entry undefined until the script defines it.
  std::array<EffectArgument, kEffectTableSize> table;
};

// The effect table back to entries 0 and 1 only.
void ResetEffectsForCycle(EngineState& s);

// Reads "n" (the effect table's entry n) or "n, duration [, image]" (kind n itself). A number
// outside the table counts as an undefined entry.
EffectArgument ReadEffectArgument(EngineState& s);

// Runs the transition over the rectangle (inclusive, cut to the screen; null: the whole screen).
// Kind 0 does nothing (the DirtyRect is kept); an undefined kind ends the run. Otherwise the
// DirtyRect is emptied and the effect ends with the rectangle copied from the CompositionBuffer
// into the ScreenBuffer and the window image, and shown.
void PerformEffect(EngineState& s, const EffectArgument& effect, const PixelRect* rect);
