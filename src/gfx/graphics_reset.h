#pragma once
struct EngineState;

// The graphics state given its defaults at each reset cycle, before the script is loaded: the
// picture-loading settings of the define block (the PNG reader, once found, is kept), the
// sprites and the effect table. The scene itself (ResetSceneForCycle, gfx/scene_state.h) follows
// once the script has chosen the screen size.
void ResetGraphicsForCycle(EngineState& s);
// The per-game graphics state at every start of the game: the sprites freed, then the scene
// cleared and the screen black.
void ResetGraphicsForExecution(EngineState& s);
