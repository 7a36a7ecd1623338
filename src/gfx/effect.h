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
  int32_t speed = 0;        // seteffectspeed: 0 normal, 1 every duration halved, 2 every effect instant
  bool skip_cut = false;    // effectcut: effects are instant while skipping or holding Ctrl (else 8 times faster)
  int32_t pause_ms = 30;    // effectblank: sleep after every effect that was not instant
};
// The click cut (effectskip) is `s.waits.effect_skip`.

// The effect table back to entries 0 and 1 only, and the settings to their defaults.
void ResetEffectsForCycle(EngineState& s);

// True while the player is skipping (skip mode) or holding Ctrl (with Alt too when the skip key
// needs it) in the engine's window: effects then run 8 times faster, or at once with effectcut.
bool EffectSkipHeld(EngineState& s);

// Reads "n" (the effect table's entry n) or "n, duration [, image]" (kind n itself). A number
// outside the table counts as an undefined entry.
EffectArgument ReadEffectArgument(EngineState& s);

// Runs the transition over the rectangle (inclusive, cut to the screen; null: the whole screen).
// Kind 0 does nothing (the DirtyRect is kept); an undefined kind ends the run. Otherwise the
// DirtyRect is emptied, the effect's frames are shown one by one on the window image (each
// pumping messages; a click with the click cut on ends it, a reset or quit request ends it
// and is left set), and the effect ends with the rectangle copied from the CompositionBuffer
// into the ScreenBuffer and the window image, and shown, then the pause. Kinds 16 and 90 end
// instead with the whole screen dirty and the new frame not shown.
void PerformEffect(EngineState& s, const EffectArgument& effect, const PixelRect* rect);

// The zoom-and-whiteout of flushout and yugami, over `duration` ms.
void PerformFlushout(EngineState& s, int32_t duration);
