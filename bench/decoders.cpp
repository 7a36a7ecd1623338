// LZSS and SPB decoding speed, in bytes of decoded output per second, on inputs made by the
// archive tool's encoders: a script-like text and a noisy picture for LZSS; a smooth and a noisy
// 640 x 480 picture for SPB.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "archive/lzss.h"
#include "archive/spb.h"

namespace {

// Makes repeatable inputs from fixed seeds, packs them once with the encoders, then times only the
// decoders. The two shared bench functions take the input or its kind, and the small BM_ wrappers
// choose it. Speed is counted in decoded bytes, so inputs that pack differently can still be
// compared, and the packed share is reported beside it.
std::string ScriptText(size_t size) {
  std::mt19937 random(1);
  std::string text;
  while (text.size() < size) text += "mov %" + std::to_string(random() % 200) + ",%" + std::to_string(random() % 50) + "+1 ; step\n";
  // The loop adds whole lines and may overshoot; the cut gives the exact size, perhaps in
  // mid-line.
  text.resize(size);
  return text;
}

DecodedPicture Picture(int w, int h, bool noisy) {
  std::mt19937 random(2);
  DecodedPicture p;
  p.width = w;
  p.height = h;
  p.bgr.resize(static_cast<size_t>(w * h * 3));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        p.Pixel(x, y)[c] = static_cast<uint8_t>(noisy ? random() : (x + y * 2 + c * 40 + static_cast<int>(random() % 3)));
  return p;
}

void DecodeLzssBench(benchmark::State& state, const std::string& original) {
  std::string packed = EncodeLzss(original);
  // The output has kLzssSlackBytes beyond the text, and the decoder is told the full size, slack
  // included.
  std::vector<uint8_t> out(original.size() + kLzssSlackBytes);
  for (auto _ : state) {
    LzssResult r = DecodeLzss(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), out.data(), out.size());
    benchmark::DoNotOptimize(r.produced);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(original.size()) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  // Packed size over decoded size: below 1 the input shrank, above 1 it grew.
  state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(original.size());
}

void BM_LzssScript(benchmark::State& state) { DecodeLzssBench(state, ScriptText(4 << 20)); }
void BM_LzssNoise(benchmark::State& state) {
  DecodedPicture p = Picture(640, 480, true);
  // The same 640 * 480 * 3 = 921,600 noise bytes that the noisy SPB run packs, since size and seed
  // are equal.
  DecodeLzssBench(state, std::string(p.bgr.begin(), p.bgr.end()));
}

void DecodeSpbBench(benchmark::State& state, bool noisy) {
  DecodedPicture p = Picture(640, 480, noisy);
  std::string packed = EncodeSpb(p);
  // Declared outside the loop, so every pass decodes into the same object.
  DecodedPicture out;
  for (auto _ : state) {
    SpbStatus status = DecodeSpb(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), out);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(out.bgr.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(p.bgr.size()) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(p.bgr.size());
}

void BM_SpbSmooth640x480(benchmark::State& state) { DecodeSpbBench(state, false); }
void BM_SpbNoise640x480(benchmark::State& state) { DecodeSpbBench(state, true); }

}  // namespace

BENCHMARK(BM_LzssScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpbSmooth640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpbNoise640x480)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
