// Sound plug-ins: the calls the engine makes into a game's plug-in, logged by a small module built
// with the tests (tests/sound/plugin/log_plugin.c: it takes files ending in ".plg").
#include <gtest/gtest.h>

#include "sound/sound_test_support.h"

namespace {

std::string PluginLog(const TempFolder& f) { return HostFileContents(f.path + "/plugin.log"); }

TEST(SoundPlugin, PerChannelPluginTakesTheSoundsItOpens) {
  TempFolder f;
  f.Write("mvogg.so", HostFileContents(MORVANE_TEST_SOUND_PLUGIN));
  f.Write("a.plg", "anything");
  f.Write("b.wav", PatternWav(441, 1));
  SoundRun r = RunSoundLines(f,
                             "sevol 80\ndwave 3,\"a.plg\"\ndwave 4,\"b.wav\"\nvoicevol 50\ndwave 0,\"a.plg\"\n"
                             "chvol 3,40\nchvol 3,0\ndwavestop 3\ndwaveload 5,\"a.plg\"\ndwaveplayloop 5\n"
                             "bgm \"a.plg\"\nbgmdownmode 1\ndwave 0,\"a.plg\"\nwait 100\nbgmstop\n");
  ASSERT_EQ(r.run.error, "");
  EXPECT_EQ(PluginLog(f),
            "Initialize 44100 2 16\n"
            "Open 3 a.plg 0 0 -> 1\nPlay 3 0\nVolume 3 -500\n"
            "Open 4 b.wav 0 0 -> 0\n"                       // refused: played built in
            "Open 0 a.plg 0 0 -> 1\nPlay 0 0\nVolume 0 -1250\n"
            "Volume 3 -1500\nVolume 3 -10000\n"             // chvol: 25 x volume - 2500, 0 silent
            "Close 3\n"
            "Open 5 a.plg 0 0 -> 1\nVolume 5 -500\nPlay 5 1\n"
            "Open 199 a.plg 0 0 -> 1\nVolume 199 0\nPlay 199 1\n"  // music on channel 199
            "Close 0\nOpen 0 a.plg 0 0 -> 1\nPlay 0 0\n"
            "Volume 199 -1000\n"                            // the voice lowers the music by 10 dB
            "Volume 0 -1250\n"
            "IsPlaying 0 -> 1\nIsPlaying 0 -> 0\nVolume 199 0\n"  // and gives it back when it ends
            "Close 199\n"
            "Close 5\n"                                     // the end stops looping channels
            "Finalize\n");
  // The refused WAV played built in.
  EXPECT_GE(FirstSoundingFrame(r.out), 0);
}

TEST(SoundPlugin, AllMusicPluginFadesItsMusicAndLeavesMp3BuiltIn) {
  TempFolder f;
  f.Write("dll/mvogg2.so", HostFileContents(MORVANE_TEST_SOUND_PLUGIN));
  f.Write("a.plg", "anything");
  f.Write("m.mp3", PatternWav(4410, 2));  // the built-in player tells the kind by the bytes
  SoundRun r = RunSoundLines(f,
                             "bgmfadein 1000\nbgm \"(2.5)a.plg\"\nbgmfadeout 500\nbgmstop\nbgmfadein 0\n"
                             "bgm \"a.plg\"\nmp3 \"m.mp3\"\nvoicevol 40\nsevol 100\nwait 10\n");
  ASSERT_EQ(r.run.error, "");
  std::string effects;
  for (int c = 1; c <= 197; ++c) effects += "Volume " + std::to_string(c) + " 0\n";
  EXPECT_EQ(PluginLog(f),
            "Initialize 44100 2 16\n"
            "Open 199 a.plg 0 0 -> 1\nVolume 199 0\nPlay2 199 2.50\nFade 199 -2500 0 1000 0\n"
            "Fade 199 0 -10000 500 1\n"                     // the stop fades and closes it
            "Open 198 a.plg 0 0 -> 1\nPlay 198 1\nVolume 198 0\n"  // the next music on the other channel
            "Fade 198 0 -10000 500 1\n"
            "Volume 0 -1500\n" +                            // every channel's level goes to the plug-in
                effects + "Finalize\n");
  EXPECT_GE(FirstSoundingFrame(r.out), 0);  // the MP3 name played built in
}

TEST(SoundPlugin, AModuleWithoutEveryEntryIsNotUsed) {
  TempFolder f;
  // The test effect module is a shared object without the sound entries.
  f.Write("mvogg.so", HostFileContents(MORVANE_TEST_EFFECT_MODULE));
  f.Write("b.wav", PatternWav(441, 1));
  SoundRun r = RunSoundLines(f, "dwave 4,\"b.wav\"\nwait 20\n");
  ASSERT_EQ(r.run.error, "");
  EXPECT_GE(FirstSoundingFrame(r.out), 0);
}

TEST(SoundPlugin, WithAPluginOggNeedsTheDecoderModuleThatIsNotLoaded) {
  TempFolder f;
  f.Write("mvogg.so", HostFileContents(MORVANE_TEST_SOUND_PLUGIN));
  f.Write("x.ogg", "OggS");
  SoundRun r = RunSoundLines(f, "dwave 4,\"x.ogg\"\n");
  EXPECT_EQ(r.run.error, "エラー: oggdec.dllがありません。");
}

TEST(SoundPlugin, ConvertersTurnOtherExtensionsIntoPlayableFilesOfTheirOwn) {
  TempFolder f;
  f.Write("conv.so", HostFileContents(MORVANE_TEST_SOUND_PLUGIN));
  f.Write("a.snd", PatternWav(441, 1));
  f.Write("b.snd", PatternWav(441, 2));
  SoundRun r = RunSoundLines(f, "dwave 1,\"a.snd\"\nwave \"b.snd\"\nwait 20\n", "soundpressplgin \"conv.dll|snd\"\n");
  ASSERT_EQ(r.run.error, "");
  // Every conversion has a source and a destination of its own in the private temporary folder.
  EXPECT_EQ(PluginLog(f), "expand sound1.snd sound2.wav\nexpand sound3.snd sound4.wav\n");
  const int64_t first = FirstSoundingFrame(r.out);
  ASSERT_GE(first, 0);
  const std::vector<int32_t> a = PatternSamples(1, 1), b = PatternSamples(1, 2);
  EXPECT_EQ(r.out[static_cast<size_t>(first * 2)], a[0] + b[0]);
  // Without a row for the extension the file cannot be opened.
  SoundRun none = RunSoundLines(f, "dwave 1,\"a.snd\"\n");
  EXPECT_EQ(none.run.error, "ロードエラー: ファイルa.sndを開けません。");
}

}  // namespace
