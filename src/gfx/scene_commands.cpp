// The commands that change the scene: background and standing pictures, their placement and
// order, the sprite switches, the display-wide filters, and the display updates print and
// repaint.
#include <algorithm>
#include <cctype>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/compose.h"
#include "gfx/display_update.h"
#include "gfx/fill_copy.h"
#include "gfx/load_picture.h"
#include "platform/sjis.h"
#include "app/command_registry.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/text_window.h"

namespace {

// Hides the text window before a picture change when the erase mode asks for it; standing
// picture changes are left out in erase mode 2.
void HideTextWindowForPictureChange(EngineState& s, bool standing_picture) {
  // A background change passes false, so it reaches HideTextWindow whatever this flag says.
  if (standing_picture && s.text.window.keep_for_standing) return;
  HideTextWindow(s);
}

// Only a is lowered, so b has to be given in lower case.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (LowerAsciiChar(a[i]) != b[i]) return false;
  // Both strings must end together: "blac" and "blacks" each fail against "black".
  return i == a.size() && b[i] == 0;
}

// The background argument: a colour ("#rrggbb", black, white; bare or as a string) or a picture
// specifier. Sets is_colour and colour for a colour, and the background name either way.
void ReadBackgroundArgument(EngineState& s, bool& is_colour, int32_t& colour, std::string& name) {
  is_colour = false;
  const unsigned char c = SkipBlanks(s);
  if (c == '#') {
    // Kept from before the colour is read, so the name can be copied from the script itself: the #
    // and its six digits, in the case they were written.
    const int32_t start = s.script.cursor;
    colour = ReadColour(s);
    name.assign(s.script.bytes.data() + start, 7);
    is_colour = true;
    return;
  }
  std::string text;
  if (std::isalpha(c) || c == '_') {
    const int32_t start = s.script.cursor;
    ReadWord(s, text);
    if (text == "black" || text == "white") {
      // The bare word is its own name; given as a string it is named by its colour below.
      is_colour = true;
      colour = text == "white" ? 0xFFFFFF : 0x000000;
      name = text;
      return;
    }
    // The word was read only to test for the two colour names; going back lets the string
    // expression start from its first character.
    s.script.cursor = start;  // a string alias: read as a string expression
    ReadStringExpression(s, text);
  } else {
    ReadStringExpression(s, text);
  }
  if (EqualsIgnoringCase(text, "black") || EqualsIgnoringCase(text, "white")) {
    is_colour = true;
    const bool white = EqualsIgnoringCase(text, "white");
    colour = white ? 0xFFFFFF : 0x000000;
    name = white ? "#FFFFFF" : "#000000";
    return;
  }
  if (!text.empty() && text[0] == '#') {
    // Padding with NULs guarantees six characters after the # for ParseColour. The name is then
    // taken as a C string, which stops at the first NUL and so drops the padding.
    text.resize(std::max<size_t>(text.size(), 7), '\0');
    colour = ParseColour(s, text.c_str() + 1);
    name.assign(text.c_str());
    is_colour = true;
    return;
  }
  name = text;
}

// The size the background is made: the alias size when an alias is set, else the screen.
void BackgroundSize(const EngineState& s, int32_t& width, int32_t& height) {
  // Because the size is looked up here on each fill or load, a new alias resizes the background
  // only from the next bg on.
  const BackgroundAlias& alias = s.scene.alias;
  width = alias.on() ? alias.width : s.screen.width;
  height = alias.on() ? alias.height : s.screen.height;
}

void FillBackground(EngineState& s, int32_t colour) {
  Surface& bg = s.scene.background;
  int32_t width, height;
  BackgroundSize(s, width, height);
  ResetSurface(bg);
  if (!CreateSurface(bg, width, height, 24)) return;
  FillSurfaceRect(bg, FullRect(width, height), static_cast<uint32_t>(colour));
}

