/*
 * Plays the music, the wave and the MIDI file, each on its own mixer voice or, for music only,
 * through the sound plug-in. A start first stops what its player had, reads the file, and then
 * takes the sound lock to put the sound in place. Fades run in the calling thread, so StartMusic
 * and StopMusic return only when their stepped fades are over; the lock is released meanwhile,
 * since each step sleeps and pumps messages. An mv voice borrows the music's mixer voice, and
 * voice_music keeps its level apart from the music's stored one.
 */
#include "sound/music_player.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/message_pump.h"
#include "sound/midi_synth.h"
#include "sound/sound_channels.h"
#include "sound/sound_decode.h"
#include "sound/sound_files.h"
#include "sound/sound_output.h"
#include "sound/sound_plugin.h"
#include "text/text_waits.h"

namespace {

// The channel on which the plug-in plays music.
int32_t PluginMusicChannel(const EngineState& s) {
  // The all-music kind alternates between two channels, so its current one has to be looked up
  // each time.
  return HasAllMusicPlugin(s) ? s.sound.plugin.music_channel : kLoopChannel;
}

void SetFading(EngineState& s, int32_t on) {
  SoundLock guard(s.sound.lock);
  s.sound.fading = on;
}

// What the music player plays: a decoded sound, or a MIDI file rendered by a synthesizer of the
// music player's own (the MIDI player keeps its own).
struct MusicSource {
  SharedPcm pcm;
  std::shared_ptr<SampleGenerator> generator;
};

// The kind is judged from the bytes, not from the file name. When reading or decoding fails both
// pointers stay null, and StartMusic then leaves the voice empty.
MusicSource ReadMusic(EngineState& s, const std::string& name, bool loop) {
  MusicSource m;
  std::string bytes;
  if (!ReadSoundFile(s, name, SoundUse::Music, bytes)) return m;
  if (SniffSound(bytes) == SoundKind::Midi) {
    SoundLock guard(s.sound.lock);
    if (!s.sound.music_synth) s.sound.music_synth = CreateMidiSynth(nullptr);
    // The loop flag has to reach the generator itself: the mixer does not look at a voice's loop
    // flag when it plays a generator.
    if (s.sound.music_synth) m.generator = CreateMidiGenerator(*s.sound.music_synth, bytes, loop);
    return m;
  }
  auto pcm = std::make_shared<PcmSound>();
  if (DecodeSound(bytes, *pcm)) m.pcm = std::move(pcm);
  return m;
}

}  // namespace

// Fades call this for every level, so outside an mv voice each step overwrites music_attenuation;
// a caller that needs the old level must save it first. During an mv voice only the mixer voice
// changes, which leaves the music's level intact for StopMusic to put back.
void ApplyMusicVolume(EngineState& s, int32_t a) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  SoundState& st = s.sound;
  if (st.plugin.music_via_plugin) {
    st.music_attenuation = a;
    st.plugin.volume(PluginMusicChannel(s), PluginLevel(a));
    return;
  }
  if (!st.voice_music) {
    st.music_attenuation = a;
    SetChannelAttenuation(s, kIntroChannel, a);
    SetChannelAttenuation(s, kLoopChannel, a);
  }
  st.mixer.voices[kMusicVoice].attenuation = a;
}

void ApplyPlayerVolumes(EngineState& s, int32_t voice, int32_t effects, int32_t music) {
  // The calls below take the same lock again, so it has to be one that its holder may re-enter.
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  SoundState& st = s.sound;
  st.voice_attenuation = voice;
  st.effect_attenuation = effects;
  SetChannelAttenuation(s, kVoiceChannel, voice);
  for (int32_t c = 1; c <= kLastEffectChannel; ++c) SetChannelAttenuation(s, c, effects);
  SetChannelAttenuation(s, kIntroChannel, music);
  SetChannelAttenuation(s, kLoopChannel, music);
  // ApplyMusicVolume would put the music level on the mixer voice that the mv voice is using.
  if (st.voice_music) return;
  st.base_music_attenuation = music;
  ApplyMusicVolume(s, music);
}

int32_t EffectiveFadeTime(EngineState& s, int32_t ms) {
  if (ms <= 0) return 0;
  // Whole division: 400 ms becomes 50, and anything under 8 ms becomes 0, which callers take as no
  // fade.
  return SkipActive(s) ? ms / 8 : ms;
}

