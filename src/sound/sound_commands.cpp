// The sound commands: music (bgm, mp3 and their forms, loopbgm), MIDI (play, playonce,
// playstop), the wave player (wave, waveloop, wavestop), the sound channels (dwave and its
// family, chvol), stop, the levels and their queries, fades and ducking, and the define block's
// sound switches (mode_wave_demo, dsound, delbgmvol, nodv, voltest).
#include <cstdlib>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "sound/music_player.h"
#include "sound/sound_channels.h"
#include "sound/sound_commands.h"
#include "sound/sound_output.h"
#include "sound/sound_plugin.h"

namespace {

std::string ReadString(EngineState& s) {
  std::string text;
  ReadStringExpression(s, text);
  return text;
}

// A volume argument: 0-100, anything else ends the run.
int32_t ReadVolume(EngineState& s) {
  const int32_t v = ReadExpression(s);
  if (v < 0 || v > 100) FatalErrorf(s, "ボリュームは０～１００です。", "エラー");
  return v;
}

// bgm and mp3loop: "(t)name" loops back to t seconds.
void cmd_bgm(EngineState& s) {
  // A leading "(t)" is split off the name: "(12.5)a.ogg" stores the text "12.5", gives a loop
  // point of 12.5 and plays "a.ogg". Without it the loop point stays -1, which stands for none
  // given.
  const std::string text = ReadString(s);
  std::string name = text;
  double loop_point = -1;
  if (!text.empty() && text[0] == '(') {
    const size_t close = text.find(')');
    // An unclosed parenthesis ends the command before any music state has changed.
    if (close == std::string::npos) return;
    s.sound.loop_point_text = text.substr(1, close - 1);
    loop_point = std::strtod(s.sound.loop_point_text.c_str(), nullptr);
    // Written as a negated test so that NaN, which strtod can return, becomes 0 along with
    // negative values.
    if (!(loop_point >= 0)) loop_point = 0;
    name = text.substr(close + 1);
  }
  s.sound.music_recorded = 1;
  StartMusic(s, name, true, loop_point);
  // Set after StartMusic has returned, and only for a real name: "(3)" alone passes an empty name
  // on and leaves the flag as it was.
  if (loop_point >= 0 && !name.empty()) s.sound.loop_point_flag = 1;
}

// Plays once like bgmonce; the two differ only in music_recorded, which is 1 here and 0 there.
void cmd_bgmsave(EngineState& s) {
  const std::string name = ReadString(s);
  s.sound.music_recorded = 1;
  StartMusic(s, name, false);
}

void cmd_bgmonce(EngineState& s) {
  const std::string name = ReadString(s);
  s.sound.music_recorded = 0;
  StartMusic(s, name, false);
}

void cmd_bgmstop(EngineState& s) { StopMusic(s); }

// Both names are read before StartLoopMusic is called, so the current music is not touched while
// the arguments are still being parsed.
void cmd_loopbgm(EngineState& s) {
  const std::string intro = ReadString(s);
  ExpectComma(s);
  const std::string loop = ReadString(s);
  StartLoopMusic(s, intro, loop);
}

void cmd_loopbgmstop(EngineState& s) { StopLoopMusic(s); }

[[noreturn]] void CdNotBuilt(EngineState& s) {
  FatalErrorf(s, "命令エラー", "CD音声の再生はこの版ではまだ使えません。");
}

// A name such as "*3" asks for a CD track and ends the run. Text after the star that is not a
// number counts as track 0, because atoi gives 0 for it, and the command then returns without
// touching the MIDI music.
void PlayCommand(EngineState& s, bool loop) {
  const std::string text = ReadString(s);
  if (!text.empty() && text[0] == '*') {
    // Track 0 stops the CD, which never plays in this version.
    if (std::atoi(text.c_str() + 1) == 0) return;
    CdNotBuilt(s);
  }
  StartMidi(s, text, loop);
}

void cmd_play(EngineState& s) { PlayCommand(s, true); }
void cmd_playonce(EngineState& s) { PlayCommand(s, false); }
void cmd_playstop(EngineState& s) {
  s.sound.midi_name.clear();
  StopMidi(s);
}

void cmd_wave(EngineState& s) { StartWave(s, ReadString(s), false); }
void cmd_waveloop(EngineState& s) { StartWave(s, ReadString(s), true); }
void cmd_wavestop(EngineState& s) { StopWave(s); }

// Checks the number before handing it back, so the handlers below can pass it on without a range
// test of their own.
int32_t ReadChannel(EngineState& s) {
  const int32_t c = ReadExpression(s);
  CheckSoundChannel(s, c);
  return c;
}

// The arguments are read in script order, so a bad channel number ends the run before the name is
// evaluated. With play false the sound is left loaded for a later dwaveplay or dwaveplayloop.
void ChannelStart(EngineState& s, bool loop, bool play) {
  const int32_t c = ReadChannel(s);
  ExpectComma(s);
  const std::string name = ReadString(s);
  StartChannelSound(s, c, name, loop, play);
}

void cmd_dwave(EngineState& s) { ChannelStart(s, false, true); }
// Of the channel starts here only this one clears wave_is_voice, and it does so before the
// arguments are read.
void cmd_dwaveloop(EngineState& s) {
  s.sound.wave_is_voice = 0;
  ChannelStart(s, true, true);
}
void cmd_dwaveload(EngineState& s) { ChannelStart(s, false, false); }
void cmd_dwaveplay(EngineState& s) { PlayLoadedChannel(s, ReadChannel(s), false); }
void cmd_dwaveplayloop(EngineState& s) { PlayLoadedChannel(s, ReadChannel(s), true); }
void cmd_dwavestop(EngineState& s) { StopChannel(s, ReadChannel(s)); }

// Does what playstop does, then stops the wave player and the music. No call is made here for the
// sound channels, which have dwavestop and loopbgmstop.
void cmd_stop(EngineState& s) {
  s.sound.midi_name.clear();
  StopMidi(s);
  StopWave(s);
  StopMusic(s);
}

// Levels are kept as attenuation, the reverse of the script's volume: voicevol 70 stores 30. The
// volume is read before the lock is taken, so evaluating the expression does not hold up the
// mixer. SetChannelLevel takes the same lock again, which works because the mutex is recursive,
// and the stored level and the channel's own change as one step for the other threads.
void cmd_voicevol(EngineState& s) {
  const int32_t v = ReadVolume(s);
  SoundLock guard(s.sound.lock);
  s.sound.voice_attenuation = 100 - v;
  SetChannelLevel(s, kVoiceChannel, 100 - v);
}

// Starts at channel 1 because channel 0 follows the voice level. The stored effect attenuation is
// the same for both callers; only the reach differs: sevol stops at 197, while defsevol goes on to
// 199 and so also sets the loopbgm pair.
void SetEffectLevel(EngineState& s, int32_t last_channel) {
  const int32_t v = ReadVolume(s);
  SoundLock guard(s.sound.lock);
  s.sound.effect_attenuation = 100 - v;
  for (int32_t c = 1; c <= last_channel; ++c) SetChannelLevel(s, c, 100 - v);
}

void cmd_sevol(EngineState& s) { SetEffectLevel(s, kLastEffectChannel); }
void cmd_defsevol(EngineState& s) { SetEffectLevel(s, kLoopChannel); }

// Sets the level in use through ApplyMusicVolume and then the base level, both under one lock.
// getbgmvol reports music_attenuation, not this base value.
void cmd_bgmvol(EngineState& s) {
  const int32_t v = ReadVolume(s);
  SoundLock guard(s.sound.lock);
  ApplyMusicVolume(s, 100 - v);
  s.sound.base_music_attenuation = 100 - v;
}

// chvol c,-1 stops the channel; another level lasts until the channel next starts. A level
// outside 0-100 is refused and the old one kept.
void cmd_chvol(EngineState& s) {
  const int32_t c = ReadChannel(s);
  ExpectComma(s);
  const int32_t v = ReadExpression(s);
  // Tested before the range check, which would otherwise refuse -1 and never stop the channel.
  if (v == -1) {
    StopChannel(s, c);
    return;
  }
  if (v < 0 || v > 100) return;
  if (HasAllMusicPlugin(s) || IsPluginChannel(s, c)) {
    // The same scale as PluginLevel, written for a volume: 100 gives 0, 60 gives -1000 and 1 gives
    // -2475. Volume 0 drops straight to -10000 instead of the -2500 the formula would give.
    s.sound.plugin.volume(c, v == 0 ? -10000 : 25 * v - 2500);
    return;
  }
  // Changes this channel alone; the stored voice and effect attenuations stay as they are.
  SetChannelAttenuation(s, c, 100 - v);
}

// The attenuation is taken by reference on purpose: it is read only after CatchUpSound, whose
// service passes may change it. Passed by value it would hold the level from before the catch-up.
// The result is turned back into a volume, so an attenuation of 30 stores 70.
void StoreLevel(EngineState& s, const char* wrong_kind, const int32_t& attenuation) {
  const int32_t n = ReadNumVarTarget(s, wrong_kind);
  SoundLock guard(s.sound.lock);
  CatchUpSound(s);
  s.vars.num[n] = 100 - attenuation;
  ApplyIntLimits(s);
}

void cmd_getvoicevol(EngineState& s) { StoreLevel(s, "getvoicevolの第一引数は数字変数です。", s.sound.voice_attenuation); }
void cmd_getsevol(EngineState& s) { StoreLevel(s, "getsevolの第一引数は数字変数です。", s.sound.effect_attenuation); }
void cmd_getbgmvol(EngineState& s) { StoreLevel(s, "getbgmvolの第一引数は数字変数です。", s.sound.music_attenuation); }

// Only stores the time; no fade starts here. The same goes for bgmfadeout.
void cmd_bgmfadein(EngineState& s) { s.sound.music_fadein_ms = ReadExpression(s); }
void cmd_bgmfadeout(EngineState& s) { s.sound.music_fadeout_ms = ReadExpression(s); }
void cmd_bgmdownmode(EngineState& s) {
  const int32_t mode = ReadExpression(s);
  SoundLock guard(s.sound.lock);
  // Headless, everything up to this moment must be mixed under the old mode before the new one is
  // stored.
  CatchUpSound(s);
  s.sound.bgm_down_mode = mode;
}
// This switch, delbgmvol and nodv only ever turn on; no command in this table sets them back to 0.
void cmd_mode_wave_demo(EngineState& s) { s.sound.play_during_skip = 1; }
// The sound device is opened at start-up; this tries again when that failed.
void cmd_dsound(EngineState& s) { InitialiseSoundDevice(s); }
void cmd_delbgmvol(EngineState& s) { s.sound.bgm_volume_removed = 1; }
void cmd_nodv(EngineState& s) { s.sound.quiet_channels = 1; }
// Accepted so that scripts using it still run; it reads no argument and changes nothing.
void cmd_voltest(EngineState&) {}

}  // namespace

