// Sound in a window: the device's callback and the service thread run beside the main thread
// (SDL's dummy drivers, real time). Run under ThreadSanitizer these show the sound lock at work.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/engine_state.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "sound/music_player.h"
#include "sound/sound_channels.h"
#include "sound/sound_output.h"
#include "sound/sound_service.h"
#include "sound/sound_state.h"
#include "sound/sound_test_support.h"

namespace {

struct WindowSound {
  TempFolder folder;
  InFolder inside{folder.path};
  std::unique_ptr<EngineState> state = std::make_unique<EngineState>();
  EngineState& s = *state;
  bool ok = false;
  WindowSound() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    s.platform = CreateSdlBackend(&error);
    if (!s.platform || !s.platform->CreateMainWindow(640, 480)) return;
    OpenSoundOutput(s);
    ok = s.sound.device != nullptr;
  }
  ~WindowSound() {
    if (s.platform) StopSoundAtEnd(s);
  }
  void Write(const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    InvalidateDirectoryCache();
  }
  // Real time passes; the 30 ms housekeeping runs meanwhile, as the window's timer would.
  void Pass(int ms) {
    for (int t = 0; t < ms; t += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (t % 30 == 0) RunSoundHousekeeping(s);
    }
  }
};

TEST(SoundThreads, ChannelsEndAndTheLoopPartStartsWhileTheDevicePulls) {
  WindowSound w;
  if (!w.ok) GTEST_SKIP() << "no audio device";
  w.Write("short.wav", PatternWav(2205, 1));
  w.Write("intro.wav", PatternWav(4410, 2));
  w.Write("loop.wav", PatternWav(4410, 3));
  StartSoundService(w.s);
  StartLoopMusic(w.s, "intro.wav", "loop.wav");
  for (int c = 1; c <= 20; ++c) StartChannelSound(w.s, c, "short.wav", false);
  StartChannelSound(w.s, 0, "short.wav", false);
  EXPECT_TRUE(VoicePlaying(w.s));
  w.Pass(400);
  {
    SoundLock guard(w.s.sound.lock);
    EXPECT_EQ(w.s.sound.loop_music_state, 2);
    for (int c = 1; c <= 20; ++c) EXPECT_EQ(w.s.sound.bank.loaded[c], 0) << c;
  }
  EXPECT_FALSE(VoicePlaying(w.s));
  StopLoopMusic(w.s);
}

TEST(SoundThreads, DuckingOnTheServiceThreadAndFadesOnTheMainThread) {
  WindowSound w;
  if (!w.ok) GTEST_SKIP() << "no audio device";
  w.Write("voice.wav", PatternWav(44100 / 2, 1));
  w.Write("music.wav", PatternWav(44100, 2));
  StartSoundService(w.s);
  {
    SoundLock guard(w.s.sound.lock);
    w.s.sound.bgm_down_mode = 1;
  }
  StartMusic(w.s, "music.wav", true);
  StartChannelSound(w.s, 0, "voice.wav", false);
  w.Pass(300);
  int32_t ducked;
  {
    SoundLock guard(w.s.sound.lock);
    ducked = w.s.sound.music_attenuation;
  }
  EXPECT_EQ(ducked, 50);
  w.Pass(600);
  {
    SoundLock guard(w.s.sound.lock);
    EXPECT_EQ(w.s.sound.music_attenuation, 0);
  }
  // A fade-out on the main thread while the service thread watches channel 0.
  w.s.sound.music_fadeout_ms = 200;
  StopMusic(w.s);
  EXPECT_FALSE(MusicIsPlaying(w.s));
}

}  // namespace
