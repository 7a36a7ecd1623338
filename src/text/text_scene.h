#pragma once
// The text window's rectangles and effects in the scene's terms.
#include <cstdint>

#include "gfx/effect.h"
#include "gfx/pixel_rect.h"

struct EngineState;

// The window rectangle as set (inclusive corners; it may reach past the screen).
PixelRect WindowRect(const EngineState& s);
// n pixels more to the right and down.
inline PixelRect GrownRect(const PixelRect& r, int32_t n) { return PixelRect{r.x1, r.y1, r.x2 + n, r.y2 + n}; }
// The WindowEffect as an effect argument: the duration only when the effect is not 1, the mask
// only for the mask wipes 15 and 18.
EffectArgument WindowEffectArgument(const EngineState& s);
inline EffectArgument InstantEffect() { return EffectArgument{1, 0, {}}; }
