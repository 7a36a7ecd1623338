#pragma once
// The waits display text hands over: the click and page waits, the delay after each character
// and the timed waits of "!w" and "!d". The click and page waits (cursor, sounds, skip and auto
// modes, the right-click menu) belong to the waits; until they are built these end at once.
#include <cstdint>

struct EngineState;

enum class TextWaitResult { Continue, EndText };

// A click wait (kind 1) or a page wait (kind 2). (x, y) is the place after the last drawn
// character, where a relative wait cursor goes. EndText when the text must end there: the wait
// started the right-click subroutine, the engine is restarting, or a game was loaded.
TextWaitResult RunClickWait(EngineState& s, int32_t kind, int32_t x, int32_t y);

// Waits until start_ms + delay_ms, pumping messages. True when the player asked for the rest
// of the text at once (a click, which is used up, Ctrl held, Enter).
bool RunCharacterDelay(EngineState& s, uint32_t start_ms, int32_t delay_ms);

// The timed wait of "!w" (not skippable: only Enter pressed and released ends it early) and
// "!d" (skippable: a click, the skip key or skip mode end it too).
void RunTimedWait(EngineState& s, int32_t ms, bool skippable);

// Skip mode is on or the skip key (Ctrl, with ctrlalt also Alt) is held.
bool SkipActive(EngineState& s);
