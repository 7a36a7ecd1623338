/*
 * Shows a wait's cursor by saving, overdrawing and restoring a block of the screen buffer.
 * BeginCursorWait fixes the position and saves the block, AnimateWaitCursor restores it and draws
 * the next cell over it, and EndCursorWait restores it for good. They share background_area: while
 * it is empty the last two do nothing, so BeginCursorWait has to come first. Its kind must also be
 * passed to AnimateWaitCursor, because the block is sized for that kind's picture.
 */
#include "text/wait_cursor.h"

#include <algorithm>

#include "app/engine_state.h"
#include "gfx/blit_plain.h"
#include "gfx/fill_copy.h"
#include "gfx/load_picture.h"
#include "gfx/window_image.h"

namespace {

// Kind 2 gives index 1 and every other value index 0, whereas SetWaitCursor takes the index
// itself.
WaitCursor& CursorOfKind(EngineState& s, int32_t kind) { return s.wait_cursor.cursors[kind == 2 ? 1 : 0]; }

// The delay of the cursor's current cell: its cell delay, or its entry of the delay table.
int64_t CursorCellDelay(const Surface& p) {
  if (p.cell_delay != kPerCellDelays) return p.cell_delay;
  // A cell without a table entry counts as delay 0, so it moves on as soon as the clock has
  // advanced.
  if (p.cell < 0 || static_cast<size_t>(p.cell) >= p.delay_table.size()) return 0;
  return p.delay_table[static_cast<size_t>(p.cell)];
}

// Moves the cell on by the step once more than its delay has passed. Past either end: loop
// mode 0 starts again at cell 0, mode 2 turns back, mode 1 (and a picture that does not animate)
// stays where it is. True when the cell changed.
bool AdvanceCursorCell(Surface& p, uint32_t now) {
  if (p.cells <= 1 || p.cell_delay == kNoAnimationDelay) return false;
  const uint32_t since = now - p.animation_start;  // unsigned: the clock may wrap
  if (static_cast<int64_t>(since) <= CursorCellDelay(p)) return false;
  const int32_t last = p.cells - 1;
  const int64_t next = int64_t{p.cell} + p.animation_step;
  if (next >= 0 && next <= last) {
    p.cell = static_cast<int32_t>(next);
  } else if (p.loop_mode == 0) {
    p.cell = 0;
  } else if (p.loop_mode == 2) {
    // With three cells and step 1, cell 2 would go to 3; the step becomes -1 and the cell 1, so
    // the end cell is not shown twice running. INT32_MIN has no positive counterpart, hence its
    // special case, and the clamp holds steps longer than the strip inside it.
    p.animation_step = p.animation_step == INT32_MIN ? INT32_MAX : -p.animation_step;
    p.cell = static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.cell} + p.animation_step, 0, last));
  } else {
    return false;
  }
  // Counted from now rather than from the moment the cell was due, so a late tick moves one step
  // and does not catch up.
  p.animation_start = now;
  return true;
}

void LoadCursor(EngineState& s, WaitCursor& cursor, const std::string& specifier, bool stand_in_on_miss) {
  const int32_t previous = s.pictures.dummy_on_miss;
  if (stand_in_on_miss) s.pictures.dummy_on_miss = 1;
  LoadPicture(s, cursor.picture, specifier);
  s.pictures.dummy_on_miss = previous;
}

void PutBackground(EngineState& s) {
  WaitCursorState& c = s.wait_cursor;
  if (IsEmptyRect(c.background_area)) return;
  CopySurfaceRect(s.scene.screen_buffer, c.background_area.x1, c.background_area.y1, RectWidth(c.background_area),
                  RectHeight(c.background_area), c.background, 0, 0);
}

}  // namespace

void ResetWaitCursorsForExecution(EngineState& s) {
  WaitCursorState& c = s.wait_cursor;
  const char* defaults[2] = {kDefaultClickCursor, kDefaultPageCursor};
  for (int32_t i = 0; i < 2; ++i) {
    WaitCursor& cursor = c.cursors[i];
    LoadCursor(s, cursor, defaults[i], true);
    cursor.relative = 1;
    cursor.offset_x = 0;
    cursor.offset_y = 0;
  }
  c.background_area = PixelRect{0, 0, -1, -1};
}

void ResetWaitCursorsForCycle(EngineState& s) {
  s.wait_cursor.click_sound.clear();
  s.wait_cursor.page_sound.clear();
}

void SetWaitCursor(EngineState& s, int32_t n, const std::string& specifier_sjis, int32_t x, int32_t y,
                   bool relative) {
  WaitCursor& cursor = s.wait_cursor.cursors[n];
  LoadCursor(s, cursor, specifier_sjis, false);
  cursor.relative = relative ? 1 : 0;
  cursor.offset_x = x;
  cursor.offset_y = y;
}

void BeginCursorWait(EngineState& s, int32_t kind, int32_t x, int32_t y) {
  WaitCursorState& c = s.wait_cursor;
  const WaitCursor& cursor = CursorOfKind(s, kind);
  const Surface& p = cursor.picture;
  c.x = cursor.relative ? x + cursor.offset_x : cursor.offset_x;
  c.y = cursor.relative ? y + cursor.offset_y : cursor.offset_y;
  // The kept block is cut to the screen, so that a cursor at an edge never copies beyond it.
  const PixelRect wanted = ClampedRect(c.x, c.y, int64_t{c.x} + VisibleCellWidth(p), int64_t{c.y} + p.dib.height);
  // The corners are inclusive: a cell 32 wide at x = 790 wants 790 to 822, which an 800 wide
  // screen cuts to 790 to 799. The 64-bit sums keep large script offsets from overflowing.
  c.background_area = IntersectRects(wanted, FullRect(s.screen.width, s.screen.height));
  if (IsEmptyRect(c.background_area) || !HasPicture(s.scene.screen_buffer)) {
    c.background_area = PixelRect{0, 0, -1, -1};
    return;
  }
  const int32_t w = RectWidth(c.background_area), h = RectHeight(c.background_area);
  if (c.background.dib.width != w || c.background.dib.height != h || c.background.dib.bits_per_pixel() != 24) {
    CreateSurface(c.background, w, h, 24);
  }
  CopySurfaceRect(c.background, 0, 0, w, h, s.scene.screen_buffer, c.background_area.x1, c.background_area.y1);
}

void AnimateWaitCursor(EngineState& s, int32_t kind, uint32_t now) {
  WaitCursorState& c = s.wait_cursor;
  Surface& p = CursorOfKind(s, kind).picture;
  // AdvanceCursorCell stands last because it changes the cell; it must not run when nothing can be
  // drawn.
  if (IsEmptyRect(c.background_area) || !HasPicture(p) || !AdvanceCursorCell(p, now)) return;
  // Without this, pixels of the former cell that the new one leaves uncovered would remain.
  PutBackground(s);
  DrawSurface(s, p, s.scene.screen_buffer, &c.background_area, c.x, c.y);
  ShowScreenBufferArea(s, c.background_area);
}

void EndCursorWait(EngineState& s) {
  WaitCursorState& c = s.wait_cursor;
  if (IsEmptyRect(c.background_area)) return;
  PutBackground(s);
  ShowScreenBufferArea(s, c.background_area);
  // Marks the block as given back, so a second call changes nothing.
  c.background_area = PixelRect{0, 0, -1, -1};
}