// Applies one level per interval. From 20 to 100 with basis 20 and 800 ms, the interval is 800 /
// 80 = 10 ms and there are 80 steps. The basis is the audible end of the fade, so a fade-in from
// 100 to 20 runs at the same pace. When from equals to, the loop is skipped and the level is
// applied once.
void RunSteppedFade(EngineState& s, int32_t from, int32_t to, int32_t basis, int32_t ms,
                    const std::function<void(int32_t)>& apply) {
  // The first test also keeps the divisor from being 0. A time shorter than the number of levels
  // gives interval 0: every step then counts as late, and 20 to 100 goes 20, 22, 26, 34, 50, 82,
  // 100.
  int32_t interval = (basis >= 100 || ms == 0) ? 10 : ms / (100 - basis);
  int32_t step = 1;
  const int32_t direction = to > from ? 1 : -1;
  int32_t level = from;
  while (direction > 0 ? level < to : level > to) {
    const uint32_t start = NowMs(s);
    apply(level);
    SleepMs(s, 2);
    PumpMessage(s);
    // The last level is not applied here, but the caller still runs the code after its fade.
    if (s.run.quitting) return;
    const int32_t used = static_cast<int32_t>(NowMs(s) - start);
    if (used < interval) {
      SleepMs(s, static_cast<uint32_t>(interval - used));
    } else {
      // Late: catch up by taking bigger steps less often.
      SleepMs(s, 1);
      // Doubling both keeps the pace: 2 levels in 20 ms is as fast as 1 in 10 ms. They stay
      // doubled for the rest of the fade.
      step *= 2;
      interval *= 2;
    }
    level += direction * step;
  }
  // Bigger steps may jump past the end, so the exact last level is set here.
  apply(to);
}

bool MusicIsPlaying(EngineState& s) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  // Both are needed: music_playing stays set when a one-shot runs out, while the mixer clears its
  // own flag then.
  return s.sound.music_playing && s.sound.mixer.voices[kMusicVoice].playing;
}

// The music through the plug-in stops: the all-music kind fades it itself and moves its music to
// the other of channels 198 and 199, so that the next music can start beside the fading one.
void StopPluginMusic(EngineState& s, int32_t f) {
  SoundState& st = s.sound;
  SoundPlugin& p = st.plugin;
  const int32_t channel = PluginMusicChannel(s);
  if (HasAllMusicPlugin(s)) {
    if (f != 0) p.fade(channel, PluginLevel(st.music_attenuation), -10000, f, 1);
    else p.close(channel);
    // Done only after the fade or close has been given the old channel.
    p.music_channel = p.music_channel == kLoopChannel ? kIntroChannel : kLoopChannel;
  } else {
    if (f != 0) {
      const int32_t a = st.music_attenuation;
      SetFading(s, 1);
      // The lower bound keeps the interval at 10 ms or more: from level 20, a 400 ms fade is
      // stretched to 800 ms. The levels go straight to the plug-in, so music_attenuation is never
      // changed and needs no restoring.
      RunSteppedFade(s, a, 100, a, std::max(f, 10 * (100 - a)),
                     [&](int32_t level) { p.volume(channel, PluginLevel(level)); });
      SetFading(s, 0);
    }
    p.close(channel);
  }
  p.music_via_plugin = 0;
  st.music_loop = 0;
  st.music_name.clear();
}

void StopMusic(EngineState& s) {
  SoundState& st = s.sound;
  st.loop_point_flag = 0;
  if (st.plugin.music_via_plugin) {
    StopPluginMusic(s, EffectiveFadeTime(s, st.music_fadeout_ms));
    return;
  }
  if (!st.music_playing) return;
  const int32_t f = EffectiveFadeTime(s, st.music_fadeout_ms);
  int32_t voice_music;
  int32_t a;
  {
    // Copied under the lock and then released, because the fade below must not sleep while holding
    // it.
    SoundLock guard(st.lock);
    voice_music = st.voice_music;
    a = st.music_attenuation;
  }
  // An mv voice, or music that has already run out, is cut without a fade.
  if (f != 0 && !voice_music && MusicIsPlaying(s)) {
    SetFading(s, 1);
    RunSteppedFade(s, a, 100, a, f, [&](int32_t level) { ApplyMusicVolume(s, level); });
    // The fade has left music_attenuation at 100; without this the next music would take silence
    // as its level.
    ApplyMusicVolume(s, a);
    SetFading(s, 0);
  }
  SoundLock guard(st.lock);
  CatchUpSound(s);
  ClearVoice(st.mixer, kMusicVoice);
  st.music_playing = 0;
  st.music_loop = 0;
  st.music_name.clear();
  if (st.voice_music) {
    // The mv voice is over: the music level is the music's again.
    st.voice_music = 0;
    // ClearVoice keeps the level, so the mv voice's would otherwise pass to the next music.
    st.mixer.voices[kMusicVoice].attenuation = st.music_attenuation;
  }
}

