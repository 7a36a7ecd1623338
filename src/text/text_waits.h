#pragma once
// The waits: the click and page waits that end a piece of display text, the delay after each
// character, the timed waits of wait, delay, "!w" and "!d", and the rules other waits share
// (skip key, auto mode, giving up). Every wait polls: one window message per step, then a sleep
// when there was none, then the flags and keys, then the animation tick (text/animation_tick.h).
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

// The timed wait of wait and "!w" (not skippable: only Enter pressed and released ends it early)
// and of delay and "!d" (skippable: a left click, the skip key or skip mode end it too).
void RunTimedWait(EngineState& s, int32_t ms, bool skippable);

// The wait of the click command: no cursor, right clicks ignored; ends on a click or when the
// wait is given up. (clickpos is this wait followed by reading the last click position.)
void RunClickCommandWait(EngineState& s);

// The skip key: Ctrl (with ctrlalt, Ctrl and Alt) down while the window is in front.
bool IsSkipKeyDown(EngineState& s);
// Skip mode is on or the skip key is held.
bool SkipActive(EngineState& s);
// Auto mode's end of a wait begun at start_ms: the voice has ended and the automode time has
// passed (a negative automode time counts per character of the text just shown).
bool AutoModeWaitOver(EngineState& s, uint32_t start_ms);
// Every wait gives up at once when this is true: a reset was asked for from the menu bar or the
// system menu, or the window is closing.
bool WaitGivenUp(const EngineState& s);
