// How text is drawn: faces and font modules, the sprite-text font, drawing modes, the
// line-breaking lists, writing direction, indent, ruby, shadows and colours.
#include "app/command_registry.h"
#include "app/dll_cache.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/text_window.h"

namespace {

// A name that is too long is cut to the limit without an error, unlike the ruby face in RubyOn.
std::string ReadFaceName(EngineState& s) {
  std::string face;
  ReadStringExpression(s, face);
  if (face.size() > kMaxFaceNameBytes) face.resize(kMaxFaceNameBytes);
  return face;
}

// Nothing but blanks up to the end of the statement.
bool AtStatementEnd(EngineState& s) {
  const unsigned char c = SkipBlanks(s);
  return c == 0 || c == '\n' || c == '\r' || c == ':' || c == ';';
}

void cmd_font(EngineState& s) { s.text.window.selected_face = ReadFaceName(s); }
void cmd_setfont(EngineState& s) { cmd_font(s); }

void cmd_defaultfont(EngineState& s) { s.text.default_face = ReadFaceName(s); }

void cmd_dllfont(EngineState& s) {
  std::string path;
  ReadStringExpression(s, path);
  // The path is stored even if nothing can be resolved from it; an empty path clears the entry.
  s.text.font_dll = path;
  // A missing module or entry leaves drawing mode 3 drawing as mode 0.
  s.text.font_dll_entry = path.empty() ? nullptr : DllCacheResolve(s.dlls, path, "Font");
}

// Accepts three forms: the word clear, a face alone, or a face followed by six numbers. A first
// character of '"' or '$' already shows a string, so the test for a word is skipped.
void cmd_spfont(EngineState& s) {
  SpriteTextFont& f = s.text.sprite_font;
  const unsigned char c = SkipBlanks(s);
  if (c != '"' && c != '$') {
    const int32_t at = s.script.cursor;
    std::string word;
    ReadWord(s, word);
    if (word == "clear") {
      // Only the width is reset, which is enough for DefaultTextPictureStyle to go back to the
      // text window's settings.
      f.width = -1;
      return;
    }
    // The word was read only to look at it. The cursor goes back so that ReadFaceName can read the
    // same word as a string alias.
    s.script.cursor = at;
    if (word.empty() || !s.vars.str_alias_by_name.count(word))
      FatalErrorf(s, "エラー", "spfontの引数は、文字列もしくはclearです。");
  }
  const std::string face = ReadFaceName(s);
  if (!NextIsComma(s)) {
    const TextWindow& w = s.text.window;
    // Takes the window's values as they are now; later changes to the window do not reach the
    // sprite font.
    f = SpriteTextFont{w.glyph_width, w.glyph_height, w.advance_x, w.advance_y, w.bold, w.shadow, face};
    return;
  }
  // The numbers are collected first, so the stored font is not touched until all six are read and
  // the size is checked.
  int32_t v[6];
  for (int i = 0; i < 6; ++i) {
    ExpectComma(s);
    v[i] = ReadExpression(s);
  }
  if (!GlyphSizeValid(v[0], v[1])) FatalErrorf(s, "エラー", "spfontの文字の大きさ指定が間違っています。");
  // The third and fourth numbers are gaps, while the font stores advances: 26, 26, 0, 2 gives the
  // advances 26 and 28.
  f = SpriteTextFont{v[0], v[1], v[2] + v[0], v[3] + v[1], v[4], v[5], face};
}

// The value is stored without a range check; DrawCellCharacter draws unknown modes as filtered
// text.
void cmd_mojitype(EngineState& s) { s.text.mojitype = ReadExpression(s); }

void cmd_kinsoku(EngineState& s) {
  std::string word;
  SkipBlanks(s);
  ReadWord(s, word);
  if (word == "on") s.text.window.kinsoku_off = 0;
  else if (word == "off") s.text.window.kinsoku_off = 1;
  else FatalErrorf(s, "エラー", "kinsoku命令にはonかoffを指定してください。");
}

// Both strings are read before either list changes. Replacing and adding differ only in whether
// the old lists are cleared first.
void ReadKinsokuLists(EngineState& s, bool append) {
  std::string no_start, no_end;
  ReadStringExpression(s, no_start);
  ExpectComma(s);
  ReadStringExpression(s, no_end);
  TextWindowState& t = s.text;
  if (!append) {
    t.no_start_chars.clear();
    t.no_end_chars.clear();
  }
  // Only the room left under the limit is filled and the rest of the string is dropped; a full
  // list takes nothing more.
  t.no_start_chars.append(no_start, 0, kMaxKinsokuBytes - std::min(kMaxKinsokuBytes, t.no_start_chars.size()));
  t.no_end_chars.append(no_end, 0, kMaxKinsokuBytes - std::min(kMaxKinsokuBytes, t.no_end_chars.size()));
}

void cmd_setkinsoku(EngineState& s) { ReadKinsokuLists(s, false); }
void cmd_addkinsoku(EngineState& s) { ReadKinsokuLists(s, true); }

void cmd_zenkakko(EngineState& s) { s.dispatch.fullwidth_tag_mode = 1; }

void cmd_tateyoko(EngineState& s) {
  TextWindow& w = s.text.window;
  w.vertical_requested = ReadExpression(s) != 0;
  // The direction changes at once only while the cursor is at the first column of the first line;
  // otherwise just the request is stored.
  if (w.cursor_column == 0 && w.cursor_line == 0) w.vertical_active = w.vertical_requested;
}

void cmd_indent(EngineState& s) { s.text.window.indent = ReadExpression(s); }

// The two ruby modes exclude each other. Size and face are reset before the arguments are read, so
// a bare command drops the values of an earlier one.
void RubyOn(EngineState& s, bool mode2) {
  RubyStyle& r = s.text.ruby;
  r.mode1 = mode2 ? 0 : 1;
  r.mode2 = mode2 ? 1 : 0;
  r.width = r.height = -1;
  r.face_sjis.clear();
  if (AtStatementEnd(s)) return;
  r.width = ReadExpression(s);
  ExpectComma(s);
  r.height = ReadExpression(s);
  if (!NextIsComma(s)) return;
  // NextIsComma only looks ahead, so the comma still has to be consumed here.
  ExpectComma(s);
  std::string face;
  ReadStringExpression(s, face);
  if (face.size() > kMaxFaceNameBytes) FatalErrorf(s, "エラー", "ルビフォント名が長すぎます。");
  r.face_sjis = face;
}

void cmd_rubyon(EngineState& s) { RubyOn(s, false); }
void cmd_rubyon2(EngineState& s) { RubyOn(s, true); }

// Width, height and face stay as they are, but the next rubyon or rubyon2 resets them.
void cmd_rubyoff(EngineState& s) {
  s.text.ruby.mode1 = 0;
  s.text.ruby.mode2 = 0;
}

void cmd_shadedistance(EngineState& s) {
  ShadeDistance& d = s.text.shade;
  d.dx = ReadExpression(s);
  ExpectComma(s);
  d.dy = ReadExpression(s);
  // Giving a distance also turns the shade on, even for 0, 0; CharacterRect then uses the distance
  // instead of the one-pixel shadow.
  d.on = 1;
}

void cmd_textcolor(EngineState& s) {
  const int32_t colour = ReadColour(s);
  TextWindow& w = s.text.window;
  // The colour is packed as 0xRRGGBB: 0xFF8000 splits into 255, 128 and 0.
  w.red = (colour >> 16) & 0xFF;
  w.green = (colour >> 8) & 0xFF;
  w.blue = colour & 0xFF;
}

void cmd_setcolor(EngineState& s) {
  const int32_t index = ReadExpression(s);
  ExpectComma(s);
  const int32_t colour = ReadColour(s);
  // Both arguments are read before the index is checked, and the check comes before the table is
  // written.
  if (index < 0 || index >= kColourTableSize) FatalErrorf(s, "エラー", "setcolorの番号は0-255です");
  s.text.window.colour_table[index] = colour;
}

void cmd_linkcolor(EngineState& s) {
  s.text.link_colour1 = ReadColour(s);
  ExpectComma(s);
  s.text.link_colour2 = ReadColour(s);
}

}  // namespace

