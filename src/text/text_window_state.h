#pragma once
// The text window: its grid, font, colours and modes, the TextLayer that keeps the characters of
// the page, and the styles of ruby, shadows, the engine's menus and sprite text.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "text/glyph_cache.h"

struct EngineState;

// The characters of the current page, kept so that the scene can be recomposed under them.
struct TextLayer {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> mask;  // coverage, W x H, rows bottom-up: (x, y) at (H - 1 - y) * W + x
  Surface colour;             // 24-bit W x H: T(colour, coverage) per byte
  uint8_t* mask_row(int32_t y) { return mask.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width); }
  const uint8_t* mask_row(int32_t y) const {
    return mask.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
  }
};

struct WindowEffectSetting {
  int32_t effect = 1;
  int32_t duration = 0;   // ms
  std::string mask_name;  // Shift_JIS image specifier
};

struct RubyStyle {
  int32_t mode1 = 0;       // rubyon
  int32_t mode2 = 0;       // rubyon2: only in texts that contain "("
  int32_t width = -1;      // -1: half the glyph width and height
  int32_t height = -1;
  std::string face_sjis;   // empty: the face in use
};

// shadedistance: the shadow is the whole character moved by (dx, dy).
struct ShadeDistance {
  int32_t on = 0;
  int32_t dx = 0;
  int32_t dy = 0;
};

// menusetwindow: the grid of the engine's own menus.
struct MenuWindowStyle {
  int32_t glyph_width = 26;
  int32_t glyph_height = 26;
  int32_t advance_x = 26;
  int32_t advance_y = 28;
  int32_t bold = 1;
  int32_t shadow = 1;
  int32_t colour = 0x999999;
};

// spfont: the font of text pictures and string sprites; width -1 = the text window's.
struct SpriteTextFont {
  int32_t width = -1;
  int32_t height = 0;
  int32_t advance_x = 0;
  int32_t advance_y = 0;
  int32_t bold = 0;
  int32_t shadow = 0;
  std::string face_sjis;
};

constexpr int32_t kColourTableSize = 256;
constexpr size_t kMaxWindowChips = 256;
constexpr size_t kMaxKinsokuBytes = 4096;  // each list
constexpr size_t kMaxFaceNameBytes = 255;

struct TextWindow {
  int32_t origin_x = 21;  // pixel position of the top-left cell
  int32_t origin_y = 16;
  int32_t columns = 23;   // vertical writing: lines, counted from the right
  int32_t lines = 16;     // vertical writing: cells per line
  int32_t glyph_width = 26;
  int32_t glyph_height = 26;
  int32_t advance_x = 26;  // glyph width + pitch
  int32_t advance_y = 28;
  int32_t bold = 1;
  int32_t shadow = 1;
  int32_t window_colour = 0x999999;  // -1: the window picture is used
  std::string picture_name;          // Shift_JIS image specifier of the window picture
  Surface picture;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // window rectangle, inclusive corners
  int32_t red = 255, green = 255, blue = 255;
  int32_t cursor_column = 0;  // TextCursor
  int32_t cursor_line = 0;
  int32_t last_x = 0, last_y = 0;  // cell of the last drawn character (getcursorpos2)
  int32_t text_mode = 1;           // 0: neither drawn nor written to
  int32_t erase_mode = 1;          // hide the window for scene changes
  int32_t keep_for_standing = 0;   // the standing-picture commands keep it
  int32_t window_back = 0;         // composed beneath the numbered sprites
  int32_t characters_hidden = 0;   // texthide
  int32_t window_on = 0;           // part of the scene
  int32_t window_shown = 0;        // composition draws it
  int32_t vertical_requested = 0;
  int32_t vertical_active = 0;
  int32_t indent = 0;
  int32_t kinsoku_off = 0;
  int32_t colour_table[kColourTableSize] = {};
  std::string selected_face;  // Shift_JIS
  std::string face_in_use;
};

struct TextWindowState {
  int32_t started = 0;  // the start-up values are set (once per process)
  TextWindow window;
  TextLayer layer;
  GlyphCache glyphs;
  // Set once at start-up; the define block may change them.
  std::string no_start_chars;  // KinsokuLists: may not begin a line
  std::string no_end_chars;    // may not end a line
  int32_t link_colour1 = 0xFFFF00;
  int32_t link_colour2 = 0x88FFFF;
  std::string default_face;    // defaultfont
  std::vector<int32_t> window_chips;
  WindowEffectSetting window_effect;
  MenuWindowStyle menu_style;
  SpriteTextFont sprite_font;
  // Reset with every cycle.
  RubyStyle ruby;
  ShadeDistance shade;
  int32_t mojitype = 0;        // drawing mode of text pictures and DrawTextString
  std::string font_dll;        // dllfont: the module of drawing mode 3
  void* font_dll_entry = nullptr;
  // While an engine menu is up, DrawTextString uses the menu style (menu mode; set by the menus).
  int32_t menu_mode = 0;
  int32_t menu_backdrop_drawn = 0;  // the first DrawTextString of a menu has drawn the backdrop
  int32_t lookback_active = 0;      // the history view owns the screen: the page is not drawn
};

// Start-up values: kinsoku lists, link colours, window effect, menu style, window chips, sprite
// text font, default face.
void InitTextWindowForStartup(EngineState& s);
// Every setting of the TextWindow back to its default; the TextLayer recreated at the screen size.
void ResetTextWindowForCycle(EngineState& s);
// The window rectangle (0, 0, W, H) and the TextLayer at the screen size of this cycle, once the
// script has chosen it.
void ResetTextWindowForScreen(EngineState& s);
// A new game: the page is empty and the window off.
void ResetTextWindowForExecution(EngineState& s);
