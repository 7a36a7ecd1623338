/*
 * Runs the numbered sound channels, each backed by the mixer voice of the same index or handed to
 * the sound plug-in. StartChannelSound stops the channel, offers the name to the plug-in if there
 * is one, and otherwise decodes, loads and plays the file. The bank's loaded, playing and loop
 * flags are kept beside the mixer's own state, and ChannelIsPlaying brings them into line when a
 * one-shot has run out. The intro and loop pair uses two of these channels and follows the music
 * level.
 */
#include "sound/sound_channels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "sound/music_player.h"
#include "sound/sound_decode.h"
#include "sound/sound_files.h"
#include "sound/sound_output.h"
#include "sound/sound_plugin.h"
#include "text/text_waits.h"

void CheckSoundChannel(EngineState& s, int32_t channel) {
  // The number indexes the bank and the mixer voices directly, and 200 would already be the
  // music's voice.
  if (channel < 0 || channel >= kSoundChannelCount) FatalErrorf(s, "エラー", "サウンドチャンネルは０～１９９です。");
}

// Leaves the sound loaded but stopped; PlayChannel starts it. If the device or the bank is not
// ready, the channel keeps what it had.
bool LoadChannel(EngineState& s, int32_t c, SharedPcm sound) {
  if (!InitialiseSoundDevice(s)) return false;
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  SoundChannelBank& b = s.sound.bank;
  if (!b.initialised) return false;
  UnloadChannel(s, c);
  SetVoiceSound(s.sound.mixer, c, std::move(sound));
  // SetVoiceSound keeps the voice's old level, which can differ from the bank's, since
  // SetChannelLevel may have changed only the bank.
  s.sound.mixer.voices[c].attenuation = b.attenuation[c];
  b.loaded[c] = 1;
  return true;
}

void PlayChannel(EngineState& s, int32_t c, bool loop, int64_t loop_start_frame) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  SoundChannelBank& b = s.sound.bank;
  if (!b.loaded[c]) return;
  b.loop[c] = loop ? 1 : 0;
  b.playing[c] = 1;
  // The voice and effect channels take up the current level at every start. The intro and loop
  // channels are not touched here, so StartLoopMusic sets theirs beforehand.
  if (c == kVoiceChannel) SetChannelAttenuation(s, c, s.sound.voice_attenuation);
  else if (c <= kLastEffectChannel) SetChannelAttenuation(s, c, s.sound.effect_attenuation);
  StartVoice(s.sound.mixer, c, loop, loop_start_frame);
}

bool ChannelIsPlaying(EngineState& s, int32_t c) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  SoundChannelBank& b = s.sound.bank;
  // A looping channel is reported as not playing, even while it sounds.
  if (!b.initialised || !b.playing[c] || b.loop[c]) return false;
  if (s.sound.mixer.voices[c].playing) return true;
  // The question has a side effect: a finished one-shot gives up its sound here.
  UnloadChannel(s, c);
  return false;
}

void UnloadChannel(EngineState& s, int32_t c) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  SoundChannelBank& b = s.sound.bank;
  // Cleared even when nothing is loaded. The loop flag and the level are left as they were.
  b.playing[c] = 0;
  if (!b.loaded[c]) return;
  b.loaded[c] = 0;
  ClearVoice(s.sound.mixer, c);
}

void SetChannelAttenuation(EngineState& s, int32_t c, int32_t attenuation) {
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  s.sound.bank.attenuation[c] = attenuation;
  s.sound.mixer.voices[c].attenuation = attenuation;
}

bool IsPluginChannel(const EngineState& s, int32_t c) { return HasSoundPlugin(s) && s.sound.plugin.channel[c] != 0; }

void StopChannel(EngineState& s, int32_t c) {
  SoundPlugin& p = s.sound.plugin;
  if (IsPluginChannel(s, c)) {
    p.close(c);
    p.channel[c] = 0;
  }
  // Also run for a plug-in channel; with nothing loaded it only clears the playing flag.
  UnloadChannel(s, c);
}

bool ChannelSounding(EngineState& s, int32_t c) {
  if (IsPluginChannel(s, c)) return s.sound.plugin.is_playing(c) != 0;
  return ChannelIsPlaying(s, c);
}

