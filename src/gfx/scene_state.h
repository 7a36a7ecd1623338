#pragma once
// The scene: the screen-sized pictures, the background and the three standing pictures, the
// switches that steer the layer order and the filters, and the area waiting to be composed.
//
// Commands change this record and add what they touched to `dirty`; a display update composes
// that area into `composition_buffer` (gfx/compose.h) and an effect brings it into
// `screen_buffer` and the window image (gfx/window_image.h).
#include <array>
#include <cstdint>
#include <string>

#include "gfx/pixel_rect.h"
#include "gfx/surface.h"

struct EngineState;

enum StandingSlot : int32_t { kStandingLeft = 0, kStandingCentre = 1, kStandingRight = 2 };

struct StandingPicture {
  Surface picture;
  std::string specifier;  // empty: the slot is empty
  int32_t x = 0;          // top-left corner
  int32_t y = 0;
};

// A background shown at an offset with a size of its own; x = -1 means no alias.
struct BackgroundAlias {
  int32_t x = -1;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool on() const { return x != -1; }
};

struct SceneState {
  // Screen-sized 24-bit pictures, recreated at every reset cycle.
  Surface screen_buffer;       // the frame on screen; the manual drawing commands draw here
  Surface composition_buffer;  // target of ComposeFrame, source of the effects
  Surface background;          // the background picture or colour
  Surface scratch_surface;     // temporary space (centring a background, effect masks, fades)

  std::string background_name;  // last bg argument, "#rrggbb" or "*bgcpy"
  std::array<StandingPicture, 3> standing;
  std::array<int32_t, 3> centre_x{0, 0, 0};  // horizontal centre of each standing slot
  int32_t baseline = 0;                      // y of the bottom edge of standing pictures

  int32_t humanz = 499;    // sprites above this number lie behind the standing pictures
  std::string humanorder;  // up to three of L, C, R: drawing order of the standing slots
  int32_t hidden_lo = 9999;   // sprites hidden_lo ... hidden_hi are not drawn
  int32_t hidden_hi = -9999;
  bool all_sprites_hidden = false;     // allsphide
  bool second_family_hidden = false;   // allsp2hide
  bool noteraseman = false;            // standing pictures stay while all sprites are hidden
  bool windowback = false;             // the text window lies beneath the front sprites
  // mode_tiro: while the player hides the text window, sprites 0 ... 9 and the bars and numbers
  // are left out of the frame (they belong to the window's look in such games).
  bool tiro_mode = false;
  bool window_hidden_by_player = false;  // set while the hide-until-click action shows the scene

  bool monocro = false;
  int32_t monocro_red = 0;
  int32_t monocro_green = 0;
  int32_t monocro_blue = 0;
  int32_t nega = 0;  // 0 off, 1 invert, 2 invert after the monochrome filter

  BackgroundAlias alias;
  DirtyRect dirty;
};

// Every scene setting to its default and the screen-sized pictures recreated black at the
// current screen size.
void ResetSceneForCycle(EngineState& s);
// The game's scene cleared for a new start: black background named "black", no standing
// pictures, no filters, no hidden sprites; the screen pictures and the window black.
void ResetSceneForExecution(EngineState& s);

// Unites the rectangle into the DirtyRect, then cuts the DirtyRect to the screen.
void AddDirty(EngineState& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The whole screen dirty.
void AddDirtyScreen(EngineState& s);

// The rectangle a standing picture or a first-family sprite dirties: (x, y) to
// (x + visible width + 1, y + height + 1).
PixelRect PictureDirtyRect(const Surface& picture, int32_t x, int32_t y);
