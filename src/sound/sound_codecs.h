#pragma once
// The sound codec module: the decoders and converters whose libraries are large to map (the
// codec library, the resampler, the MP3 decoder and the MIDI synthesizer, which bring window-
// system and audio-server libraries with them). It is loaded on first use from beside the
// executable (platform/engine_modules.h), so a run that plays no such sound maps none of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/pcm_sound.h"

struct WavFormat;
struct MidiSynth;

constexpr const char* kSoundCodecModuleFile = "morvane-sound-codecs.so";

struct SoundCodecTable {
  // Interleaved 16-bit frames of any rate and channel count to the mixer's format.
  bool (*convert_s16)(const int16_t* samples, int64_t frames, int32_t channels, int32_t rate, std::vector<int16_t>& out);
  // WAV data of a codec other than PCM and float, through the codec library.
  bool (*decode_wav_codec)(const WavFormat& format, const uint8_t* data, size_t length, std::vector<int16_t>& out);
  // A whole MP3 file through the MP3 decoder's generic (CPU-independent) decoder.
  bool (*decode_mp3)(const std::string& bytes, std::vector<int16_t>& out);
  // The MIDI synthesizer with its sound font; null with the reason in *error.
  MidiSynth* (*create_midi_synth)(std::string* error);
  void (*destroy_midi_synth)(MidiSynth* synth);
  // A player of one standard MIDI file rendered by the synthesizer; null when it is not one.
  std::shared_ptr<SampleGenerator> (*create_midi_generator)(MidiSynth& synth, const std::string& bytes, bool loop);
};

// The module's table, loaded on first use; null (with the reason in *error) when it is missing.
const SoundCodecTable* SoundCodecs(std::string* error = nullptr);

// The module's one exported entry.
using SoundCodecTableEntry = const SoundCodecTable* (*)();
constexpr const char* kSoundCodecTableEntry = "MorvaneSoundCodecTable";
