#pragma once
// MIDI music: FluidSynth with the General MIDI sound font ($MORVANE_SOUNDFONT when set), in the
// sound codec module, rendered by the mixer as a voice. The file player is timed by the samples
// rendered, never by a clock, and no FluidSynth audio driver is opened: the synthesizer is only
// asked for samples.
#include <memory>
#include <string>

#include "sound/pcm_sound.h"

// The synthesizer and its sound font, made on first use and kept for the run.
struct MidiSynth;
struct MidiSynthDeleter {
  void operator()(MidiSynth* synth) const;
};
using MidiSynthHandle = std::unique_ptr<MidiSynth, MidiSynthDeleter>;

// Null (with the reason in *error) when the synthesizer or the sound font cannot be had.
MidiSynthHandle CreateMidiSynth(std::string* error);
// A player for one standard MIDI file (the bytes are copied); null when the file is not one.
// The synthesizer must outlive the generator.
std::shared_ptr<SampleGenerator> CreateMidiGenerator(MidiSynth& synth, const std::string& midi_bytes, bool loop);