// The handlers are local to this source file, so they are reached through these bindings; a new
// command needs its own line here.
void RegisterTextStyleCommands(CommandTable& t) {
  BindCommand(t, "font", cmd_font);
  BindCommand(t, "setfont", cmd_setfont);
  BindCommand(t, "defaultfont", cmd_defaultfont);
  BindCommand(t, "dllfont", cmd_dllfont);
  BindCommand(t, "spfont", cmd_spfont);
  BindCommand(t, "mojitype", cmd_mojitype);
  BindCommand(t, "kinsoku", cmd_kinsoku);
  BindCommand(t, "setkinsoku", cmd_setkinsoku);
  BindCommand(t, "addkinsoku", cmd_addkinsoku);
  BindCommand(t, "zenkakko", cmd_zenkakko);
  BindCommand(t, "tateyoko", cmd_tateyoko);
  BindCommand(t, "indent", cmd_indent);
  BindCommand(t, "rubyon", cmd_rubyon);
  BindCommand(t, "rubyon2", cmd_rubyon2);
  BindCommand(t, "rubyoff", cmd_rubyoff);
  BindCommand(t, "shadedistance", cmd_shadedistance);
  BindCommand(t, "textcolor", cmd_textcolor);
  BindCommand(t, "setcolor", cmd_setcolor);
  BindCommand(t, "linkcolor", cmd_linkcolor);
}