void LoadBackgroundPicture(EngineState& s, const std::string& specifier) {
  Surface& bg = s.scene.background;
  LoadPicture(s, bg, specifier);
  // Set after loading, so the background is copied as it is whatever transparency mode the load
  // left behind.
  bg.trans_mode = TransMode::COPY;
  int32_t width, height;
  BackgroundSize(s, width, height);
  // A picture that fits exactly stays in place with no second copy.
  if (HasPicture(bg) && VisibleCellWidth(bg) == width && bg.dib.height == height) return;
  // Another size (or nothing loaded): centred on black.
  Surface centred;
  if (!CreateSurface(centred, width, height, 24)) return;
  if (HasPicture(bg)) {
    const int32_t pw = VisibleCellWidth(bg);
    const int32_t ph = bg.dib.height;
    // On a 640 x 480 screen a 320 x 240 picture lands at (160, 120). One 800 wide gets x = 320 -
    // 400 = -80, which leaves 80 columns off each side.
    CopySurfaceRect(centred, width / 2 - pw / 2, height / 2 - ph / 2, pw, ph, bg, 0, 0);
  }
  centred.trans_mode = TransMode::COPY;
  bg = std::move(centred);  // its name is empty, so loading the same specifier again reloads it
}

// Empties one slot but keeps its x and y, which the next ld works out afresh. A slot that is
// already empty marks nothing dirty.
void ClearStandingSlot(EngineState& s, int32_t slot) {
  StandingPicture& p = s.scene.standing[static_cast<size_t>(slot)];
  if (!p.specifier.empty()) {
    // The rectangle depends on the picture's size, so it has to be taken before the surface is
    // reset.
    const PixelRect r = PictureDirtyRect(p.picture, p.x, p.y);
    AddDirty(s, r.x1, r.y1, r.x2, r.y2);
  }
  ResetSurface(p.picture);
  p.specifier.clear();
}

// The slot letter of ld and cl: l, c, r (either case), and a (all) where allowed; -1 for all.
int32_t ReadSlotLetter(EngineState& s, const char* command, bool allow_all) {
  std::string word;
  const unsigned char c = SkipBlanks(s);
  // A quote or $ starts a string expression; anything else is taken as a bare word, so l and "l"
  // name the same slot.
  if (c == '"' || c == '$') ReadStringExpression(s, word);
  else ReadWord(s, word);
  if (word.size() == 1) {
    switch (LowerAsciiChar(word[0])) {
      case 'l': return kStandingLeft;
      case 'c': return kStandingCentre;
      case 'r': return kStandingRight;
      case 'a':
        // Callers that index the standing array with the result pass allow_all as false, which
        // keeps -1 away from them; the letter a then ends in the error below.
        if (allow_all) return -1;
        break;
      default: break;
    }
  }
  // Neither error call is followed by a return value, so the function relies on FatalErrorf not
  // coming back.
  if (allow_all) FatalErrorf(s, "エラー", "%s命令の位置指定はl、c、r、aのいずれかです。", command);
  FatalErrorf(s, "エラー", "%s命令の位置指定はl、c、rのいずれかです。", command);
}

void cmd_bg(EngineState& s) {
  bool is_colour = false;
  int32_t colour = 0;
  std::string name;
  ReadBackgroundArgument(s, is_colour, colour, name);
  ExpectComma(s);
  // The text window goes before the scene is touched, while the effect is read last, because that
  // same call also performs the display update and needs the finished scene.
  HideTextWindowForPictureChange(s, false);
  s.scene.background_name = name;
  if (is_colour) FillBackground(s, colour);
  else LoadBackgroundPicture(s, name);
  // A new background removes all standing pictures. Their areas need no marking of their own,
  // since the whole screen is marked dirty below.
  for (StandingPicture& p : s.scene.standing) {
    ResetSurface(p.picture);
    p.specifier.clear();
  }
  AddDirtyScreen(s);
  ReadEffectAndDisplayUpdate(s);
}

void cmd_ld(EngineState& s) {
  const int32_t slot = ReadSlotLetter(s, "ld", false);
  ExpectComma(s);
  std::string specifier;
  ReadStringExpression(s, specifier);
  ExpectComma(s);
  HideTextWindowForPictureChange(s, true);
  StandingPicture& p = s.scene.standing[static_cast<size_t>(slot)];
  if (!p.specifier.empty()) {
    // The old picture's area is marked before it is replaced; otherwise a smaller or shifted
    // successor would leave parts of it on screen.
    const PixelRect old = PictureDirtyRect(p.picture, p.x, p.y);
    AddDirty(s, old.x1, old.y1, old.x2, old.y2);
  }
  p.specifier = specifier;
  LoadPicture(s, p.picture, specifier);
  // The picture is centred on its slot and stands on the baseline: with centre 320, baseline 480
  // and a 200 x 400 picture, the corner is (220, 80).
  p.x = s.scene.centre_x[static_cast<size_t>(slot)] - VisibleCellWidth(p.picture) / 2;
  p.y = s.scene.baseline - p.picture.dib.height;
  const PixelRect now = PictureDirtyRect(p.picture, p.x, p.y);
  AddDirty(s, now.x1, now.y1, now.x2, now.y2);
  ReadEffectAndDisplayUpdate(s);
}

