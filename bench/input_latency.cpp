// Input-to-screen latency of a click wait, and the processor time an idle click wait uses.
//
// A small game shows one coloured square a page, green and blue in turn, and waits at the end of
// each page. Each click ends the wait; the next page's square is drawn and shown. The latency of
// a click is the time from the click's release reaching the engine's input to the end of the
// first frame presented that shows the next square (the present returns).
//
//   headless  the headless back end on its virtual clock: the click is scripted at a virtual time;
//             the latency is virtual milliseconds (poll steps, present pacing), exact and
//             repeatable.
//   window    the SDL back end in a real window (run it on a desktop or under xvfb-run): a second
//             thread pushes each click into SDL's event queue at a wall-clock time a little after
//             the previous page showed; the latency is wall time. Before the clicks, the engine
//             sits in its first click wait for a while, and the processor time the whole process
//             used in that span is reported as a share of one core.
//
// usage: bench_input_latency headless|window [CLICKS] [IDLE_SECONDS]
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/engine_state.h"
#include "app/run_loop.h"
#include "platform/headless_backend.h"
#include "platform/working_folder.h"

namespace {

constexpr uint8_t kGreen[3] = {0, 255, 0};  // B, G, R
constexpr uint8_t kBlue[3] = {255, 0, 0};

double WallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

bool FrameHasColour(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride, const uint8_t* bgr) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(stride) * static_cast<size_t>(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = row + 3 * x;
      if (p[0] == bgr[0] && p[1] == bgr[1] && p[2] == bgr[2]) return true;
    }
  }
  return false;
}

// What the measuring side knows: when each click was released into the engine's input, and
// when the page it asked for was first presented.
struct Measurements {
  std::mutex lock;
  std::vector<double> released;   // per click
  std::vector<double> shown;      // per click, the present that showed its page
  int32_t pages_shown = 0;        // pages seen so far (the first page counts as 1)
  std::atomic<bool> engine_done{false};
  std::atomic<uint32_t> window_id{0};
};

// Passes every call to the real back end; notes the release of each left click and the frames
// that show the next page.
class MeasuringBackend final : public PlatformBackend {
 public:
  MeasuringBackend(std::unique_ptr<PlatformBackend> inner, Measurements& m, bool virtual_clock)
      : inner_(std::move(inner)), m_(m), virtual_clock_(virtual_clock) {}

