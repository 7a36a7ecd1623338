// The effects that move whole columns and rows (blinds, sweeps, scrolls), the mosaics and the
// hold.
#include "gfx/effect_frames.h"

#include <algorithm>
#include <array>

#include "gfx/effect_pixels.h"

int64_t NextEffectLevel(EffectRun& run, uint32_t start, int64_t current, int64_t top) {
  const int64_t duration = run.duration;
  const int64_t elapsed = static_cast<uint32_t>(run.pace.now() - start);
  const int64_t level = 1 + elapsed * (top - 1) / duration;
  if (level > current) return level;
  const int64_t due = (current * duration + top - 2) / (top - 1);  // first time the level passes current
  if (!WaitForStep(run, start, due)) return -1;
  return current + 1;
}

EffectEnd RunBlinds(EffectRun& run, bool rows, bool reverse) {
  const PixelRect& r = run.rect;
  const uint32_t start = run.pace.now();
  for (int32_t step = 0; step < 16; ++step) {
    const int32_t k = reverse ? 15 - step : step;
    if (rows) {
      for (int32_t y = r.y1 + k; y <= r.y2; y += 16) CopyRow(*run.window, *run.new_frame, y, r.x1, r.x2);
    } else {
      for (int32_t x = r.x1 + k; x <= r.x2; x += 16) CopyColumn(*run.window, *run.new_frame, x, r.y1, r.y2);
    }
    if (!run.pace.show(r)) return EffectEnd::Cut;
    if (!WaitForStep(run, start, int64_t{run.duration} * (step + 1) / 16)) return EffectEnd::Cut;
  }
  return EffectEnd::Completed;
}

namespace {

constexpr int32_t kSweepBand = 24;  // lines per step, 23 pixels apart
constexpr int32_t kSweepGap = 23;

}  // namespace

std::vector<int32_t> SweepSteps(int32_t extent, bool rows, bool reverse) {
  // The last line of the screen is line p - 23 * 23 of the last step at the latest, so the steps
  // run at least that far even where the nominal length falls short (narrow or short screens).
  const int64_t nominal = rows ? int64_t{extent} * 1010 / 480 - 1 : int64_t{extent} * 1170 / 640 - 1;
  const int64_t last = std::max<int64_t>(nominal, int64_t{extent} - 1 + kSweepGap * (kSweepBand - 1));
  std::vector<int32_t> steps;
  if (reverse) {
    for (int64_t p = last; p >= 0; p -= kSweepBand) steps.push_back(static_cast<int32_t>(p));
  } else {
    for (int64_t p = 0; p <= last; p += kSweepBand) steps.push_back(static_cast<int32_t>(p));
  }
  return steps;
}

EffectEnd RunSweep(EffectRun& run, bool rows, bool reverse) {
  const PixelRect& r = run.rect;
  const int32_t extent = rows ? run.screen_height : run.screen_width;
  const int64_t divisor = rows ? 20160 : 30720;
  const std::vector<int32_t> steps = SweepSteps(extent, rows, reverse);
  const uint32_t start = run.pace.now();
  for (size_t i = 0; i < steps.size(); ++i) {
    for (int32_t j = 0; j < kSweepBand; ++j) {
      const int32_t line = steps[i] - kSweepGap * j;
      if (rows) {
        if (line >= r.y1 && line <= r.y2) CopyRow(*run.window, *run.new_frame, line, r.x1, r.x2);
      } else {
        if (line >= r.x1 && line <= r.x2) CopyColumn(*run.window, *run.new_frame, line, r.y1, r.y2);
      }
    }
    if (!run.pace.show(r)) return EffectEnd::Cut;
    const int64_t due = int64_t{run.duration} * extent * static_cast<int64_t>(i + 1) / divisor;
    if (!WaitForStep(run, start, due)) return EffectEnd::Cut;
  }
  return EffectEnd::Completed;
}

