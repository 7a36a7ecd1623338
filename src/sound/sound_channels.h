#pragma once
// The sound channel bank (channels 0-199 of the mixer) and the starts of the players that
// use it: sound-channel starts (dwave and its family, dv voices, system sounds) and the loop-music
// pair of loopbgm on channels 198 and 199. Every operation takes the sound lock itself.
#include <cstdint>
#include <string>

#include "sound/pcm_sound.h"

struct EngineState;

constexpr int32_t kVoiceChannel = 0;
constexpr int32_t kSystemSoundChannel = 10;
constexpr int32_t kLastEffectChannel = 197;
constexpr int32_t kIntroChannel = 198;
constexpr int32_t kLoopChannel = 199;

// Channel numbers outside 0-199 end the run.
void CheckSoundChannel(EngineState& s, int32_t channel);

// The bank's operations.
bool LoadChannel(EngineState& s, int32_t channel, SharedPcm sound);
// Starts a loaded channel (a channel with nothing loaded does not play). Channel 0 gets the voice
// attenuation and channels 1-197 the sound-effect attenuation; 198 and 199 keep theirs.
void PlayChannel(EngineState& s, int32_t channel, bool loop, int64_t loop_start_frame = 0);
// True while a one-shot sound still sounds; a finished channel is unloaded here. A looping
// channel never counts as playing.
bool ChannelIsPlaying(EngineState& s, int32_t channel);
void UnloadChannel(EngineState& s, int32_t channel);
bool IsPluginChannel(const EngineState& s, int32_t channel);
// dwavestop: a plug-in channel is closed, a built-in one unloaded.
void StopChannel(EngineState& s, int32_t channel);
// Whether the channel's sound still plays, asking the plug-in for a plug-in channel.
bool ChannelSounding(EngineState& s, int32_t channel);
// The level of a channel, given as an attenuation: the plug-in's Volume for a plug-in channel
// (every channel with the all-music plug-in), else the built-in channel's attenuation.
void SetChannelLevel(EngineState& s, int32_t channel, int32_t attenuation);
void SetChannelAttenuation(EngineState& s, int32_t channel, int32_t attenuation);

// Whether a sound about to start on the wave player or a channel is refused: sound effects are
// switched off, or skipping without mode_wave_demo.
bool SoundStartRefused(EngineState& s);
// dwave, dwaveloop, dv voices and system sounds: stop the channel, then (unless refused or the
// name is empty) load the file and play it. A name "(t)file" loops from t seconds. With play
// false (dwaveload) the file is only loaded.
void StartChannelSound(EngineState& s, int32_t channel, const std::string& name_sjis, bool loop, bool play = true);
// dwaveplay, dwaveplayloop.
void PlayLoadedChannel(EngineState& s, int32_t channel, bool loop);
// The system sounds (click, choices, menus) play once on channel 10.
void PlaySystemSound(EngineState& s, const std::string& name_sjis);

// loopbgm: the intro on channel 198 once, then (started by the service work) the loop on 199.
void StartLoopMusic(EngineState& s, const std::string& intro_sjis, const std::string& loop_sjis);
// loopbgmstop: the pair fades out with the music fade-out time, then both channels are freed.
void StopLoopMusic(EngineState& s);