namespace {

// The music through the plug-in, when it takes the file (MP3 files always play built in with the
// all-music kind). True when it does.
bool StartPluginMusic(EngineState& s, const std::string& name, bool loop, double loop_point, int32_t f) {
  SoundState& st = s.sound;
  SoundPlugin& p = st.plugin;
  if (!HasSoundPlugin(s)) return false;
  if (HasAllMusicPlugin(s) && SoundFileExtension(name) == "mp3") return false;
  const int32_t channel = PluginMusicChannel(s);
  if (!OfferSoundToPlugin(s, channel, name)) return false;
  // Set before any ApplyMusicVolume call, which chooses between plug-in and mixer by this flag.
  p.music_via_plugin = 1;
  st.voice_music = 0;
  auto play = [&]() {
    // A loop point of 0 counts as one; only a negative value means none.
    if (loop_point >= 0) p.play2(channel, loop_point);
    else p.play(channel, loop ? 1 : 0);
  };
  // Read before the fade, whose steps overwrite music_attenuation until the last one brings it
  // back to this target.
  const int32_t target = st.music_attenuation;
  if (HasAllMusicPlugin(s)) {
    if (f != 0) {
      ApplyMusicVolume(s, target);
      play();
      p.fade(channel, -2500, PluginLevel(target), f, 0);
    } else {
      play();
      ApplyMusicVolume(s, target);
    }
  } else if (f != 0) {
    // The fade starts at its own first level, so nothing is heard louder than it.
    p.volume(channel, PluginLevel(100));
    play();
    SetFading(s, 1);
    RunSteppedFade(s, 100, target, target, f, [&](int32_t level) { ApplyMusicVolume(s, level); });
    SetFading(s, 0);
  } else {
    ApplyMusicVolume(s, target);
    play();
  }
  st.music_loop = loop ? 1 : 0;
  return true;
}

}  // namespace

void StartMusic(EngineState& s, const std::string& name, bool loop, double loop_point_seconds, bool voice) {
  SoundState& st = s.sound;
  StopMusic(s);
  st.music_loop = 0;
  if (name.empty()) return;
  // Stored before the file is read, so the name stays even when the file cannot be played.
  st.music_name = name;
  const int32_t f = EffectiveFadeTime(s, st.music_fadein_ms);
  if (!voice && StartPluginMusic(s, name, loop, loop_point_seconds, f)) return;
  MusicSource music = ReadMusic(s, name, loop);
  {
    SoundLock guard(st.lock);
    CatchUpSound(s);
    if (voice) {
      // Must come before the volume call: with the flag set, the voice level goes to the mixer
      // voice alone and does not replace the stored music level.
      st.voice_music = 1;
      ApplyMusicVolume(s, st.voice_attenuation);
    }
    st.music_loop = loop ? 1 : 0;
    if (music.generator) {
      SetVoiceGenerator(st.mixer, kMusicVoice, std::move(music.generator));
    } else if (music.pcm) {
      SetVoiceSound(st.mixer, kMusicVoice, std::move(music.pcm));
    } else {
      return;  // a file no decoder takes plays silently
    }
    st.music_playing = 1;
    // Seconds become frames: 2.5 s at 44100 Hz is frame 110250. Only decoded sounds use it; a
    // generator ignores it.
    const int64_t loop_start = loop_point_seconds > 0 ? static_cast<int64_t>(loop_point_seconds * kAudioRate) : 0;
    const int32_t level = st.voice_music ? st.voice_attenuation : st.music_attenuation;
    if (f == 0 || st.voice_music) {
      st.mixer.voices[kMusicVoice].attenuation = level;
      StartVoice(st.mixer, kMusicVoice, loop, loop_start);
      return;
    }
    // The fade starts at its own first level, so nothing is heard louder than it.
    st.mixer.voices[kMusicVoice].attenuation = 100;
    StartVoice(st.mixer, kMusicVoice, loop, loop_start);
  }
  int32_t target;
  {
    SoundLock guard(st.lock);
    target = st.music_attenuation;
  }
  SetFading(s, 1);
  RunSteppedFade(s, 100, target, target, f, [&](int32_t level) { ApplyMusicVolume(s, level); });
  SetFading(s, 0);
}

