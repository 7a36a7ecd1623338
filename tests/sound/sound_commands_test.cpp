// The sound commands' arguments, errors, queries and player states, and the mended faults.
#include <gtest/gtest.h>

#include "app/engine_state.h"
#include "script/game_cases.h"
#include "sound/mixer.h"
#include "sound/sound_channels.h"
#include "sound/music_player.h"
#include "sound/sound_output.h"
#include "sound/sound_service.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "sound/sound_test_support.h"

namespace {

TEST(SoundCommands, VolumesTheirQueriesAndRangeErrors) {
  const std::string vol_error = "ボリュームは０～１００です。: エラー";
  // The fields of a case are its name, the script lines, the expected variables, the expected
  // error and the lines for the definition section. The last two may be left out.
  std::vector<GameCase> cases = {
      {"levels", "bgmvol 30\nsevol 40\nvoicevol 50\ngetbgmvol %1\ngetmp3vol %2\ngetsevol %3\ngetvoicevol %4\n",
       "%1=30\n%2=30\n%3=40\n%4=50\n"},
      {"def forms", "getbgmvol %1\ngetsevol %2\ngetvoicevol %3\n", "%1=70\n%2=20\n%3=10\n",
       "", "defmp3vol 70\ndefsevol 20\ndefvoicevol 10\n"},
      {"bgmvol 101", "bgmvol 101\n", "", vol_error},
      {"mp3vol -1", "mp3vol -1\n", "", vol_error},
      {"sevol 101", "sevol 101\n", "", vol_error},
      {"voicevol -5", "voicevol -5\n", "", vol_error},
      {"defbgmvol 101", "", "", vol_error, "defbgmvol 101\n"},
      // chvol with a level outside 0-100 is refused and the old level kept.
      {"chvol 150", "chvol 3,150\nchvol 3,-7\n", ""},
      {"getbgmvol kind", "getbgmvol $1\n", "", "構文エラー: getbgmvolの第一引数は数字変数です。"},
      {"getmp3vol kind", "getmp3vol $1\n", "", "構文エラー: getbgmvolの第一引数は数字変数です。"},
      {"getsevol kind", "getsevol $1\n", "", "構文エラー: getsevolの第一引数は数字変数です。"},
      {"getvoicevol kind", "getvoicevol $1\n", "", "構文エラー: getvoicevolの第一引数は数字変数です。"},
      {"channel range", "dwavestop 200\n", "", "エラー: サウンドチャンネルは０～１９９です。"},
      {"empty names stop", "bgm \"\"\nmp3 \"\"\nwave \"\"\ndwave 3,\"\"\ndwaveload 3,\"\"\nplay \"\"\nloopbgm \"\",\"\"\n", ""},
      {"cd track 0 stops", "play \"*0\"\nplaystop\nstop\n", ""},
      {"cd track", "play \"*3\"\n", "", "命令エラー: CD音声の再生はこの版ではまだ使えません。"},
      {"missing", "dwave 1,\"nothing.wav\"\n", "", "ロードエラー: ファイルnothing.wavを開けません。"},
      {"missing music", "bgm \"nothing.ogg\"\n", "", "ロードエラー: ファイルnothing.oggを開けません。"},
      {"nodv", "dwave 1,\"nothing.wav\"\ndwaveload 1,\"nothing.wav\"\n", "", "", "nodv\n"},
      {"nodv leaves the wave player", "wave \"nothing.wav\"\n", "", "ロードエラー: ファイルnothing.wavを開けません。", "nodv\n"},
      {"noloaderror", "dwave 1,\"nothing.wav\"\nbgm \"x.ogg\"\nwave \"x.wav\"\nplay \"x.mid\"\n", "", "", "noloaderror\n"},
      {"no loop point", "bgm \"(12.5x.wav\"\n", ""},
      {"switches", "bgmdownmode 1\nbgmfadein 10\nbgmfadeout -20\nvoltest\n", "", "", "mode_wave_demo\ndsound\ndelbgmvol\n"},
  };
  // The cases list only their own definition lines; the line that closes the section is added to
  // each of them here.
  for (GameCase& c : cases) c.start_lines += "end\n";
  RunCases(cases);
}

TEST(SoundCommands, ExtensionsAreTakenFromTheFileNameOnly) {
  TempFolder f;
  // The folder name has a dot of its own, so searching the whole path for an extension could go
  // wrong. The script also writes the path with a backslash.
  f.Write("se.v2/a.wav", PatternWav(100, 1));
  f.Write("b.WAV", PatternWav(100, 1));
  // The bytes are a valid WAV, so the load error below can only come from the extension.
  f.Write("c.txt", PatternWav(100, 1));
  SoundRun r = RunSoundLines(f, "dwave 1,\"se.v2\\a.wav\"\ndwave 2,\"b.WAV\"\nwave \"se.v2\\a.wav\"\nwait 10\n");
  EXPECT_EQ(r.run.error, "");
  EXPECT_GE(FirstSoundingFrame(r.out), 0);
  // A file whose own extension no player takes is a load error (no converter is set).
  SoundRun t = RunSoundLines(f, "dwave 1,\"c.txt\"\n");
  EXPECT_EQ(t.run.error, "ロードエラー: ファイルc.txtを開けません。");
}

TEST(SoundCommands, PlayingAnUnloadedChannelDoesNotCountAsPlaying) {
  TempFolder f;
  SoundRun r = RunSoundLines(f, "dwaveplay 0\ndwaveplayloop 5\n");
  ASSERT_EQ(r.run.error, "");
  // Neither channel was ever loaded: the commands raise no error, and the flags must stay clear.
  EXPECT_EQ(r.run.state->sound.bank.playing[0], 0);
  EXPECT_EQ(r.run.state->sound.bank.playing[5], 0);
}

// The sound subsystem on its own: a headless back end and the sound output, driven step by step.
struct SoundDesk {
  // The order of the members matters: inside is built from the path of folder, and s refers into
  // h. Destruction runs in reverse, so inside is gone before the folder it was made from.
  TempFolder folder;
  InFolder inside{folder.path};
  ScriptHarness h{""};
  EngineState& s = h.s;
  // The back end is put into the state first; the sound output and the service are then started on
  // that same state.
  SoundDesk() {
    s.platform = CreateHeadlessBackend({});
    OpenSoundOutput(s);
    StartSoundService(s);
  }
  // Sleeping on the headless back end also moves playback forward, so tests can place a check
  // before or after the end of a sound.
  void Sleep(uint32_t ms) { s.platform->SleepMs(ms); }
  // The file appears after the engine state was set up, so a cached directory listing could miss
  // it; the cache is dropped after each write.
  void Write(const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    InvalidateDirectoryCache();
  }
};

TEST(SoundCommands, HousekeepingFreesFinishedChannelsUpTo197) {
  SoundDesk d;
  // 441 frames last 10 ms, so the 100 ms sleep below is well past the end of each one-shot.
  d.Write("a.wav", PatternWav(441, 1));
  for (int32_t c : {3, 197, 198}) StartChannelSound(d.s, c, "a.wav", false);
  StartChannelSound(d.s, 4, "a.wav", true);
  d.Sleep(100);
  RunSoundHousekeeping(d.s);
  const SoundChannelBank& b = d.s.sound.bank;
  EXPECT_EQ(b.loaded[3], 0);
  EXPECT_EQ(b.loaded[197], 0);
  EXPECT_EQ(b.loaded[4], 1);    // looping: stays until stopped
  EXPECT_EQ(b.loaded[198], 1);  // the loop-music channels are not the housekeeping's
  // The sound itself is over by now, but the flag stays set until something asks about the
  // channel.
  EXPECT_EQ(b.playing[198], 1);
  // Asking frees it too, once it has ended.
  EXPECT_FALSE(ChannelIsPlaying(d.s, 198));
  EXPECT_EQ(b.loaded[198], 0);
}

TEST(SoundCommands, APlayedChannelCountsAsPlayingUntilItEnds) {
  SoundDesk d;
  d.Write("a.wav", PatternWav(4410, 1));
  StartChannelSound(d.s, 0, "a.wav", false);
  // 4410 frames last 100 ms: the first check falls 1 ms before the end and the second 1 ms after
  // it.
  d.Sleep(99);
  EXPECT_TRUE(ChannelIsPlaying(d.s, 0));
  EXPECT_TRUE(VoicePlaying(d.s));
  d.Sleep(2);
  EXPECT_FALSE(ChannelIsPlaying(d.s, 0));
  EXPECT_FALSE(VoicePlaying(d.s));
  // A looping channel never counts as playing.
  StartChannelSound(d.s, 0, "a.wav", true);
  EXPECT_FALSE(ChannelIsPlaying(d.s, 0));
}

TEST(SoundCommands, StoppingMusicClearsItsFlags) {
  TempFolder f;
  f.Write("m.wav", PatternWav(44100, 1));
  // The number in brackets before the file name is a loop point, and the file name proper follows
  // it.
  SoundRun r = RunSoundLines(f, "bgm \"(0.5)m.wav\"\nwait 10\nbgmstop\nwait 10\n");
  ASSERT_EQ(r.run.error, "");
  const SoundState& st = r.run.state->sound;
  EXPECT_EQ(st.music_loop, 0);
  EXPECT_EQ(st.loop_point_flag, 0);
  // Stopping clears the loop flags and the name, but the loop point text and the recorded flag
  // keep their values.
  EXPECT_EQ(st.loop_point_text, "0.5");
  EXPECT_EQ(st.music_name, "");
  EXPECT_EQ(st.music_recorded, 1);
  EXPECT_FALSE(st.mixer.voices[kMusicVoice].playing);
}

TEST(SoundCommands, ANegativeFadeTimeStopsAtOnce) {
  TempFolder f;
  f.Write("m.wav", PatternWav(44100, 1));
  // The timer is reset just before the stop and read just after it, so 0 means that bgmstop took
  // no time. The music lasts a second and is still playing at that point.
  SoundRun r = RunSoundLines(f, "bgmfadeout -500\nbgm \"m.wav\"\nwait 10\nresettimer\nbgmstop\ngettimer %0\n");
  ASSERT_EQ(r.run.error, "");
  EXPECT_EQ(r.run.state->vars.num[0], 0);
}

TEST(SoundCommands, SkippingRefusesEffectsButNotMusic) {
  TempFolder f;
  f.Write("a.wav", PatternWav(441, 1));
  // The key goes down at 0 ms and is never released, so skipping is still on when the sound starts
  // at 100 ms.
  const std::string input = "0 keydown CONTROL\n";
  // The three starts cover a channel, the wave player, and a channel that is loaded first and
  // played by a separate command.
  for (const char* start : {"dwave 1,\"a.wav\"\n", "wave \"a.wav\"\n", "dwaveload 1,\"a.wav\"\ndwaveplay 1\n"}) {
    SoundRun r = RunSoundLines(f, std::string("wait 100\n") + start + "wait 50\n", "", input);
    ASSERT_EQ(r.run.error, "");
    // A result of -1 means that no frame of the whole output sounded.
    EXPECT_EQ(FirstSoundingFrame(r.out), -1) << start;
    SoundRun demo = RunSoundLines(f, std::string("wait 100\n") + start + "wait 50\n", "mode_wave_demo\n", input);
    EXPECT_GE(FirstSoundingFrame(demo.out), 0) << start;
  }
  SoundRun music = RunSoundLines(f, "wait 100\nbgm \"a.wav\"\nwait 50\n", "", input);
  EXPECT_GE(FirstSoundingFrame(music.out), 0);
}

TEST(SoundCommands, VoiceWordsPlayFromTheVoiceFolder) {
  TempFolder f;
  f.Write("voice/hello.wav", PatternWav(44100, 1));
  f.Write("voice/hi.mp3", PatternWav(44100, 2));  // the music player tells a file by its bytes
  SoundRun v = RunSoundLines(f, "vhello\nwait 10\n");
  ASSERT_EQ(v.run.error, "");
  EXPECT_EQ(v.run.state->sound.wave_is_voice, 1);
  const int64_t at = FirstSoundingFrame(v.out);
  ASSERT_GE(at, 0);
  // The first sample equals the pattern unscaled, so the default voice level is full volume.
  EXPECT_EQ(v.out[static_cast<size_t>(at * 2)], PatternSamples(1, 1)[0]);
  SoundRun dv = RunSoundLines(f, "voicevol 50\ndvhello\nwait 10\n");
  const int64_t first = FirstSoundingFrame(dv.out);
  ASSERT_GE(first, 0);
  // The dv form plays the same file on a channel, and there voicevol 50 scales it.
  EXPECT_EQ(dv.out[static_cast<size_t>(first * 2)], Scaled(PatternSamples(1, 1)[0], 50));
  // A click stops a voice on the wave player.
  SoundRun clicked = RunSoundLines(f, "vhello\nwait 1000\n", "", "50 click\n");
  EXPECT_EQ(clicked.run.state->sound.wave_is_voice, 0);
  // The file lasts a second, but with the click at 50 ms it must sound for less than 4410 frames,
  // or 100 ms.
  EXPECT_LT(LastSoundingFrame(clicked.out) - FirstSoundingFrame(clicked.out), 44100 / 10);
}

TEST(SoundCommands, AnMvVoicePlaysAtTheVoiceLevelAndGivesTheMusicBack) {
  TempFolder f;
  // 441 frames last 10 ms, so the voice is over long before the 100 ms wait ends and the music
  // begins.
  f.Write("voice/hi.mp3", PatternWav(441, 2));
  f.Write("m.wav", PatternWav(44100, 3));
  SoundRun r = RunSoundLines(f, "bgmvol 80\nvoicevol 50\nmvhi\nwait 100\nbgm \"m.wav\"\nwait 10\ngetbgmvol %0\n");
  ASSERT_EQ(r.run.error, "");
  const SoundState& st = r.run.state->sound;
  EXPECT_EQ(st.voice_music, 0);
  // Attenuation is 100 minus the level. 20 therefore matches bgmvol 80, where a voice level left
  // in place would give 50.
  EXPECT_EQ(st.mixer.voices[kMusicVoice].attenuation, 20);
  EXPECT_EQ(r.run.state->vars.num[0], 80);
  // The voice itself played at the voice level.
  const int64_t first = FirstSoundingFrame(r.out);
  // The voice comes before the music, so the first sounding frame belongs to it.
  EXPECT_EQ(r.out[static_cast<size_t>(first * 2)], Scaled(PatternSamples(1, 2)[0], 50));
}

TEST(SoundCommands, DuckingLowersTheMusicWhileChannel0Plays) {
  TempFolder f;
  f.Write("voice/v.wav", PatternWav(44100, 1));
  // The music lasts 3 s and the voice 1 s. The reading at 500 ms falls inside the voice, and the
  // one at 2000 ms falls after it while the music is still playing.
  f.Write("m.wav", PatternWav(44100 * 3, 3));
  SoundRun r = RunSoundLines(f, "bgmvol 100\nbgm \"m.wav\"\ndvv\nwait 500\ngetbgmvol %0\nwait 1500\ngetbgmvol %1\n",
                             "", "");
  ASSERT_EQ(r.run.error, "");
  // bgmdownmode is off: nothing changes.
  EXPECT_EQ(r.run.state->vars.num[0], 100);
  SoundRun d = RunSoundLines(f, "bgmdownmode 1\nbgmvol 100\nbgm \"m.wav\"\ndvv\nwait 500\ngetbgmvol %0\nwait 1500\ngetbgmvol %1\n");
  ASSERT_EQ(d.run.error, "");
  EXPECT_EQ(d.run.state->vars.num[0], 50);   // down to half the base level while the voice plays
  EXPECT_EQ(d.run.state->vars.num[1], 100);  // and back after it
}

TEST(SoundCommands, LoopbgmPlaysTheIntroThenLoopsTheLoopPart) {
  TempFolder f;
  f.Write("intro.wav", PatternWav(4410, 1));
  f.Write("loop.wav", PatternWav(1000, 2));
  SoundRun r = RunSoundLines(f, "bgmvol 50\nloopbgm \"intro.wav\",\"loop.wav\"\nwait 400\n");
  ASSERT_EQ(r.run.error, "");
  EXPECT_EQ(r.run.state->sound.music_recorded, 1);
  const int64_t first = FirstSoundingFrame(r.out);
  // The search starts after the 4410 frames of the intro, so the first hit is the start of the
  // loop part.
  const int64_t loop_start = FirstSoundingFrame(r.out, first + 4410);
  // The loop part follows within one 5 ms pass of the service work, at the music level.
  EXPECT_LE(loop_start - (first + 4410), FrameAtMs(6));
  const std::vector<int32_t> raw = PatternSamples(1000, 2);
  // The three passes must follow each other without a gap: each begins exactly 1000 frames after
  // the one before, and each is compared sample by sample at level 50.
  for (int k = 0; k < 3; ++k)
    for (size_t i = 0; i < raw.size(); ++i)
      ASSERT_EQ(r.out[static_cast<size_t>((loop_start + 1000 * k) * 2) + i], Scaled(raw[i], 50)) << k << " " << i;
  SoundRun stopped = RunSoundLines(f, "loopbgm \"intro.wav\",\"loop.wav\"\nwait 400\nloopbgmstop\nwait 300\n");
  EXPECT_EQ(stopped.run.state->sound.intro_name, "");
  // The last 299 ms of the output must be silent, which allows the stop about 1 ms to take effect
  // before the final 300 ms wait.
  EXPECT_LT(LastSoundingFrame(stopped.out), static_cast<int64_t>(stopped.out.size() / 2) - FrameAtMs(299));
}

TEST(SoundCommands, AutoModeWaitsForTheVoice) {
  TempFolder f;
  f.Write("voice/v.wav", PatternWav(44100 * 2, 1));
  // The voice lasts 2 s; with automode time 100 the text goes on only after it has ended.
  SoundRun r = RunSoundLines(f, "automode_time 100\ntextspeed 0\nmenu_automode\nresettimer\ndvv\nあ@\ngettimer %0\n", "automode\n");
  ASSERT_EQ(r.run.error, "");
  // The timer is reset just before the voice starts. With the 100 ms auto time alone the text
  // would go on near 100, so a reading of at least 2000 shows that it waited for the voice.
  EXPECT_GE(r.run.state->vars.num[0], 2000);
  EXPECT_LE(r.run.state->vars.num[0], 2100);
}

}  // namespace
