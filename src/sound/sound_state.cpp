/*
 * Brings sound to a known state at a reset, at a game start and at the end of the program. Each
 * path sets the fade-out time to 0 before it stops anything, because the time is shared state and
 * not an argument of the stop routines.
 */
#include "sound/sound_state.h"

#include "app/engine_state.h"
#include "sound/music_player.h"
#include "sound/sound_output.h"
#include "sound/sound_plugin.h"

namespace {

// Stops with every fade-out time 0, so that the stops are immediate.
void StopEverythingAtOnce(EngineState& s) {
  const int32_t fadeout = s.sound.music_fadeout_ms;
  s.sound.music_fadeout_ms = 0;
  StopAllSound(s, true);
  s.sound.music_fadeout_ms = fadeout;
}

}  // namespace

void ResetSoundForCycle(EngineState& s) {
  StopEverythingAtOnce(s);
  SoundState& st = s.sound;
  SoundLock guard(st.lock);
  CatchUpSound(s);
  // Music and base levels are cleared together, since a difference between them would make the
  // ducking pass step the music towards the base.
  st.voice_attenuation = st.effect_attenuation = st.music_attenuation = st.base_music_attenuation = 0;
  st.music_fadein_ms = st.music_fadeout_ms = 0;
  st.bgm_down_mode = 0;
  st.play_during_skip = 0;
  st.quiet_channels = 0;
  st.bgm_volume_removed = 0;
  st.music_recorded = 0;
  st.wave_is_voice = 0;
  st.voice_music = 0;
  st.loop_point_text.clear();
  for (int32_t c = 0; c < kMixerVoiceCount; ++c) st.mixer.voices[c].attenuation = 0;
  for (int32_t& a : st.bank.attenuation) a = 0;
}

void StartSoundForExecution(EngineState& s) {
  const int32_t fadeout = s.sound.music_fadeout_ms;
  s.sound.music_fadeout_ms = 0;
  StopMusic(s);
  // The time is put back so that later stops still fade as the game has set.
  s.sound.music_fadeout_ms = fadeout;
  StartSoundService(s);
}

void StopSoundAtEnd(EngineState& s) {
  if (!s.platform) return;
  {
    SoundLock guard(s.sound.lock);
    s.sound.closing = true;
  }
  s.sound.music_fadein_ms = 0;
  s.sound.music_fadeout_ms = 0;
  StopAllSound(s, true);
  ReleaseSound(s);
  FinalizeSoundPlugin(s);
}
