// Sound: the mixer with 200 playing channels against a plain saturating 16-bit add over the same
// samples in the same run; the memory of 200 loaded one-second effects against their 44.1 kHz PCM
// size; and the latency of a dwave in a real window: from the command to the first device buffer
// that carries the sound, plus that buffer's length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "sound/mixer.h"
#include "sound/sound_decode.h"

namespace {

constexpr int32_t kVoices = 200;
constexpr int32_t kFrames = 1024;  // one device buffer

std::vector<SharedPcm> Effects(int32_t count, int32_t frames) {
  std::mt19937 random(7);
  std::vector<SharedPcm> sounds;
  for (int32_t v = 0; v < count; ++v) {
    auto p = std::make_shared<PcmSound>();
    p->samples.resize(static_cast<size_t>(frames) * 2);
    for (int16_t& x : p->samples) x = static_cast<int16_t>(static_cast<int32_t>(random() % 20000) - 10000);
    sounds.push_back(p);
  }
  return sounds;
}

void BM_Mixer200Channels(benchmark::State& state) {
  const auto sounds = Effects(kVoices, 44100);
  Mixer m;
  for (int32_t v = 0; v < kVoices; ++v) {
    SetVoiceSound(m, v, sounds[static_cast<size_t>(v)]);
    m.voices[v].attenuation = v % 40;  // levels other than full: every voice is scaled
    StartVoice(m, v, true);
  }
  std::vector<int16_t> out(kFrames * 2);
  for (auto _ : state) {
    MixFrames(m, out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(kFrames) / 44100.0,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mixer200Channels);

// The reference: each voice's samples added to the output with 16-bit saturation, no gain.
void BM_PlainSaturatingAdd200(benchmark::State& state) {
  const auto sounds = Effects(kVoices, 44100);
  std::vector<int16_t> out(kFrames * 2);
  int64_t position = 0;
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0);
    const size_t at = static_cast<size_t>(position % (44100 - kFrames)) * 2;
    for (const SharedPcm& s : sounds) {
      const int16_t* src = s->samples.data() + at;
      int16_t* __restrict dst = out.data();
      for (size_t i = 0; i < out.size(); ++i) dst[i] = static_cast<int16_t>(std::clamp(dst[i] + src[i], -32768, 32767));
    }
    position += kFrames;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(kFrames) / 44100.0,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainSaturatingAdd200);

// 200 one-second effects as games ship them (22050 Hz mono WAV), loaded as the sound channels
// load them. Reports the bytes held against their 44.1 kHz stereo PCM size.
std::string OneSecondWav(int32_t seed) {
  std::string data;
  for (int32_t i = 0; i < 22050; ++i) {
    const int16_t v = static_cast<int16_t>(8000 * std::sin(i * 0.05 * (1 + seed % 7)));
    data.push_back(static_cast<char>(v & 0xFF));
    data.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  return "RIFF" + le32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) +
         le32(22050) + le32(44100) + std::string("\x02\x00\x10\x00", 4) + "data" + le32(static_cast<uint32_t>(data.size())) + data;
}

void BM_Load200OneSecondEffects(benchmark::State& state) {
  std::vector<std::string> files;
  for (int32_t i = 0; i < kVoices; ++i) files.push_back(OneSecondWav(i));
  double ratio = 0;
  for (auto _ : state) {
    std::vector<SharedPcm> loaded;
    size_t bytes = 0;
    for (const std::string& f : files) {
      auto p = std::make_shared<PcmSound>();
      if (!DecodeWav(f, *p)) state.SkipWithError("a WAV did not decode");
      bytes += p->Bytes() + sizeof(PcmSound);
      loaded.push_back(std::move(p));
    }
    ratio = static_cast<double>(bytes) / (kVoices * 44100.0 * 4);
    benchmark::DoNotOptimize(loaded.data());
  }
  state.counters["bytes_per_pcm_byte"] = ratio;
}
BENCHMARK(BM_Load200OneSecondEffects)->Unit(benchmark::kMillisecond);

// A dwave in a window: the voice is started under the lock as the command does; the latency is
// the time until the device's callback first mixes it: the buffer it fills is the next one the
// device plays, so that is when it is heard (less the device's own output delay, which depends on
// the hardware). Needs a display and an audio device (SDL's dummy drivers do for a check).
struct LatencyProbe {
  std::mutex lock;
  Mixer mixer;
  std::atomic<int64_t> heard_ns{0};
  std::chrono::steady_clock::time_point start;
};

void Render(void* context, int16_t* out, int32_t frames) {
  auto* p = static_cast<LatencyProbe*>(context);
  std::lock_guard<std::mutex> guard(p->lock);
  const bool was_playing = p->mixer.voices[1].playing;
  MixFrames(p->mixer, out, frames);
  if (was_playing && p->heard_ns == 0)
    p->heard_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - p->start).count();
}

void BM_DwaveLatencyInAWindow(benchmark::State& state) {
  std::string error;
  auto backend = CreateSdlBackend(&error);
  if (!backend || !backend->CreateMainWindow(640, 480)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  LatencyProbe probe;
  auto device = backend->OpenAudioDevice(&Render, &probe, &error);
  if (!device) {
    state.SkipWithError(("no audio device: " + error).c_str());
    return;
  }
  device->SetRunning(true);
  const auto sound = Effects(1, 4410)[0];
  double total_ms = 0, worst_ms = 0;
  int64_t n = 0;
  for (auto _ : state) {
    // A random moment within the device's cycle, as a command comes.
    std::this_thread::sleep_for(std::chrono::microseconds(5000 + (n * 7919) % 23000));
    {
      std::lock_guard<std::mutex> guard(probe.lock);
      probe.heard_ns = 0;
      probe.start = std::chrono::steady_clock::now();
      SetVoiceSound(probe.mixer, 1, sound);
      StartVoice(probe.mixer, 1, false);
    }
    while (probe.heard_ns == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double ms = probe.heard_ns / 1e6;
    total_ms += ms;
    worst_ms = std::max(worst_ms, ms);
    ++n;
  }
  device->SetRunning(false);
  state.counters["latency_ms"] = total_ms / static_cast<double>(std::max<int64_t>(n, 1));
  state.counters["worst_ms"] = worst_ms;
  state.counters["buffer_ms"] = 1000.0 * device->BufferFrames() / 44100.0;
}
BENCHMARK(BM_DwaveLatencyInAWindow)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
