#pragma once
// A scene on a tiny screen, built directly (no script), for composer and effect tests.
#include <string>

#include "app/engine_state.h"
#include "gfx/gfx_test_support.h"
#include "gfx/scene_state.h"
#include "support/engine_harness.h"

// The harness text is what command handlers run on it read as their arguments.
struct TinyScene {
  ScriptHarness h;
  EngineState& s = h.s;
  TinyScene(int32_t width, int32_t height, const std::string& arguments = "") : h(arguments) {
    s.platform = CreateHeadlessBackend({});
    s.screen = {width, height};
    ResetSceneForCycle(s);
  }
  Surface& composed() { return s.scene.composition_buffer; }
};

// A picture of one colour in the given mode.
inline Surface SolidPicture(int32_t width, int32_t height, Bgr colour, TransMode mode = TransMode::COPY,
                            int32_t alpha = -1) {
  Surface p = MakeSurface(width, height);
  FillAll(p, colour);
  p.trans_mode = mode;
  p.alpha = alpha;
  return p;
}

inline void PutSprite(EngineState& s, int32_t n, Surface picture, int32_t x = 0, int32_t y = 0) {
  Sprite& sp = s.sprites.first[static_cast<size_t>(n)];
  sp.specifier = "sprite" + std::to_string(n);
  sp.visible = 1;
  sp.x = x;
  sp.y = y;
  sp.picture = std::move(picture);
}

inline void PutSprite2(EngineState& s, int32_t n, Surface picture, int32_t centre_x, int32_t centre_y) {
  Sprite2& sp = s.sprites.second[static_cast<size_t>(n)];
  sp.specifier = "sprite2-" + std::to_string(n);
  sp.visible = 1;
  sp.x = centre_x;
  sp.y = centre_y;
  sp.picture = std::move(picture);
}

inline void PutStanding(EngineState& s, int32_t slot, Surface picture, int32_t x = 0, int32_t y = 0) {
  StandingPicture& p = s.scene.standing[static_cast<size_t>(slot)];
  p.specifier = "standing" + std::to_string(slot);
  p.x = x;
  p.y = y;
  p.picture = std::move(picture);
}
