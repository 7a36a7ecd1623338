#pragma once
// The yes/no box of the engine's confirmations: a question and the two choices "はい　" and
// "いいえ" drawn with the menu grid in the middle of the screen.
#include <string>

struct EngineState;

// 1 yes, 0 no, -1 cancelled (right click, Escape, or the wait given up).
int32_t RunYesNoBox(EngineState& s, const std::string& question_sjis);
