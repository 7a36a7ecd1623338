/*
 * Writes the window image to PNG files, at requested times and at the end of the run.
 * StartScreenshotClock must come first: it sizes the list of taken flags, and without it no timed
 * entry is visited.
 */
#include "app/screenshots.h"

#include <cstdio>

#include "app/engine_state.h"
#include "gfx/png_encode.h"
#include "platform/files.h"
#include "platform/headless_backend.h"

int64_t RunElapsedMs(EngineState& s) {
  if (!s.platform) return 0;
  if (s.platform->IsHeadless()) return HeadlessElapsedMs(*s.platform);
  // Unsigned 32-bit subtraction gives the right span even if the clock wrapped once since the
  // start.
  return static_cast<uint32_t>(s.platform->NowMs() - s.screenshots.start_ms);
}

void StartScreenshotClock(EngineState& s) {
  s.screenshots.start_ms = s.platform ? s.platform->NowMs() : 0;
  s.screenshots.taken.assign(s.options.screenshots_at.size(), false);
  TakeDueScreenshots(s);
}

void TakeDueScreenshots(EngineState& s) {
  const std::vector<TimedScreenshot>& wanted = s.options.screenshots_at;
  if (wanted.empty()) return;
  const int64_t now = RunElapsedMs(s);
  for (size_t i = 0; i < wanted.size() && i < s.screenshots.taken.size(); ++i) {
    if (s.screenshots.taken[i] || wanted[i].at_ms > now) continue;
    // Marked before writing, so a failed write is reported once and not tried again on each later
    // call.
    s.screenshots.taken[i] = true;
    WriteScreenshot(s, wanted[i].path);
  }
}

void WriteFinalScreenshot(EngineState& s) {
  if (!s.options.screenshot_path.empty()) WriteScreenshot(s, s.options.screenshot_path);
}

bool WriteScreenshot(EngineState& s, const std::string& host_path) {
  Surface black;
  const Surface* picture = &s.window_image.image;
  if (picture->dib.empty() || picture->dib.bits_per_pixel() != 24) {
    CreateSurface(black, s.screen.width, s.screen.height, 24);
    picture = &black;
  }
  std::string png;
  // The file is written only if encoding succeeded.
  if (!EncodePngRgb24(picture->dib, png) || !WriteFileAtomically(host_path, png)) {
    std::fprintf(stderr, "morvane: cannot write screenshot %s\n", host_path.c_str());
    return false;
  }
  return true;
}
