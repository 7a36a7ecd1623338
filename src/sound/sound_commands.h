#pragma once
// Voice words: a command word that names no command and starts with v, dv or mv.
#include <string>

struct EngineState;

// v + name: "voice\name.wav" on the wave player as a voice; dv + name: the same file on sound
// channel 0; mv + name: "voice\name.mp3" as music, once, at the voice level.
void PlayVoiceWord(EngineState& s, const std::string& word);