  bool IsHeadless() const override { return inner_->IsHeadless(); }
  uint32_t NowMs() override { return inner_->NowMs(); }
  void SleepMs(uint32_t ms) override { inner_->SleepMs(ms); }
  void IdleTick() override { inner_->IdleTick(); }
  bool PollEvent(PlatformMessage& out) override { return inner_->PollEvent(out); }
  bool IsKeyDown(int32_t vk) override { return inner_->IsKeyDown(vk); }
  void GetMousePosition(int32_t& x, int32_t& y) override { inner_->GetMousePosition(x, y); }
  void SetMousePosition(int32_t x, int32_t y) override { inner_->SetMousePosition(x, y); }
  bool IsForeground() override { return inner_->IsForeground(); }
  void SetPointerVisible(bool visible) override { inner_->SetPointerVisible(visible); }
  void SetPointerImage(const uint8_t* bgra, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) override {
    inner_->SetPointerImage(bgra, width, height, hot_x, hot_y);
  }
  bool CreateMainWindow(int32_t width, int32_t height) override {
    const bool made = inner_->CreateMainWindow(width, height);
    if (made && !virtual_clock_) {
      for (uint32_t id = 1; id < 64; ++id) {
        if (SDL_GetWindowFromID(id) != nullptr) m_.window_id = id;
      }
    }
    return made;
  }
  void ResizeMainWindow(int32_t width, int32_t height) override { inner_->ResizeMainWindow(width, height); }
  void SetWindowTitle(const std::string& title_sjis) override { inner_->SetWindowTitle(title_sjis); }
  void ShowMainWindow(bool show) override { inner_->ShowMainWindow(show); }
  bool SetFullScreen(bool full) override { return inner_->SetFullScreen(full); }
  void MinimizeWindow() override { inner_->MinimizeWindow(); }
  void SetMenuStripHeight(int32_t height) override { inner_->SetMenuStripHeight(height); }
  void DestroyMainWindow() override { inner_->DestroyMainWindow(); }
  void PresentFrame(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride) override {
    inner_->PresentFrame(pixels, width, height, stride);
    const double now = Now();
    std::lock_guard<std::mutex> g(m_.lock);
    // Frames are looked at only while a page is awaited, so that the idle figure is the engine's.
    // (On the virtual clock the looking costs no time.)
    const bool awaited = virtual_clock_ || m_.pages_shown == 0 || m_.released.size() > m_.shown.size();
    if (!awaited) return;
    // Page n (from 1) shows green when n is odd, blue when it is even.
    const int32_t next = m_.pages_shown + 1;
    if (!FrameHasColour(pixels, width, height, stride, next % 2 == 1 ? kGreen : kBlue)) return;
    m_.pages_shown = next;
    if (next >= 2) m_.shown.push_back(now);
  }
  void PresentOverlay(const uint8_t* bgra, int32_t width, int32_t height) override {
    inner_->PresentOverlay(bgra, width, height);
  }
  bool ShowsOverlay() const override { return inner_->ShowsOverlay(); }
  int32_t DisplayRefreshHz() override { return inner_->DisplayRefreshHz(); }
  int32_t MessageBox(const std::string& text_sjis, const std::string& caption_sjis, int32_t style) override {
    return inner_->MessageBox(text_sjis, caption_sjis, style);
  }
  int32_t ScreenBitsPerPixel() override { return inner_->ScreenBitsPerPixel(); }

 private:
  double Now() { return virtual_clock_ ? static_cast<double>(inner_->NowMs()) : WallMs(); }

  std::unique_ptr<PlatformBackend> inner_;
  Measurements& m_;
  bool virtual_clock_;
};

// The game: a page of one green square, a page of one blue square, and so on; `clicks` clicks
// later it ends.
void WriteGame(const std::string& folder, int32_t clicks) {
  // Shift_JIS: "■" is 0x81 0xA1.
  std::string script =
      "*define\ngame\n*start\ntextspeed 0\nmov %1," + std::to_string(clicks) +
      "\n*page\n#00FF00\x81\xA1\\\ndec %1\nif %1 == 0 end\n#0000FF\x81\xA1\\\ndec %1\nif %1 == 0 end\ngoto *page\n";
  std::ofstream(folder + "/0.txt", std::ios::binary) << script;
}

