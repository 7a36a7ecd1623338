#pragma once
// The text window as the rest of the engine sees it: whether the scene must draw it, drawing it
// into a composition, taking it off the screen, starting a new page, line ends, and drawing a
// string into it for the buttons, choices and menus.
#include <cstdint>
#include <string_view>

#include "gfx/pixel_rect.h"
#include "text/glyph_cache.h"

struct EngineState;
struct Surface;

// True while scene composition must draw the text window.
bool IsTextWindowShown(const EngineState& s);
// The window's background (its tint or picture) and then the characters of its TextLayer with
// their shadows, into the target, inside `area` (inclusive, cut to the window and the screen).
// Nothing when text mode is 0; only the background while the characters are hidden or the
// history view owns the screen. Marks the window as on.
void DrawTextWindowLayer(EngineState& s, Surface& target, const PixelRect& area);

// Takes the window off the screen before a scene change: nothing unless it is on and the erase
// mode allows it; otherwise it is taken away with the window effect.
void HideTextWindow(EngineState& s);
// The same with the erase mode taken as 1 (textoff and the setwindow family).
void HideTextWindowAlways(EngineState& s);
// A new page: the cursor to the first cell, the TextLayer and the page's text buttons emptied,
// the selected face taken into use; a window that is on is redrawn empty at once.
void ClearTextWindow(EngineState& s);
// Puts the window on the screen with the window effect (the first character of a page, texton).
void ShowTextWindow(EngineState& s);

// The window picture, for commands that change it in place (sp_rgb_gradation -1); null when
// the window has a tint colour instead. Mark the window afterwards.
Surface* TextWindowPicture(EngineState& s);
// spreload -1: the window picture read again from its file (nothing for a tint colour); the
// window rectangle stays as it is and is marked for the next display update.
void ReloadTextWindowPicture(EngineState& s);
// Marks the window rectangle for the next display update.
void MarkTextWindow(EngineState& s);

// The explicit end of a line (the br command and the end of a text): the history gets a line
// feed, the cursor goes to the start of the next line.
void NewLine(EngineState& s);
// The automatic line break inside a text, with the indent.
void WrapLine(EngineState& s);
// True when the cursor lies past the last line of the grid: a character drawn there would not
// fit the window.
bool CursorPastLastLine(const EngineState& s);

// Pixel position of a cell in the current writing direction (no ruby offsets).
void CellPosition(const EngineState& s, int32_t column, int32_t line, int32_t& x, int32_t& y);
// The window rectangle cut to the screen; false when nothing of it is on the screen.
bool WindowRectOnScreen(const EngineState& s, PixelRect& out);
// The font the text window draws with now (face in use, glyph size, bold, writing direction).
CellFont TextWindowFont(const EngineState& s);

// Draws a string straight onto the screen and into the TextLayer, in the colour (0xRRGGBB).
// column and line are a cell (>= 0) or minus a pixel position; a cell position is advanced as
// the string goes, with the line-breaking rule, and moves to the next line at the end. Tabs and
// spaces are passed over; a character whose cell is outside the window (or, in menu mode, the
// screen) is skipped. Returns the number of characters drawn.
int32_t DrawTextString(EngineState& s, std::string_view text_sjis, int32_t& column, int32_t& line, int32_t colour);

// The sprites of windowchip shown (1) or hidden (0) with the text window.
void SetWindowChipsVisible(EngineState& s, int32_t visible);
