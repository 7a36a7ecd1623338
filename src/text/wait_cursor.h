#pragma once
// The animated cursors of the click wait and the page wait. Each is a picture with cells; while
// a wait runs, the screen under the cursor is kept aside, the cursor is drawn onto the
// ScreenBuffer each time its cell moves on, and the kept pixels go back when the wait ends.
#include <cstdint>
#include <string>

#include "gfx/pixel_rect.h"
#include "gfx/surface.h"

struct EngineState;

constexpr const char* kDefaultClickCursor = ":l/3,160,2;cursor0.bmp";
constexpr const char* kDefaultPageCursor = ":l/3,160,2;cursor1.bmp";

struct WaitCursor {
  Surface picture;       // its name is the specifier it was loaded from
  int32_t relative = 1;  // 1: the offset is added to the place after the last character
  int32_t offset_x = 0;  // 0: the offset is the position on the screen
  int32_t offset_y = 0;
};

struct WaitCursorState {
  WaitCursor cursors[2];     // 0: click wait, 1: page wait
  int32_t x = 0, y = 0;      // where the running wait draws its cursor
  Surface background;        // the screen under the cursor, kept while the wait runs
  PixelRect background_area{0, 0, -1, -1};  // the part of the screen kept (inside the screen); empty: none
  std::string click_sound;   // clickvoice: played when a click wait ends
  std::string page_sound;    // and when a page wait ends
};

// Each start of the game: the default pictures again, relative, no offsets. A missing default
// picture becomes a tiny stand-in rather than an error.
void ResetWaitCursorsForExecution(EngineState& s);
// Each reset cycle: the define block's click and page sounds are forgotten.
void ResetWaitCursorsForCycle(EngineState& s);

// setcursor / abssetcursor: cursor n (0 click, 1 page) becomes the picture with that offset.
void SetWaitCursor(EngineState& s, int32_t n, const std::string& specifier_sjis, int32_t x, int32_t y,
                   bool relative);

// A wait of kind 1 (click) or 2 (page) begins with the last character ending at (x, y): places
// the cursor and keeps the screen under it (its visible cell width + 1 by its height + 1, cut to
// the screen).
void BeginCursorWait(EngineState& s, int32_t kind, int32_t x, int32_t y);
// One step of the cursor's animation at time now: when its cell moves on, the kept pixels are
// put back, the cursor is drawn in its new cell and that area shown. A cursor of one cell never
// shows.
void AnimateWaitCursor(EngineState& s, int32_t kind, uint32_t now);
// The kept pixels go back to the ScreenBuffer and the window.
void EndCursorWait(EngineState& s);
