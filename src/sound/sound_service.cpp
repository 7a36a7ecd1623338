/*
 * Moves the music's level and its parts on as voices and channels finish. A service pass either
 * ducks the music in small steps or takes loop music from its intro to its loop part, and its
 * return value paces the next pass. The housekeeping takes the sound lock itself, while the pass
 * relies on its caller for it.
 */
#include "sound/sound_service.h"

#include <algorithm>

#include "app/engine_state.h"
#include "sound/music_player.h"
#include "sound/sound_channels.h"
#include "sound/sound_output.h"
#include "sound/sound_plugin.h"

namespace {

int32_t DuckingPass(EngineState& s, uint32_t now) {
  SoundState& st = s.sound;
  if (st.fading) return 5;
  const int32_t base_volume = 100 - st.base_music_attenuation;
  // The signed reading of the unsigned difference survives a clock wrap: from 0xFFFFFFFE to 5 is 7
  // ms, so not yet due.
  const bool due = static_cast<int32_t>(now - st.last_ducking_ms) > 8;
  const bool voice = ChannelIsPlaying(s, kVoiceChannel);
  if (voice && 100 - st.music_attenuation > base_volume / 2 && due) {
    int32_t a = st.music_attenuation + 2;
    // Stops a very quiet base from passing silence: with base volume 1 and attenuation 99, a is
    // 101 and becomes 100 - 0 = 100.
    if (100 - a < base_volume / 4) a = 100 - base_volume / 2;
    ApplyMusicVolume(s, a);
    st.last_ducking_ms = now;
  } else if (!voice && st.music_attenuation != st.base_music_attenuation && due) {
    // The base is the floor: 31 over a base of 30 goes to 30, not 29.
    ApplyMusicVolume(s, std::max(st.music_attenuation - 2, st.base_music_attenuation));
    st.last_ducking_ms = now;
  }
  return 5;
}

}  // namespace

int32_t RunSoundServicePass(EngineState& s, uint32_t now) {
  SoundState& st = s.sound;
  // With a sound plug-in, a voice lowers the music when it starts instead (sound_channels.cpp).
  if (st.bgm_down_mode && !st.closing && !HasSoundPlugin(s)) return DuckingPass(s, now);
  if (st.loop_music_state == 1) {
    SoundChannelBank& b = st.bank;
    if (b.initialised && b.playing[kIntroChannel] && !b.loop[kIntroChannel]) {
      if (st.mixer.voices[kIntroChannel].playing) return 5;
      UnloadChannel(s, kIntroChannel);
    }
    PlayChannel(s, kLoopChannel, true);
    // State 2 keeps later passes from starting the loop part again.
    st.loop_music_state = 2;
    return 5;
  }
  return 50;
}

void RunSoundHousekeeping(EngineState& s) {
  SoundState& st = s.sound;
  SoundLock guard(st.lock);
  CatchUpSound(s);
  // The music lowered under a plug-in voice comes back when the voice has ended.
  if (st.plugin.music_lowered && HasSoundPlugin(s) && !st.plugin.is_playing(kVoiceChannel)) {
    st.plugin.music_lowered = 0;
    ApplyMusicVolume(s, st.music_attenuation);
  }
  // The result is dropped because the call is made to free a channel that has ended.
  for (int32_t c = 0; c <= kLastEffectChannel; ++c)
    if (st.bank.playing[c] && !st.bank.loop[c]) ChannelIsPlaying(s, c);
  // A finished mv voice gives the music player back to the music.
  if (st.voice_music && st.music_playing && !st.mixer.voices[kMusicVoice].playing) {
    ClearVoice(st.mixer, kMusicVoice);
    st.music_playing = 0;
    st.voice_music = 0;
    st.mixer.voices[kMusicVoice].attenuation = st.music_attenuation;
  }
}