void SetChannelLevel(EngineState& s, int32_t c, int32_t attenuation) {
  // The all-music kind gets the level even for a channel not marked as its own. The mixer voice is
  // not changed, only the bank.
  if (HasAllMusicPlugin(s) || IsPluginChannel(s, c)) {
    SoundLock guard(s.sound.lock);
    s.sound.bank.attenuation[c] = attenuation;
    s.sound.plugin.volume(c, PluginLevel(attenuation));
    return;
  }
  SetChannelAttenuation(s, c, attenuation);
}

bool SoundStartRefused(EngineState& s) {
  if (!s.menu.sound_effects_enabled) return true;
  return SkipActive(s) && !s.sound.play_during_skip;
}

namespace {

// "(t)name": t seconds as a decimal fraction. False when the closing parenthesis is missing.
bool SplitLoopPoint(const std::string& text, double& seconds, std::string& name, std::string* loop_text = nullptr) {
  seconds = -1;
  name = text;
  if (text.empty() || text[0] != '(') return true;
  const size_t close = text.find(')');
  if (close == std::string::npos) return false;
  const std::string number = text.substr(1, close - 1);
  if (loop_text) *loop_text = number;
  seconds = std::strtod(number.c_str(), nullptr);
  // Written as a negation so that NaN is caught too. "(-2)a.ogg" and "()a.ogg" both end up at 0,
  // which still loops, from the start.
  if (!(seconds >= 0) || std::isinf(seconds)) seconds = 0;
  name = text.substr(close + 1);
  return true;
}

SharedPcm DecodeForChannel(EngineState& s, const std::string& name, bool& ok) {
  std::string bytes;
  ok = false;
  if (!ReadSoundFile(s, name, SoundUse::Channel, bytes)) return nullptr;
  auto pcm = std::make_shared<PcmSound>();
  if (!DecodeChannelSound(s, bytes, *pcm)) return nullptr;
  ok = true;
  return pcm;
}

}  // namespace

// A voice on channel 0 through the plug-in lowers the music by 10 dB in bgm-down mode; the
// housekeeping gives it back when the voice ends.
void LowerMusicForVoice(EngineState& s) {
  SoundState& st = s.sound;
  const int32_t a = st.music_attenuation;
  st.plugin.music_lowered = 1;
  if (st.plugin.music_via_plugin) {
    // In hundredths of a decibel: attenuation 20 is -500, lowered to -1500. Music that is already
    // silent stays at the floor.
    const int32_t level = a >= 100 ? -10000 : std::max(-25 * a - 1000, -10000);
    st.plugin.volume(HasAllMusicPlugin(s) ? st.plugin.music_channel : kLoopChannel, level);
  } else {
    SoundLock guard(st.lock);
    CatchUpSound(s);
    // 40 steps of 0.25 dB make the 10 dB: 20 becomes 60, and 80 is capped at 100, silent.
    // music_attenuation is not changed, so the normal level is still known.
    st.mixer.voices[kMusicVoice].attenuation = std::min(a + 40, 100);
  }
}

void StartChannelSound(EngineState& s, int32_t c, const std::string& text, bool loop, bool play) {
  CheckSoundChannel(s, c);
  // Comes before the checks below, so an empty name or a refused start still silences the channel.
  StopChannel(s, c);
  if (text.empty() || SoundStartRefused(s)) return;
  double loop_point = -1;
  std::string name = text;
  // Only a start that plays looks for a loop point; when just loading, a leading parenthesis is
  // part of the name.
  if (play && !SplitLoopPoint(text, loop_point, name)) return;
  if (name.empty()) return;
  if (HasSoundPlugin(s)) {
    SoundPlugin& p = s.sound.plugin;
    if (OfferSoundToPlugin(s, c, name)) {
      p.channel[c] = 1;
      // A loop point implies looping even when loop is false, and StopAllSound relies on this flag
      // to find the channel.
      s.sound.bank.loop[c] = loop || loop_point >= 0 ? 1 : 0;
      if (!play) return;
      if (loop_point >= 0) p.play2(c, loop_point);
      else p.play(c, loop ? 1 : 0);
      if (c == kVoiceChannel && s.sound.bgm_down_mode) LowerMusicForVoice(s);
      p.volume(c, PluginLevel(c == kVoiceChannel ? s.sound.voice_attenuation : s.sound.effect_attenuation));
      return;
    }
    p.channel[c] = 0;
  }
  bool ok = false;
  SharedPcm pcm = DecodeForChannel(s, name, ok);
  if (!ok || !LoadChannel(s, c, std::move(pcm))) return;
  if (!play) return;
  // A loop point makes the sound loop, each repeat resuming there.
  if (loop_point >= 0) PlayChannel(s, c, true, static_cast<int64_t>(loop_point * kAudioRate));
  else PlayChannel(s, c, loop);
}

