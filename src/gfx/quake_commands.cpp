// The screen shakes: the ScreenBuffer copied into the window image at an offset, the uncovered
// bands black, step after step, and finally the unshifted copy.
#include <algorithm>
#include <vector>

#include "app/engine_state.h"
#include "app/message_pump.h"
#include "gfx/fill_copy.h"
#include "gfx/window_image.h"
#include "app/command_registry.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/random.h"
#include "script/scanner.h"

namespace {

// Offsets past the screen all look the same (all black); holding them there keeps the arithmetic
// of absurd amplitudes in range.
int32_t HeldOffset(int64_t offset) { return static_cast<int32_t>(std::clamp<int64_t>(offset, -65536, 65536)); }

// One frame of a shake: the ScreenBuffer shown shifted by (dx, dy).
void ShowShifted(EngineState& s, int32_t dx, int32_t dy) {
  Surface& window = s.window_image.image;
  const int32_t w = s.screen.width;
  const int32_t h = s.screen.height;
  CopySurfaceRect(window, dx, dy, w, h, s.scene.screen_buffer, 0, 0);
  if (dx > 0) FillSurfaceRect(window, PixelRect{0, 0, dx - 1, h - 1}, 0);
  if (dx < 0) FillSurfaceRect(window, PixelRect{w + dx, 0, w - 1, h - 1}, 0);
  if (dy > 0) FillSurfaceRect(window, PixelRect{0, 0, w - 1, dy - 1}, 0);
  if (dy < 0) FillSurfaceRect(window, PixelRect{0, h + dy, w - 1, h - 1}, 0);
  ShowWindowArea(s, FullRect(w, h));
}

// Pumps messages until ms milliseconds have passed since start.
void WaitSince(EngineState& s, uint32_t start, int64_t ms) {
  for (;;) {
    if (static_cast<uint32_t>(NowMs(s) - start) >= ms) return;
    if (PumpMessage(s)) continue;
    const int64_t elapsed = static_cast<uint32_t>(NowMs(s) - start);
    if (elapsed >= ms) return;
    SleepMs(s, static_cast<uint32_t>(std::min<int64_t>(ms - elapsed, 2)));
  }
}

void ReadAmplitudeAndDuration(EngineState& s, int32_t& amplitude, int32_t& duration) {
  amplitude = ReadExpression(s);
  ExpectComma(s);
  duration = ReadExpression(s);
}

void cmd_quake(EngineState& s) {
  int32_t amplitude, duration;
  ReadAmplitudeAndDuration(s, amplitude, duration);
  const int32_t steps = duration / 100;
  for (int32_t i = 0; i < steps; ++i) {
    const uint32_t start = NowMs(s);
    const int32_t dx = HeldOffset(int64_t{amplitude} * (DrawRandom(s) % 7 - 3));
    const int32_t dy = HeldOffset(int64_t{amplitude} * (DrawRandom(s) % 7 - 3));
    ShowShifted(s, dx, dy);
    WaitSince(s, start, 100);
  }
  ShowShifted(s, 0, 0);
}

// The offsets of one damped pass: 0 up to +16a and back, then down to -16a and back, in steps
// of 4a.
std::vector<int32_t> PassOffsets(int32_t a) {
  std::vector<int32_t> offsets;
  const int64_t step = 4 * int64_t{a};
  for (int32_t i = 0; i <= 4; ++i) offsets.push_back(HeldOffset(step * i));
  for (int32_t i = 3; i >= 0; --i) offsets.push_back(HeldOffset(step * i));
  for (int32_t i = 1; i <= 4; ++i) offsets.push_back(HeldOffset(-step * i));
  for (int32_t i = 3; i >= 0; --i) offsets.push_back(HeldOffset(-step * i));
  return offsets;
}

void DampedShake(EngineState& s, bool horizontal) {
  int32_t amplitude, duration;
  ReadAmplitudeAndDuration(s, amplitude, duration);
  // A zero amplitude or duration has nothing to shake (and the step time would divide by zero).
  if (amplitude <= 0 || duration <= 0) return;
  const int64_t step_ms = duration / (int64_t{amplitude} * 16);
  for (int32_t k = 0; k < amplitude; ++k) {
    for (int32_t offset : PassOffsets(amplitude - k)) {
      const uint32_t start = NowMs(s);
      ShowShifted(s, horizontal ? offset : 0, horizontal ? 0 : offset);
      WaitSince(s, start, step_ms);
    }
  }
  ShowShifted(s, 0, 0);
}

void cmd_quakex(EngineState& s) { DampedShake(s, true); }
void cmd_quakey(EngineState& s) { DampedShake(s, false); }

}  // namespace

void RegisterQuakeCommands(CommandTable& t) {
  BindCommand(t, "quake", cmd_quake);
  BindCommand(t, "quakex", cmd_quakex);
  BindCommand(t, "quakey", cmd_quakey);
}
