#pragma once
// Headless frames: what the window shows written as PNG files, at given times of the run's clock
// and when the run ends (whatever the exit status).
#include <cstdint>
#include <string>
#include <vector>

struct EngineState;

struct ScreenshotState {
  uint32_t start_ms = 0;     // clock reading at the start of the run (real-window runs)
  std::vector<bool> taken;   // per --screenshot-at entry
};

// Milliseconds since the start of the run: virtual time headless, the real clock otherwise.
int64_t RunElapsedMs(EngineState& s);
void StartScreenshotClock(EngineState& s);
// Writes every timed screenshot whose time has come and that is not written yet. Called
// whenever the clock moves.
void TakeDueScreenshots(EngineState& s);
// The end-of-run screenshot, when asked for.
void WriteFinalScreenshot(EngineState& s);
// The window image (black at the screen size before it exists) as a PNG file; false on failure
// (reported on stderr).
bool WriteScreenshot(EngineState& s, const std::string& host_path);
