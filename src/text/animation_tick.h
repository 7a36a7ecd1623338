#pragma once
// The animation tick: one step of all time-driven animation. Every wait loop runs it between
// messages, so animated pictures move on while the engine waits for the player.
struct EngineState;

// The Lua animation callback when its interval has passed, the cell animation of the sprites
// and the standing pictures (with the layer plug-ins' timers); what changed is recomposed and
// shown.
void RunAnimationTick(EngineState& s);
