#pragma once
// The ButtonTable: adding entries (picture, sprite and choice buttons) and the hit tests of the
// button waits over the table and the page's text buttons.
#include <cstdint>

#include "input/button_state.h"

struct EngineState;

// Appends an entry (x2, y2 filled in); the 512th ends the run.
void AddButton(EngineState& s, ButtonEntry entry);
// The entry for a first-family sprite at its position and visible cell size; false (nothing
// made) when the sprite number is out of range or the sprite is not loaded.
bool SpriteButtonEntry(const EngineState& s, int32_t sprite, int32_t number, ButtonKind kind, ButtonEntry& out);

// The hovered table entry: the last one (in table order) above the mask number whose rectangle
// holds the point, edges included; with the transparent hit test a sprite button does not count
// where its pixel is transparent. -1 when none.
int32_t HitTableButton(const EngineState& s, int32_t px, int32_t py);
// The hovered text button of the page (numbers above the mask number), -1 when none: inside a
// one-line button, or on either part of a button that wraps onto the next line.
int32_t HitTextButton(const EngineState& s, int32_t px, int32_t py);

// The sprite of a sprite or extended button, null when it is no longer loaded.
struct Sprite* ButtonSprite(EngineState& s, const ButtonEntry& entry);
