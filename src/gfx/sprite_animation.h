#pragma once
// The sprites' and standing pictures' part of the animation tick that every wait runs.
struct EngineState;

// Moves on the cell of every visible first-family sprite and every standing picture whose delay
// has passed (gfx/cell_animation.h), dirtying what changed; when anything did, recomposes the
// DirtyRect and shows it at once.
void AnimateSprites(EngineState& s);