EffectEnd RunScroll(EffectRun& run, int32_t kind) {
  const PixelRect& r = run.rect;
  const bool horizontal = kind == 11 || kind == 12;
  const int32_t band = horizontal ? 8 : 6;
  const int32_t extent = horizontal ? RectWidth(r) : RectHeight(r);
  const int64_t screen_extent = horizontal ? run.screen_width : run.screen_height;
  const int64_t divisor = horizontal ? 51200 : 38400;
  Surface& window = *run.window;
  const Surface& fresh = *run.new_frame;
  const size_t row_bytes = 3 * static_cast<size_t>(RectWidth(r));
  const uint32_t start = run.pace.now();
  int64_t step = 0;
  // `done` lines of the new frame are in. Each step moves what is in `n` lines further (the
  // lines pushed past the far edge drop out) and brings the next `n` lines of the new frame in
  // at the near edge; n is the band, or what is left on the last step.
  for (int32_t done = 0; done < extent; ++step) {
    const int32_t n = std::min(band, extent - done);
    done += n;
    const size_t moved = 3 * static_cast<size_t>(extent - n);
    const size_t fresh_bytes = 3 * static_cast<size_t>(n);
    switch (kind) {
      case 11:  // from the left: the new frame's columns extent - done ... enter at the left edge
        for (int32_t y = r.y1; y <= r.y2; ++y) {
          std::memmove(PixelAt(window, r.x1 + n, y), PixelAt(window, r.x1, y), moved);
          std::memcpy(PixelAt(window, r.x1, y), PixelAt(fresh, r.x1 + extent - done, y), fresh_bytes);
        }
        break;
      case 12:  // from the right: the new frame's columns done - n ... enter at the right edge
        for (int32_t y = r.y1; y <= r.y2; ++y) {
          std::memmove(PixelAt(window, r.x1, y), PixelAt(window, r.x1 + n, y), moved);
          std::memcpy(PixelAt(window, r.x2 - n + 1, y), PixelAt(fresh, r.x1 + done - n, y), fresh_bytes);
        }
        break;
      case 13:  // from the top: the new frame's rows extent - done ... enter at the top edge
        for (int32_t y = r.y2; y >= r.y1 + n; --y) std::memcpy(PixelAt(window, r.x1, y), PixelAt(window, r.x1, y - n), row_bytes);
        for (int32_t i = 0; i < n; ++i)
          std::memcpy(PixelAt(window, r.x1, r.y1 + i), PixelAt(fresh, r.x1, r.y1 + extent - done + i), row_bytes);
        break;
      default:  // 14, from the bottom: the new frame's rows done - n ... enter at the bottom edge
        for (int32_t y = r.y1; y <= r.y2 - n; ++y) std::memcpy(PixelAt(window, r.x1, y), PixelAt(window, r.x1, y + n), row_bytes);
        for (int32_t i = 0; i < n; ++i)
          std::memcpy(PixelAt(window, r.x1, r.y2 - n + 1 + i), PixelAt(fresh, r.x1, r.y1 + done - n + i), row_bytes);
        break;
    }
    if (!run.pace.show(r)) return EffectEnd::Cut;
    if (!WaitForStep(run, start, int64_t{run.duration} * screen_extent * (step + 1) / divisor)) return EffectEnd::Cut;
  }
  return EffectEnd::Completed;
}

void MosaicFrame(Surface& out, const Surface& source, const PixelRect& rect, int32_t block) {
  // Block rows are counted upward from the bottom row of the picture (bottom-up row 0); a block
  // starting at bottom-up row b covers screen rows height - 1 - b - (block - 1) ... height - 1 - b.
  const int32_t height = source.dib.height;
  const int32_t bottom_first = (height - 1 - rect.y2) / block * block;  // first block row touching the rect
  for (int32_t b = bottom_first; b <= height - 1 - rect.y1; b += block) {
    const int32_t colour_y = height - 1 - b;  // the block's bottom row, top-down
    const int32_t y_low = std::min(rect.y2, colour_y);
    const int32_t y_high = std::max(rect.y1, colour_y - block + 1);
    for (int32_t bx = rect.x1 / block * block; bx <= rect.x2; bx += block) {
      uint8_t colour[3];
      std::memcpy(colour, PixelAt(source, bx, colour_y), 3);
      const int32_t x_low = std::max(rect.x1, bx);
      const int32_t x_high = std::min(rect.x2, bx + block - 1);
      for (int32_t y = y_high; y <= y_low; ++y) {
        uint8_t* p = PixelAt(out, x_low, y);
        for (int32_t x = x_low; x <= x_high; ++x, p += 3) std::memcpy(p, colour, 3);
      }
    }
  }
}

EffectEnd RunMosaic(EffectRun& run, bool mosaic_in) {
  // Narrow screens stop at blocks of 80 and show each for twice as long.
  const bool narrow = run.screen_width < 640;
  const std::vector<int32_t> up = narrow ? std::vector<int32_t>{5, 10, 20, 40, 80}
                                         : std::vector<int32_t>{5, 10, 20, 40, 80, 160};
  const int64_t frame_share = narrow ? 2 : 1;  // tenths of the duration per frame
  const Surface* source = run.new_frame;
  if (!mosaic_in) {
    CopyArea(*run.scratch, *run.old_frame, FullRect(run.screen_width, run.screen_height));
    source = run.scratch;
  }
  const uint32_t start = run.pace.now();
  for (size_t i = 0; i < up.size(); ++i) {
    const int32_t block = mosaic_in ? up[up.size() - 1 - i] : up[i];
    MosaicFrame(*run.old_frame, *source, run.rect, block);
    CopyArea(*run.window, *run.old_frame, run.rect);
    if (!run.pace.show(run.rect)) return EffectEnd::Cut;
    if (!WaitForStep(run, start, int64_t{run.duration} * frame_share * static_cast<int64_t>(i + 1) / 10))
      return EffectEnd::Cut;
  }
  return EffectEnd::Completed;
}

EffectEnd RunHold(EffectRun& run) {
  CopyArea(*run.scratch, *run.old_frame, FullRect(run.screen_width, run.screen_height));
  const uint32_t start = run.pace.now();
  for (int64_t step = 0; step < 10; ++step) {
    CopyArea(*run.window, *run.old_frame, run.rect);
    if (!run.pace.show(run.rect)) return EffectEnd::Cut;
    if (!WaitForStep(run, start, int64_t{run.duration} * (step + 1) / 10)) return EffectEnd::Cut;
  }
  return EffectEnd::Completed;
}
