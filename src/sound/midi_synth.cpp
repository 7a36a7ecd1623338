/*
 * Forwards the making, playing and freeing of MIDI synthesizers to the sound codec table, so a
 * synthesizer is destroyed through the same table that created it. Without a table, creation
 * yields null.
 */
#include "sound/midi_synth.h"

#include "sound/sound_codecs.h"

void MidiSynthDeleter::operator()(MidiSynth* synth) const {
  if (const SoundCodecTable* codecs = SoundCodecs()) codecs->destroy_midi_synth(synth);
}

MidiSynthHandle CreateMidiSynth(std::string* error) {
  const SoundCodecTable* codecs = SoundCodecs(error);
  if (!codecs) return nullptr;
  return MidiSynthHandle(codecs->create_midi_synth(error));
}

std::shared_ptr<SampleGenerator> CreateMidiGenerator(MidiSynth& synth, const std::string& midi_bytes, bool loop) {
  const SoundCodecTable* codecs = SoundCodecs();
  return codecs ? codecs->create_midi_generator(synth, midi_bytes, loop) : nullptr;
}