void PushClick(uint32_t window_id, int32_t x, int32_t y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window_id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

// Waits (wall time) until the condition holds or the engine has ended; false in the second case.
template <typename F>
bool WaitUntil(Measurements& m, F condition) {
  for (;;) {
    {
      std::lock_guard<std::mutex> g(m.lock);
      if (condition()) return true;
    }
    if (m.engine_done) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Report(const char* mode, const char* unit, Measurements& m) {
  std::vector<double> latency;
  for (size_t i = 0; i < m.shown.size() && i < m.released.size(); ++i) latency.push_back(m.shown[i] - m.released[i]);
  if (latency.empty()) {
    std::printf("%s: no click was measured\n", mode);
    return;
  }
  std::sort(latency.begin(), latency.end());
  double sum = 0;
  for (double v : latency) sum += v;
  auto at = [&](double q) { return latency[static_cast<size_t>(q * static_cast<double>(latency.size() - 1) + 0.5)]; };
  std::printf("%s: %zu clicks, click release to the next page presented: median %.2f %s, mean %.2f, p90 %.2f, max %.2f\n",
              mode, latency.size(), at(0.5), unit, sum / static_cast<double>(latency.size()), at(0.9), latency.back());
}

int RunHeadless(const std::string& folder, int32_t clicks) {
  Measurements m;
  HeadlessOptions h;
  std::string input, error;
  // Clicks at irregular virtual times, so that they fall at every phase of the poll and present
  // steps: 2000 ms and then 317 ms apart.
  for (int32_t i = 0; i < clicks; ++i) {
    const int32_t at = 2000 + 317 * i;
    input += std::to_string(at) + " click\n";
    // The runner keeps the button down for kHeadlessMinimumPressMs: the release is available
    // from then on, whether or not the engine is polling at that moment.
    m.released.push_back(kHeadlessClockStartMs + at + static_cast<double>(kHeadlessMinimumPressMs));
  }
  if (!ParseScriptedInput(input, h.inputs, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto state = std::make_unique<EngineState>();
  state->options.headless = true;
  state->options.game_dir = folder;
  state->options.max_time_ms = 2000 + 317 * clicks + 10000;
  state->platform = std::make_unique<MeasuringBackend>(CreateHeadlessBackend(std::move(h)), m, true);
  if (!ChangeToGameFolder(folder)) return 1;
  const int status = RunEngineWithState(*state);
  if (status != 0) std::fprintf(stderr, "the engine ended with status %d\n", status);
  Report("headless (virtual clock)", "ms", m);
  return status;
}

int RunWindow(const std::string& folder, int32_t clicks, int32_t idle_seconds) {
  Measurements m;
  std::string error;
  std::unique_ptr<PlatformBackend> sdl = CreateSdlBackend(&error);
  if (!sdl) {
    std::fprintf(stderr, "cannot open the display: %s\n", error.c_str());
    return 1;
  }
  auto state = std::make_unique<EngineState>();
  state->options.game_dir = folder;
  state->platform = std::make_unique<MeasuringBackend>(std::move(sdl), m, false);
  if (!ChangeToGameFolder(folder)) return 1;

  double idle_cpu_share = -1;
  std::thread driver([&] {
    if (!WaitUntil(m, [&] { return m.pages_shown >= 1 && m.window_id != 0; })) return;
    // The first click wait, left alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpu0 = ProcessCpuMs(), wall0 = WallMs();
    std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
    idle_cpu_share = (ProcessCpuMs() - cpu0) / (WallMs() - wall0);
    for (int32_t i = 0; i < clicks; ++i) {
      const int32_t page = i + 1;
      if (!WaitUntil(m, [&] { return m.pages_shown >= page; })) return;
      // Somewhere between 60 and 140 ms after the page showed, at every phase of the polls.
      std::this_thread::sleep_for(std::chrono::milliseconds(60 + (i * 37) % 80));
      {
        std::lock_guard<std::mutex> g(m.lock);
        m.released.push_back(WallMs());
      }
      PushClick(m.window_id, 320, 300);
    }
  });
  const int status = RunEngineWithState(*state);
  m.engine_done = true;
  driver.join();
  if (status != 0) std::fprintf(stderr, "the engine ended with status %d\n", status);
  if (idle_cpu_share >= 0) {
    std::printf("window: idle click wait used %.2f%% of one core over %d s\n", idle_cpu_share * 100.0, idle_seconds);
  }
  Report("window (wall clock)", "ms", m);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const int32_t clicks = argc > 2 ? std::atoi(argv[2]) : 40;
  const int32_t idle_seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  if ((mode != "headless" && mode != "window") || clicks < 1 || idle_seconds < 1) {
    std::fprintf(stderr, "usage: bench_input_latency headless|window [CLICKS] [IDLE_SECONDS]\n");
    return 2;
  }
  char folder_template[] = "/tmp/morvane-latency-XXXXXX";
  if (mkdtemp(folder_template) == nullptr) return 1;
  const std::string folder = folder_template;
  WriteGame(folder, clicks);
  const int status = mode == "headless" ? RunHeadless(folder, clicks) : RunWindow(folder, clicks, idle_seconds);
  std::filesystem::remove_all(folder);
  return status;
}
