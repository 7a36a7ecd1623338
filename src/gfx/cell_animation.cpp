#include "gfx/cell_animation.h"

#include <algorithm>

namespace {

// Delays this long are how text pictures and "no animation" pictures say they never move.
constexpr int64_t kNeverDelay = 16777215;

}  // namespace

int64_t CurrentCellDelay(const Surface& picture) {
  if (picture.cell_delay != kPerCellDelays) return picture.cell_delay;
  const int32_t cell = std::clamp(picture.cell, 0, std::max(0, picture.cells - 1));
  if (static_cast<size_t>(cell) >= picture.delay_table.size()) return 0;
  return picture.delay_table[static_cast<size_t>(cell)];
}

bool CellAnimationRuns(const Surface& picture) {
  if (picture.cells <= 1 || picture.loop_mode == kLoopNever) return false;
  const int64_t delay = CurrentCellDelay(picture);
  return delay > 0 && delay < kNeverDelay;
}

bool StepCellAnimation(Surface& picture, uint32_t now) {
  if (!CellAnimationRuns(picture)) return false;
  const int32_t last = picture.cells - 1;
  bool changed = false;
  if (picture.cell < 0 || picture.cell > last) {
    picture.cell = std::clamp(picture.cell, 0, last);
    changed = true;
  }
  const uint32_t elapsed = now - picture.animation_start;  // unsigned: the clock may wrap
  if (!(static_cast<uint64_t>(CurrentCellDelay(picture)) < elapsed)) return changed;

  const int64_t next = int64_t{picture.cell} + picture.animation_step;
  if (next >= 0 && next <= last) {
    picture.cell = static_cast<int32_t>(next);
  } else if (picture.loop_mode == kLoopOnce) {
    // Stays on the last cell; nothing to draw again unless the cell was just brought inside.
    const bool moved = picture.cell != last;
    picture.cell = last;
    return changed || moved;
  } else if (picture.loop_mode == kLoopBounce) {
    const int64_t step = -int64_t{picture.animation_step};
    picture.animation_step = static_cast<int32_t>(std::clamp<int64_t>(step, -INT32_MAX, INT32_MAX));
    picture.cell = static_cast<int32_t>(std::clamp<int64_t>(picture.cell + step, 0, last));
  } else {
    picture.cell = 0;
  }
  picture.animation_start = now;
  return true;
}
