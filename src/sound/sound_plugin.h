#pragma once
// Sound plug-ins: a module of the game that plays sounds in place of the built-in players
// (src/sound/sound_plugin_interface.h, docs/plugins.md). The all-music kind takes over music and
// every sound channel; the per-channel kind takes the sounds its Open accepts.
#include <cstdint>
#include <string>

#include "sound/sound_plugin_interface.h"

struct EngineState;

enum class SoundPluginKind : int32_t { None = 0, PerChannel = 1, AllMusic = 2 };

struct SoundPlugin {
  SoundPluginKind kind = SoundPluginKind::None;
  MorvSoundInitialize initialize = nullptr;
  MorvSoundFinalize finalize = nullptr;
  MorvSoundOpen open = nullptr;
  MorvSoundClose close = nullptr;
  MorvSoundPlay play = nullptr;
  MorvSoundPlay2 play2 = nullptr;
  MorvSoundIsPlaying is_playing = nullptr;
  MorvSoundVolume volume = nullptr;
  MorvSoundFade fade = nullptr;         // all-music kind only
  uint8_t channel[200] = {};            // the channel is played by the plug-in
  int32_t music_channel = 199;          // the all-music kind's music channel (199 or 198)
  int32_t music_via_plugin = 0;         // the music plays through the plug-in
  int32_t music_lowered = 0;            // a voice on channel 0 has lowered the music
};

// At start-up, after the sound device: the first of "dll\mvogg2.dll", "mvogg2.dll" (all-music)
// and "mvogg.dll" (per-channel) that has every entry is initialised and kept.
void ProbeSoundPlugin(EngineState& s);
// At the end of the run.
void FinalizeSoundPlugin(EngineState& s);
bool HasSoundPlugin(const EngineState& s);
bool HasAllMusicPlugin(const EngineState& s);
// Hundredths of a decibel for an attenuation: -25 a, 100 silent (-10000).
int32_t PluginLevel(int32_t attenuation);
// Offers the named file to the plug-in on the channel: a loose file by its path, an archived one
// by its archive's path, position and size. True when the plug-in took it.
bool OfferSoundToPlugin(EngineState& s, int32_t channel, const std::string& name_sjis);