void PlayLoadedChannel(EngineState& s, int32_t c, bool loop) {
  CheckSoundChannel(s, c);
  if (IsPluginChannel(s, c)) {
    SoundPlugin& p = s.sound.plugin;
    s.sound.bank.loop[c] = loop ? 1 : 0;
    p.volume(c, PluginLevel(c == kVoiceChannel ? s.sound.voice_attenuation : s.sound.effect_attenuation));
    p.play(c, loop ? 1 : 0);
    return;
  }
  PlayChannel(s, c, loop);
}

void PlaySystemSound(EngineState& s, const std::string& name) { StartChannelSound(s, kSystemSoundChannel, name, false); }

void StartLoopMusic(EngineState& s, const std::string& intro, const std::string& loop) {
  StopLoopMusic(s);
  if (intro.empty()) return;
  s.sound.music_recorded = 1;
  // Both files are read and decoded before the lock is taken; the service work waits only for
  // the few steps that put them in place.
  auto read = [&](const std::string& name) -> SharedPcm {
    std::string bytes;
    if (name.empty() || !ReadSoundFile(s, name, SoundUse::Music, bytes)) return nullptr;
    auto pcm = std::make_shared<PcmSound>();
    if (!DecodeSound(bytes, *pcm)) return nullptr;
    return pcm;
  };
  SharedPcm intro_pcm = read(intro);
  SharedPcm loop_pcm = read(loop);
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  // Set even if neither file could be decoded; StopLoopMusic does nothing while intro_name is
  // empty.
  s.sound.intro_name = intro;
  s.sound.loop_name = loop;
  if (intro_pcm) LoadChannel(s, kIntroChannel, intro_pcm);
  if (loop_pcm) LoadChannel(s, kLoopChannel, loop_pcm);
  SetChannelAttenuation(s, kIntroChannel, s.sound.music_attenuation);
  SetChannelAttenuation(s, kLoopChannel, s.sound.music_attenuation);
  PlayChannel(s, kIntroChannel, false);
  // 1 means the intro is the sounding half; StopLoopMusic takes 2 as the loop half. The loop file
  // is loaded by now but not started.
  s.sound.loop_music_state = 1;
}

void StopLoopMusic(EngineState& s) {
  SoundState& st = s.sound;
  if (st.intro_name.empty()) return;
  const int32_t f = EffectiveFadeTime(s, st.music_fadeout_ms);
  if (f != 0) {
    int32_t active;
    {
      SoundLock guard(st.lock);
      // Only the half that is sounding is faded; the other is simply unloaded below.
      active = st.loop_music_state == 2 ? kLoopChannel : kIntroChannel;
    }
    int32_t a;
    {
      SoundLock guard(st.lock);
      a = st.music_attenuation;
      st.fading = 1;
    }
    // The steps change this channel's level only, not music_attenuation, and run without the lock
    // because they sleep.
    RunSteppedFade(s, a, 100, a, f, [&](int32_t level) { SetChannelAttenuation(s, active, level); });
    {
      SoundLock guard(st.lock);
      st.fading = 0;
    }
    // Unloading keeps the level, so the channel would otherwise stay at 100 after the fade.
    SetChannelAttenuation(s, active, a);
  }
  SoundLock guard(st.lock);
  st.loop_music_state = 0;
  UnloadChannel(s, kLoopChannel);
  UnloadChannel(s, kIntroChannel);
  // With the name gone, a second call returns at once.
  st.intro_name.clear();
  st.loop_name.clear();
}
