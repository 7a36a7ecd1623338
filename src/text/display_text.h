#pragma once
// Display text: a script line that is not a command, assembled into a text (variables expanded,
// line-end waits appended, the text routines called) and drawn character by character.
#include <cstdint>
#include <string>
#include <vector>

struct EngineState;

enum class DisplayEnd {
  Finished,  // the text was drawn (or ended early by its own marks)
  Left,      // control went elsewhere: a textgosub routine was called or the engine restarts
};

// Draws an assembled text. With `no_waits`, "!w", "!d" and "!s" are passed over, "@" and "\" do
// nothing and there is no character delay. `script_positions`, when given, holds for every byte
// of the text the script offset it was copied from (-1 inside an expanded value) and, last, the
// offset after the copied text: a clickstr wait under textgosub goes back there so that the rest
// of the text is read again from the script.
DisplayEnd DisplayText(EngineState& s, const std::string& text_sjis, bool no_waits,
                       const std::vector<int32_t>* script_positions = nullptr);

// A display line at ScriptCursor; consumes it up to its line feed.
void RunDisplayText(EngineState& s, int define_mode);
// A tag line in tag mode ("[" ...), and an English text line (">" in English mode).
void RunTagLine(EngineState& s);
void RunEnglishLine(EngineState& s);
// Repeats a click wait (last wait 0) or page wait (1) interrupted by the right-click routine.
void RepeatInterruptedWait(EngineState& s, int32_t last_wait);
