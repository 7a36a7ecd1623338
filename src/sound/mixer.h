#pragma once
// The mixer: every player of the engine is one voice of it (the 200 sound channels, the music
// stream, the wave player, the MIDI synthesizer). Mixing is integer: each voice's samples are
// scaled by a gain from a fixed table and summed in 32 bits, and the sum is saturated to 16 bits
// once, so the order of the voices never changes a sample.
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/pcm_sound.h"

constexpr int32_t kSoundChannelCount = 200;
constexpr int32_t kMusicVoice = 200;
constexpr int32_t kWaveVoice = 201;
constexpr int32_t kMidiVoice = 202;
constexpr int32_t kMixerVoiceCount = 203;

constexpr int32_t kGainShift = 15;
// Gain (unity = 1 << kGainShift) for an attenuation 0-100: -0.25 dB a step, 100 silent.
int32_t GainForAttenuation(int32_t attenuation);

struct MixVoice {
  SharedPcm pcm;                                // a decoded sound, or
  std::shared_ptr<SampleGenerator> generator;   // a rendered one
  int64_t position = 0;                         // next frame of pcm
  int64_t end = 0;                              // one-shot: the frame where the sound ends
  int64_t loop_start = 0;                       // looping: where each repeat resumes
  bool loop = false;
  bool playing = false;                         // sounding now
  bool ended = false;                           // a one-shot play reached its end
  int32_t attenuation = 0;
};

struct Mixer {
  MixVoice voices[kMixerVoiceCount];
  std::vector<int32_t> accumulator;
};

// Sets the voice's sound (stopped, at its start). A null sound empties the voice.
void SetVoiceSound(Mixer& m, int32_t voice, SharedPcm pcm);
void SetVoiceGenerator(Mixer& m, int32_t voice, std::shared_ptr<SampleGenerator> generator);
// Starts the voice's sound from its start; loop_start_frame is clamped into the sound.
void StartVoice(Mixer& m, int32_t voice, bool loop, int64_t loop_start_frame = 0);
void StopVoice(Mixer& m, int32_t voice);    // stops and keeps the sound
void ClearVoice(Mixer& m, int32_t voice);   // stops and forgets the sound
bool VoiceHasSound(const Mixer& m, int32_t voice);

// Mixes the next `frames` frames of every playing voice into out (interleaved stereo) and moves
// the voices on; a voice that reaches its end stops with `ended` set.
void MixFrames(Mixer& m, int16_t* out, int32_t frames);
