#pragma once
struct EngineState;

// A line of display text at ScriptCursor (the interpreter found no command there).
void RunDisplayText(EngineState& s, int define_mode);
// A tag line in tag mode ("[" ...), and an English text line (">" in English mode).
void RunTagLine(EngineState& s);
void RunEnglishLine(EngineState& s);
