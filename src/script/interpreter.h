#pragma once
#include <string>

struct EngineState;

// Runs the define block (define_mode 1) or the game (0) statement by statement.
void InterpreterLoop(EngineState& s, int define_mode);
// Runs one command word (lower-cased). The cursor is right after the word and its blanks.
void CommandDispatcher(EngineState& s, const std::string& word, int define_mode);
