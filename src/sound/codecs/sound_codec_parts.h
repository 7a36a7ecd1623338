#pragma once
// Inside the sound codec module: the pieces its table (sound/sound_codecs.h) is made of.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/pcm_sound.h"

struct WavFormat;
struct MidiSynth;

bool DecodeWavWithCodec(const WavFormat& f, const uint8_t* data, size_t length, std::vector<int16_t>& out);
bool DecodeMp3Bytes(const std::string& bytes, std::vector<int16_t>& out);
MidiSynth* NewMidiSynth(std::string* error);
void DeleteMidiSynth(MidiSynth* synth);
std::shared_ptr<SampleGenerator> NewMidiGenerator(MidiSynth& synth, const std::string& midi_bytes, bool loop);
