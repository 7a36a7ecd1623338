#pragma once
struct EngineState;

// The graphics state given its defaults at each reset cycle: the picture-loading settings of
// the define block (the PNG reader, once found, is kept).
void ResetGraphicsForCycle(EngineState& s);