void cmd_cl(EngineState& s) {
  const int32_t slot = ReadSlotLetter(s, "cl", true);
  ExpectComma(s);
  HideTextWindowForPictureChange(s, true);
  // The letter a arrives as -1 and clears the three slots in turn, so a single display update
  // shows them all gone.
  if (slot < 0) {
    for (int32_t i = kStandingLeft; i <= kStandingRight; ++i) ClearStandingSlot(s, i);
  } else {
    ClearStandingSlot(s, slot);
  }
  ReadEffectAndDisplayUpdate(s);
}

// Sets how opaque a slot's standing picture is drawn (0 ... 255, held to that range); the change
// is marked and shown by the next display update, as sprite changes are.
void cmd_tal(EngineState& s) {
  const int32_t slot = ReadSlotLetter(s, "tal", false);
  ExpectComma(s);
  const int32_t alpha = std::clamp(ReadExpression(s), 0, 255);
  HideTextWindowForPictureChange(s, true);
  StandingPicture& p = s.scene.standing[static_cast<size_t>(slot)];
  // The check comes after both arguments are read, so the script position is right even for an
  // empty slot; the text window has been hidden by then too.
  if (p.specifier.empty()) return;
  p.picture.alpha = alpha;
  const PixelRect r = PictureDirtyRect(p.picture, p.x, p.y);
  AddDirty(s, r.x1, r.y1, r.x2, r.y2);
}

// Changes nothing in the scene itself: it brings up what earlier commands, such as tal or monocro,
// marked dirty without showing.
void cmd_print(EngineState& s) { ReadEffectAndDisplayUpdate(s); }

void cmd_repaint(EngineState& s) {
  ComposeFrame(s, nullptr);
  // The effect is fixed here instead of being read from the script, so repaint takes no arguments.
  PerformEffect(s, EffectArgument{1, 0, std::string()}, nullptr);
}

void cmd_humanz(EngineState& s) {
  // Marks nothing dirty: the new depth counts wherever the picture is next composed.
  const int32_t z = ReadExpression(s);
  if (z < 0 || z > 999) FatalErrorf(s, "エラー", "humanz指定が範囲外です。");
  s.scene.humanz = z;
}

void cmd_humanorder(EngineState& s) {
  ReadStringExpression(s, s.scene.humanorder);
  ExpectComma(s);
  // A new drawing order can change any place where standing pictures overlap, so the whole screen
  // is marked instead of working out the overlaps.
  AddDirtyScreen(s);
  ReadEffectAndDisplayUpdate(s);
}

void cmd_humanpos(EngineState& s) {
  const int32_t left = ReadExpression(s);
  ExpectComma(s);
  const int32_t centre = ReadExpression(s);
  ExpectComma(s);
  const int32_t right = ReadExpression(s);
  // The centres are used only when ld places a picture; pictures already standing keep their x
  // until they are loaded again.
  s.scene.centre_x = {left, centre, right};
}

// Like the centres, the baseline is read by ld, so standing pictures do not move when it changes.
void cmd_underline(EngineState& s) { s.scene.baseline = ReadExpression(s); }

void cmd_bgalia(EngineState& s) {
  BackgroundAlias a;
  a.x = ReadExpression(s);
  ExpectComma(s);
  a.y = ReadExpression(s);
  ExpectComma(s);
  a.width = ReadExpression(s);
  ExpectComma(s);
  a.height = ReadExpression(s);
  // Stored in one go after all four values are read. An x of -1 switches the alias off, because
  // on() tests for just that value.
  s.scene.alias = a;
}

void cmd_getbgname(EngineState& s) {
  const int32_t n = ReadStrVarTarget(s, "getbgnameの第一引数は文字列変数です。");
  // The result depends on how bg was written: the bare word black gives "black", while the string
  // "black" gives "#000000".
  s.vars.str[n] = s.scene.background_name;
}

