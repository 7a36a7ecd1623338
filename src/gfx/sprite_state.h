#pragma once
// The two sprite families: 1000 first-family sprites drawn unscaled at their top-left corner and
// 256 second-family sprites drawn scaled and turned about their centre. The composer reads these
// records; the sprite commands fill them.
#include <array>
#include <cstdint>
#include <string>

#include "gfx/surface.h"

constexpr int32_t kSpriteCount = 1000;
constexpr int32_t kSprite2Count = 256;

struct Sprite {
  std::string specifier;  // as written in the command; empty: slot free; "*n": layer plug-in n
  int32_t visible = 0;    // non-zero: drawn
  int32_t x = 0;          // top-left corner on screen
  int32_t y = 0;
  Surface picture;        // its alpha, cell and animation fields are the sprite's
};

struct Sprite2 {
  int32_t x = 0;  // centre on screen
  int32_t y = 0;
  int32_t scale_x = 100;  // percent
  int32_t scale_y = 100;
  int32_t angle = 0;      // degrees
  std::string specifier;  // empty: slot free
  int32_t visible = 0;
  int32_t blend = 0;      // 0 normal, 1 add, 2 subtract
  Surface picture;
};

struct SpriteState {
  std::array<Sprite, kSpriteCount> first;
  std::array<Sprite2, kSprite2Count> second;
};

struct EngineState;

// Every slot of both families freed (the same at a reset cycle and at a new start).
void ResetSpritesForCycle(EngineState& s);
void ResetSpritesForExecution(EngineState& s);

// True when the first-family sprite is a layer plug-in slot ("*" followed by a digit).
bool IsLayerPluginSprite(const Sprite& sprite);
