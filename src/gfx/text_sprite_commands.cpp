// The string sprites: a text made into a first-family sprite, in the text window's font
// (logsp), in a given size (logsp2), or in a box of its own (strsp); the "h" forms stay hidden.
#include <string>
#include <vector>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/scene_state.h"
#include "gfx/text_sprite.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/text_window.h"

namespace {

// The form decides how many numbers follow the position: none for WindowFont, four for GivenSize,
// eight for OwnBox.
enum class TextSpriteForm { WindowFont, GivenSize, OwnBox };

// Reads the arguments in script order, then replaces the sprite. The slot is not touched until
// every argument has been read, so old and new state do not mix while expressions are being
// evaluated.
void MakeTextSprite(EngineState& s, TextSpriteForm form, bool visible) {
  HideTextWindow(s);
  const int32_t n = ReadExpression(s);
  // The number indexes the first family directly further down, so only 0 to 999 may pass.
  if (n < 0 || n >= kSpriteCount) FatalErrorf(s, "エラー", "定義されていないスプライト%dを使おうとしました。", n);
  ExpectComma(s);
  std::string text;
  ReadStringExpression(s, text);
  ExpectComma(s);
  const int32_t x = ReadExpression(s);
  ExpectComma(s);
  const int32_t y = ReadExpression(s);

  // The window's grid and face are the starting values; the other forms overwrite only the parts
  // they read.
  const TextWindow& w = s.text.window;
  TextSpriteLayout layout;
  layout.columns = w.columns;
  layout.rows = w.lines;
  layout.grid = GlyphStyle{w.glyph_width, w.glyph_height, w.advance_x, w.advance_y, w.bold, w.shadow};
  layout.font.face_sjis = w.face_in_use;
  // Each call consumes script text, so the order of the calls below is the argument order and must
  // not change.
  auto read = [&s] {
    ExpectComma(s);
    return ReadExpression(s);
  };
  if (form == TextSpriteForm::OwnBox) {
    layout.columns = read();
    layout.rows = read();
  }
  if (form != TextSpriteForm::WindowFont) {
    const int32_t width = read();
    const int32_t height = read();
    const int32_t pitch_x = read();
    const int32_t pitch_y = read();
    layout.grid.glyph_width = width;
    layout.grid.glyph_height = height;
    // Added as unsigned because signed overflow is undefined. A negative pitch still works: 24
    // with pitch -4 gives 20.
    layout.grid.advance_x = static_cast<int32_t>(static_cast<uint32_t>(width) + static_cast<uint32_t>(pitch_x));
    layout.grid.advance_y = static_cast<int32_t>(static_cast<uint32_t>(height) + static_cast<uint32_t>(pitch_y));
  }
  if (form == TextSpriteForm::OwnBox) {
    layout.grid.bold = read();
    layout.grid.shadow = read();
    // Only the OwnBox form looks at the separate sprite font; when none is set, the window's face
    // stays.
    if (!s.text.sprite_font.face_sjis.empty()) layout.font.face_sjis = s.text.sprite_font.face_sjis;
  }
  std::vector<int32_t> colours;
  // The colour list is open-ended, and each entry becomes one cell of the picture.
  while (NextIsComma(s)) {
    ExpectComma(s);
    colours.push_back(ReadColour(s));
  }
  // With no colour given the sprite gets a single white cell, since an empty list would leave it
  // without a picture.
  if (colours.empty()) colours.push_back(0xFFFFFF);

  Sprite& sprite = s.sprites.first[static_cast<size_t>(n)];
  // The old area has to be marked before position and picture are overwritten, as the rectangle is
  // computed from them. A free or hidden slot needs no such repaint.
  if (!sprite.specifier.empty() && sprite.visible) {
    const PixelRect old_area = PictureDirtyRect(sprite.picture, sprite.x, sprite.y);
    AddDirty(s, old_area.x1, old_area.y1, old_area.x2, old_area.y2);
  }
  sprite.x = x;
  sprite.y = y;
  // Any non-empty specifier marks the slot as in use.
  sprite.specifier = "bklg";
  BuildTextSprite(s, sprite.picture, text, colours, layout);
  sprite.visible = visible ? 1 : 0;
  if (visible) {
    // Computed after the build, because the area depends on the new picture. The hidden forms skip
    // it and change nothing on screen.
    const PixelRect area = PictureDirtyRect(sprite.picture, sprite.x, sprite.y);
    AddDirty(s, area.x1, area.y1, area.x2, area.y2);
  }
}

void cmd_logsp(EngineState& s) { MakeTextSprite(s, TextSpriteForm::WindowFont, true); }
void cmd_logsph(EngineState& s) { MakeTextSprite(s, TextSpriteForm::WindowFont, false); }
void cmd_logsp2(EngineState& s) { MakeTextSprite(s, TextSpriteForm::GivenSize, true); }
void cmd_logsph2(EngineState& s) { MakeTextSprite(s, TextSpriteForm::GivenSize, false); }
void cmd_strsp(EngineState& s) { MakeTextSprite(s, TextSpriteForm::OwnBox, true); }
void cmd_strsph(EngineState& s) { MakeTextSprite(s, TextSpriteForm::OwnBox, false); }

}  // namespace

void RegisterTextSpriteCommands(CommandTable& t) {
  BindCommand(t, "logsp", cmd_logsp);
  BindCommand(t, "logsph", cmd_logsph);
  BindCommand(t, "logsp2", cmd_logsp2);
  BindCommand(t, "logsph2", cmd_logsph2);
  BindCommand(t, "strsp", cmd_strsp);
  BindCommand(t, "strsph", cmd_strsph);
}