void StartWave(EngineState& s, const std::string& name, bool loop, bool voice) {
  SoundState& st = s.sound;
  StopWave(s);
  // Set even if the start then fails; WaveVoiceIsPlaying also asks the mixer, so the flag alone
  // never reports a voice.
  st.wave_is_voice = voice ? 1 : 0;
  if (name.empty() || SoundStartRefused(s)) return;
  std::string bytes;
  if (!ReadSoundFile(s, name, SoundUse::Wave, bytes)) return;
  auto pcm = std::make_shared<PcmSound>();
  if (!DecodeWav(bytes, *pcm)) return;
  SoundLock guard(st.lock);
  CatchUpSound(s);
  st.wave_loop = loop ? 1 : 0;
  st.wave_name = name;
  SetVoiceSound(st.mixer, kWaveVoice, std::move(pcm));
  StartVoice(st.mixer, kWaveVoice, loop);
}

void StopWave(EngineState& s) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  ClearVoice(s.sound.mixer, kWaveVoice);
  s.sound.wave_loop = 0;
  s.sound.wave_name.clear();
}

bool WaveVoiceIsPlaying(EngineState& s) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  return s.sound.wave_is_voice && s.sound.mixer.voices[kWaveVoice].playing;
}

void StartMidi(EngineState& s, const std::string& name, bool loop) {
  SoundState& st = s.sound;
  StopMidi(s);
  if (name.empty()) return;
  st.midi_name = name;
  std::string bytes;
  if (!ReadSoundFile(s, name, SoundUse::Midi, bytes)) return;
  SoundLock guard(st.lock);
  CatchUpSound(s);
  // Without a synthesizer the MIDI stays stopped, as when the device cannot be opened.
  if (!st.midi_synth) st.midi_synth = CreateMidiSynth(nullptr);
  // midi_name is already set at this point, so it remains although nothing plays; StopMidi leaves
  // it too, and StopAllSound clears it.
  if (!st.midi_synth) return;
  auto generator = CreateMidiGenerator(*st.midi_synth, bytes, loop);
  if (!generator) return;
  st.midi_loop = loop ? 1 : 0;
  SetVoiceGenerator(st.mixer, kMidiVoice, std::move(generator));
  StartVoice(st.mixer, kMidiVoice, loop);
}

void StopMidi(EngineState& s) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  ClearVoice(s.sound.mixer, kMidiVoice);
  s.sound.midi_loop = 0;
}

void StopAllSound(EngineState& s, bool loops_too) {
  SoundState& st = s.sound;
  StopLoopMusic(s);
  st.midi_loop = 0;
  StopMidi(s);
  st.midi_name.clear();
  if (loops_too) {
    if (st.wave_loop) StopWave(s);
    // This lock ends with the block, before StopMusic, which may fade and has to sleep without it.
    SoundLock guard(st.lock);
    for (int32_t c = 0; c < kSoundChannelCount; ++c) {
      if (IsPluginChannel(s, c)) {
        // With the all-music plug-in every channel goes; otherwise the looping ones.
        if (HasAllMusicPlugin(s) || st.bank.loop[c]) StopChannel(s, c);
      } else if (st.bank.loop[c] && st.bank.playing[c]) {
        UnloadChannel(s, c);
      }
    }
  }
  st.music_loop = 0;
  StopMusic(s);
}

bool VoicePlaying(EngineState& s) {
  if (WaveVoiceIsPlaying(s)) return true;
  {
    SoundLock guard(s.sound.lock);
    CatchUpSound(s);
    if (s.sound.voice_music && s.sound.mixer.voices[kMusicVoice].playing) return true;
  }
  // For a channel outside the plug-in this counts one-shots only, and unloads the channel if its
  // sound has run out.
  return ChannelSounding(s, kVoiceChannel);
}
