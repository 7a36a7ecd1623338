/*
 * Puts the text window's state back to its starting values at four depths: process start, cycle,
 * screen size and new game. A cycle reset runs the start-up step itself if it has not happened
 * yet. The screen step reads the screen size, so that must be known first.
 */
#include "text/text_window_state.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "text/display_state.h"

namespace {

void ClearLayer(TextLayer& layer) {
  std::fill(layer.mask.begin(), layer.mask.end(), uint8_t{0});
  std::fill(layer.colour.dib.bits.begin(), layer.colour.dib.bits.end(), uint8_t{0});
}

}  // namespace

// Setting started keeps later cycles from undoing changes made to these values.
void InitTextWindowForStartup(EngineState& s) {
  TextWindowState& t = s.text;
  t.no_start_chars = Sjis("、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』");
  t.no_end_chars = Sjis("（［｛「『");
  t.link_colour1 = 0xFFFF00;
  t.link_colour2 = 0x88FFFF;
  t.default_face = Sjis("ＭＳ ゴシック");
  t.window_chips.clear();
  t.window_effect = WindowEffectSetting{};
  t.menu_style = MenuWindowStyle{};
  t.sprite_font = SpriteTextFont{};
  t.started = 1;
}

void ResetTextWindowForCycle(EngineState& s) {
  if (!s.text.started) InitTextWindowForStartup(s);
  TextWindowState& t = s.text;
  t.window = TextWindow{};
  // A default TextWindow has empty face names, so both are filled in again.
  t.window.selected_face = t.default_face;
  t.window.face_in_use = t.default_face;
  t.ruby = RubyStyle{};
  t.shade = ShadeDistance{};
  t.mojitype = 0;
  t.menu_mode = 0;
  t.menu_backdrop_drawn = 0;
  t.lookback_active = 0;
  ResetDisplayTextForCycle(s);
}

void ResetTextWindowForScreen(EngineState& s) {
  TextWindowState& t = s.text;
  const int32_t w = s.screen.width, h = s.screen.height;
  t.window.x1 = 0;
  t.window.y1 = 0;
  t.window.x2 = w;
  t.window.y2 = h;
  TextLayer& layer = t.layer;
  // Buffers are made anew only when the size changed or none exist; clearing happens either way,
  // so a reused layer keeps no old characters.
  if (layer.width != w || layer.height != h || layer.colour.dib.empty()) {
    layer.width = w;
    layer.height = h;
    layer.mask.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (!CreateSurface(layer.colour, w, h, 24)) FatalErrorf(s, "エラー", "メモリが足りません。");
  }
  ClearLayer(layer);
}

void ResetTextWindowForExecution(EngineState& s) {
  TextWindow& w = s.text.window;
  w.cursor_column = 0;
  w.cursor_line = 0;
  w.last_x = w.origin_x;
  w.last_y = w.origin_y;
  w.window_on = 0;
  w.window_shown = 0;
  w.characters_hidden = 0;
  // A requested writing direction takes effect here, when the page is empty and no characters are
  // laid out the other way.
  w.vertical_active = w.vertical_requested;
  ClearLayer(s.text.layer);
  ResetDisplayTextForExecution(s);
}
