#pragma once
// The sound subsystem's record: the levels, the players' names and flags, the sound channel bank,
// the mixer and what drives it (the audio device, or the virtual clock of a headless run).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "sound/midi_synth.h"
#include "sound/mixer.h"
#include "sound/sound_plugin.h"

// The 200 numbered channels. Each holds one whole decoded sound (the mixer voice of the same
// number); `playing` is set from a play until the channel is found finished or unloaded.
struct SoundChannelBank {
  int32_t initialised = 0;
  int32_t attenuation[kSoundChannelCount] = {};
  int32_t loaded[kSoundChannelCount] = {};
  int32_t loop[kSoundChannelCount] = {};
  int32_t playing[kSoundChannelCount] = {};
};

// A player's copy of a file it plays (an archived file extracted, or a converted one), deleted
// when the player next stops.
struct PlayerTempFile {
  std::string host_path;
};

struct SoundState {
  // Attenuations: 100 - volume (0 full, 100 silent).
  int32_t voice_attenuation = 0;
  int32_t effect_attenuation = 0;
  int32_t music_attenuation = 0;
  int32_t base_music_attenuation = 0;

  std::string music_name;          // the last music start's name; empty when the music stops
  int32_t music_loop = 0;
  int32_t music_recorded = 0;      // the save file keeps the music
  std::string loop_point_text;
  int32_t loop_point_flag = 0;
  int32_t voice_music = 0;         // the music player plays an mv voice
  int32_t music_playing = 0;       // the music player has a sound started
  std::string midi_name;
  int32_t midi_loop = 0;
  std::string wave_name;
  int32_t wave_loop = 0;
  int32_t wave_is_voice = 0;
  std::string intro_name, loop_name;
  int32_t loop_music_state = 0;    // 0 none, 1 intro playing, 2 loop part playing
  int32_t music_fadein_ms = 0;
  int32_t music_fadeout_ms = 0;
  int32_t bgm_down_mode = 0;
  int32_t play_during_skip = 0;    // mode_wave_demo
  int32_t quiet_channels = 0;      // nodv
  int32_t bgm_volume_removed = 0;  // delbgmvol
  int32_t fading = 0;              // a stepped music fade runs (ducking and the music loop wait)
  uint32_t last_ducking_ms = 0;

  PlayerTempFile midi_temp, wave_temp, music_temp, intro_temp, loop_temp;

  SoundChannelBank bank;
  // The synthesizers before the mixer: the mixer's MIDI voices use them until they go.
  MidiSynthHandle midi_synth;      // the MIDI player's, made on its first start
  MidiSynthHandle music_synth;     // the music player's, made on its first MIDI file
  Mixer mixer;
  SoundPlugin plugin;

  // Guards the mixer, the bank and every field the service work shares with the main thread.
  std::recursive_mutex lock;

  // Output: the device of a window run, or the headless rendering on the virtual clock.
  std::unique_ptr<AudioDevice> device;
  bool device_failure_reported = false;
  int64_t rendered_frames = 0;     // headless: frames mixed so far
  int64_t next_service_ms = 0;     // headless: virtual time of the next service pass
  bool catching_up = false;        // headless: a catch-up runs (the service passes it runs call back)
  std::vector<int16_t> recording;  // --audio-out: everything mixed, from time 0
  bool recording_on = false;

  // The service thread of a window run.
  std::thread service_thread;
  bool service_started = false;
  bool service_stop = false;       // under lock
  bool closing = false;            // under lock: the program is ending (no more ducking)

  int32_t temp_counter = 0;        // unique names of converted files
};

struct EngineState;
// Each reset cycle: every sound stops at once; levels, fade times and the define block's
// switches go back to their defaults.
void ResetSoundForCycle(EngineState& s);
// Each start of the game: the music stops at once; the first start begins the service work.
void StartSoundForExecution(EngineState& s);
// The end of the program (and a fatal error): every sound stops at once, the device is released.
void StopSoundAtEnd(EngineState& s);