// No command here turns this switch or tiro_mode off again. ResetSceneForCycle clears both, but
// ResetSceneForExecution leaves them as they are.
void cmd_noteraseman(EngineState& s) { s.scene.noteraseman = true; }
void cmd_mode_tiro(EngineState& s) { s.scene.tiro_mode = true; }
// These four only flip a flag and mark nothing dirty, so sprites vanish or return where the
// picture is next composed.
void cmd_allsphide(EngineState& s) { s.scene.all_sprites_hidden = true; }
void cmd_allspresume(EngineState& s) { s.scene.all_sprites_hidden = false; }
void cmd_allsp2hide(EngineState& s) { s.scene.second_family_hidden = true; }
void cmd_allsp2resume(EngineState& s) { s.scene.second_family_hidden = false; }

void cmd_sphide(EngineState& s) {
  const int32_t lo = ReadExpression(s);
  ExpectComma(s);
  const int32_t hi = ReadExpression(s);
  // There is one range only, so a second sphide replaces the first instead of adding to it.
  s.scene.hidden_lo = lo;
  s.scene.hidden_hi = hi;
}

void cmd_spresume(EngineState& s) {
  // A lower end above the upper one makes a range that holds no sprite; the scene resets use the
  // same pair.
  s.scene.hidden_lo = 9999;
  s.scene.hidden_hi = -9999;
}

void cmd_monocro(EngineState& s) {
  const unsigned char c = SkipBlanks(s);
  SceneState& scene = s.scene;
  auto set_tint = [&](int32_t colour) {
    scene.monocro = true;
    // Splits 0xRRGGBB into channels: 0xFFC080 gives 255, 192 and 128.
    scene.monocro_red = (colour >> 16) & 255;
    scene.monocro_green = (colour >> 8) & 255;
    scene.monocro_blue = colour & 255;
  };
  if (c == '#') {
    set_tint(ReadColour(s));
  } else {
    std::string text;
    if (c == '"' || c == '$') ReadStringExpression(s, text);
    else ReadWord(s, text);
    if (!text.empty() && text[0] == '#') {
      // Padded as in ReadBackgroundArgument, so that six characters can be read after the #.
      text.resize(std::max<size_t>(text.size(), 7), '\0');
      set_tint(ParseColour(s, text.c_str() + 1));
    } else if (EqualsIgnoringCase(text, "off")) {
      // Only the switch is cleared; the tint channels keep their last values.
      scene.monocro = false;
    } else {
      FatalErrorf(s, "構文エラー", "monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。");
    }
  }
  // The filter covers the whole display, so all of it must be composed again; the change shows at
  // the next display update, not here.
  AddDirtyScreen(s);
}

void cmd_nega(EngineState& s) {
  // Works alongside monocro: a value of 2 inverts after the monochrome filter instead of before
  // it.
  s.scene.nega = ReadExpression(s);
  AddDirtyScreen(s);
}

}  // namespace

// The handlers above are local to this file, so scripts reach them only through the names bound
// here; a new command needs its line in this list.
void RegisterSceneCommands(CommandTable& t) {
  BindCommand(t, "bg", cmd_bg);
  BindCommand(t, "ld", cmd_ld);
  BindCommand(t, "cl", cmd_cl);
  BindCommand(t, "tal", cmd_tal);
  BindCommand(t, "print", cmd_print);
  BindCommand(t, "repaint", cmd_repaint);
  BindCommand(t, "humanz", cmd_humanz);
  BindCommand(t, "humanorder", cmd_humanorder);
  BindCommand(t, "humanpos", cmd_humanpos);
  BindCommand(t, "underline", cmd_underline);
  BindCommand(t, "bgalia", cmd_bgalia);
  BindCommand(t, "getbgname", cmd_getbgname);
  BindCommand(t, "noteraseman", cmd_noteraseman);
  BindCommand(t, "mode_tiro", cmd_mode_tiro);
  BindCommand(t, "allsphide", cmd_allsphide);
  BindCommand(t, "allspresume", cmd_allspresume);
  BindCommand(t, "allsp2hide", cmd_allsp2hide);
  BindCommand(t, "allsp2resume", cmd_allsp2resume);
  BindCommand(t, "sphide", cmd_sphide);
  BindCommand(t, "spresume", cmd_spresume);
  BindCommand(t, "monocro", cmd_monocro);
  BindCommand(t, "nega", cmd_nega);
}
