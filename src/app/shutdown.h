#pragma once
// The steps that end a run: the report of a fatal error, and the end-of-program sequence that
// the window's destruction runs (files written, sounds stopped, modules told).
#include <string>

struct EngineState;

// Shows the fatal-error box (position and excerpt added) and runs the end-of-program sequence.
void RunFatalErrorShutdown(EngineState& s, const std::string& caption_sjis, const std::string& message_sjis);
// The destroy handling of the main window.
void RunEndOfProgram(EngineState& s);