// Most mp3 names are aliases of the bgm ones, but not by simple renaming: mp3 is bgmonce, and
// mp3loop is bgm. The def forms share the handler of the plain form, except defsevol, which
// reaches two channels more than sevol.
void RegisterSoundCommands(CommandTable& t) {
  BindCommand(t, "bgm", cmd_bgm);
  BindCommand(t, "mp3loop", cmd_bgm);
  BindCommand(t, "mp3save", cmd_bgmsave);
  BindCommand(t, "bgmsave", cmd_bgmsave);
  BindCommand(t, "mp3", cmd_bgmonce);
  BindCommand(t, "bgmonce", cmd_bgmonce);
  BindCommand(t, "mp3stop", cmd_bgmstop);
  BindCommand(t, "bgmstop", cmd_bgmstop);
  BindCommand(t, "loopbgm", cmd_loopbgm);
  BindCommand(t, "loopbgmstop", cmd_loopbgmstop);
  BindCommand(t, "play", cmd_play);
  BindCommand(t, "playonce", cmd_playonce);
  BindCommand(t, "playstop", cmd_playstop);
  BindCommand(t, "wave", cmd_wave);
  BindCommand(t, "waveloop", cmd_waveloop);
  BindCommand(t, "wavestop", cmd_wavestop);
  BindCommand(t, "dwave", cmd_dwave);
  BindCommand(t, "dwaveloop", cmd_dwaveloop);
  BindCommand(t, "dwaveload", cmd_dwaveload);
  BindCommand(t, "dwaveplay", cmd_dwaveplay);
  BindCommand(t, "dwaveplayloop", cmd_dwaveplayloop);
  BindCommand(t, "dwavestop", cmd_dwavestop);
  BindCommand(t, "stop", cmd_stop);
  BindCommand(t, "voicevol", cmd_voicevol);
  BindCommand(t, "defvoicevol", cmd_voicevol);
  BindCommand(t, "sevol", cmd_sevol);
  BindCommand(t, "defsevol", cmd_defsevol);
  BindCommand(t, "bgmvol", cmd_bgmvol);
  BindCommand(t, "mp3vol", cmd_bgmvol);
  BindCommand(t, "defbgmvol", cmd_bgmvol);
  BindCommand(t, "defmp3vol", cmd_bgmvol);
  BindCommand(t, "chvol", cmd_chvol);
  BindCommand(t, "getvoicevol", cmd_getvoicevol);
  BindCommand(t, "getsevol", cmd_getsevol);
  BindCommand(t, "getbgmvol", cmd_getbgmvol);
  BindCommand(t, "getmp3vol", cmd_getbgmvol);
  BindCommand(t, "bgmfadein", cmd_bgmfadein);
  BindCommand(t, "mp3fadein", cmd_bgmfadein);
  BindCommand(t, "bgmfadeout", cmd_bgmfadeout);
  BindCommand(t, "mp3fadeout", cmd_bgmfadeout);
  BindCommand(t, "bgmdownmode", cmd_bgmdownmode);
  BindCommand(t, "mode_wave_demo", cmd_mode_wave_demo);
  BindCommand(t, "dsound", cmd_dsound);
  BindCommand(t, "delbgmvol", cmd_delbgmvol);
  BindCommand(t, "nodv", cmd_nodv);
  BindCommand(t, "voltest", cmd_voltest);
}

// The caller must already know that the word begins with v, dv or mv: only the first letter is
// looked at, anything but v and d is taken for mv, and substr(2) throws on a word shorter than two
// characters. "v001" plays "voice\001.wav" on the wave player, "DV001" the same file on channel 0.
void PlayVoiceWord(EngineState& s, const std::string& word) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (lower(word[0]) == 'v') {
    StartWave(s, "voice\\" + word.substr(1) + ".wav", false, true);
  } else if (lower(word[0]) == 'd') {
    StartChannelSound(s, kVoiceChannel, "voice\\" + word.substr(2) + ".wav", false);
  } else {
    // The -1 means no loop point, and the final true marks the music as a voice.
    StartMusic(s, "voice\\" + word.substr(2) + ".mp3", false, -1, true);
  }
}
