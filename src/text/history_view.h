#pragma once
// The history view: the committed pages shown again in the text window, newest first, in the
// history colour, with up and down buttons (pictures at the window's right corners, or two
// numbered sprites), the wheel, the arrow and page keys. It runs its own polling loop and gives
// the screen back as it found it.
#include <cstdint>
#include <string>

#include "gfx/surface.h"

struct EngineState;

struct HistoryViewSettings {
  int32_t colour = 0xFFFF40;  // lookbackcolor
  // lookbackbutton: up highlighted, up normal, down highlighted, down normal.
  Surface up_on, up_off, down_on, down_off;
  int32_t buttons_given = 0;  // the define block named the pictures
  int32_t sprite_buttons = 0;  // lookbacksp: two sprites instead of the pictures
  int32_t up_sprite = 0;
  int32_t down_sprite = 0;
  std::string page_turn_sound;  // lookbackvoice (Shift_JIS)
};

// The settings of the define block back to their defaults (the pictures stay loaded).
void ResetHistoryViewForCycle(EngineState& s);
// After the define block: the default button pictures, unless it named its own. A default
// picture that is missing becomes a small stand-in.
void LoadHistoryButtonsForCycle(EngineState& s);

// Opens the view on the newest page; returns 1 after it was shown and closed, 0 when there was
// nothing to show (no committed page).
int32_t OpenHistoryView(EngineState& s);
