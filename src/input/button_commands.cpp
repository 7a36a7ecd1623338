// The button commands: the ButtonTable (btndef, btn, the sprite buttons, cselbtn, delbtn,
// btncancel), its settings (maskbtn, transbtn, btnarea, btndown, the key options, the
// time-outs), the waits (btnwait, btnwait2, textbtnwait, selectbtnwait, tbtnwait) and the text
// buttons' commands (textbtnstart, textbtnoff, textexbtn, erasetextbtn, gettextbtnstr).
#include <algorithm>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/load_picture.h"
#include "input/button_hover.h"
#include "input/button_table.h"
#include "input/button_wait.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/text_window.h"

namespace {

// For every argument after the first: the comma is required, then the value follows.
int32_t ReadNextNumber(EngineState& s) {
  ExpectComma(s);
  return ReadExpression(s);
}

void ReadNextString(EngineState& s, std::string& out) {
  ExpectComma(s);
  ReadStringExpression(s, out);
}

void cmd_btndef(EngineState& s) {
  // Reading a word moves the cursor, so the start is remembered in case the argument turns out to
  // be a name and not the bare word clear.
  const int32_t start = s.script.cursor;
  std::string word;
  if (ReadWord(s, word) && word == "clear") {
    ResetButtonDefinitions(s);
    return;
  }
  // Back to the start, so that the string expression is read whole.
  s.script.cursor = start;
  std::string name;
  ReadStringExpression(s, name);
  // The new name has been read by now; the reset has to come before the load, which puts the new
  // picture into the same button state.
  ResetButtonDefinitions(s);
  // An empty name loads nothing and leaves the picture as the reset left it.
  if (!name.empty()) LoadPicture(s, s.buttons.picture, name);
  s.buttons.picture_name = name;
}

void cmd_btn(EngineState& s) {
  ButtonEntry b;
  b.kind = ButtonKind::Picture;
  b.number = ReadExpression(s);
  b.x = ReadNextNumber(s);
  b.y = ReadNextNumber(s);
  b.width = ReadNextNumber(s);
  b.height = ReadNextNumber(s);
  b.source_x = ReadNextNumber(s);
  b.source_y = ReadNextNumber(s);
  AddButton(s, std::move(b));
}

// spbtn and its forms: (sprite, number); `min_cells` the cells the sprite must have.
void AddSpriteButton(EngineState& s, ButtonKind kind, int32_t min_cells, bool replace) {
  const int32_t sprite = ReadExpression(s);
  const int32_t number = ReadNextNumber(s);
  std::string action;
  // Only the extended kind has a third argument. All arguments are read before the checks below
  // can return, so the script goes on behind the command even when no button is made.
  if (kind == ButtonKind::Extended) ReadNextString(s, action);
  ButtonEntry b;
  if (!SpriteButtonEntry(s, sprite, number, kind, b)) return;
  // The cellcheck forms ask for 2 cells, so a sprite with a single cell quietly gets no button;
  // the other forms pass 0 and accept any count.
  if (s.sprites.first[static_cast<size_t>(sprite)].picture.cells < min_cells) return;
  b.action = std::move(action);
  if (replace) {
    // Only the first entry with this number is replaced, in its place in the table. When there is
    // none, the loop falls through and the button is added as usual.
    for (ButtonEntry& e : s.buttons.table) {
      if (e.number != number) continue;
      // This path does not go through AddButton, so the inclusive right and bottom corners are
      // worked out here: x = 100 and width 40 give x2 = 139.
      b.x2 = b.x + b.width - 1;
      b.y2 = b.y + b.height - 1;
      // The entry is moved from, so the return has to follow at once; the AddButton below must not
      // see it.
      e = std::move(b);
      return;
    }
  }
  AddButton(s, std::move(b));
}

void cmd_spbtn(EngineState& s) { AddSpriteButton(s, ButtonKind::Sprite, 0, false); }
void cmd_spbtn2(EngineState& s) { AddSpriteButton(s, ButtonKind::Sprite, 0, true); }
void cmd_cellcheckspbtn(EngineState& s) { AddSpriteButton(s, ButtonKind::Sprite, 2, false); }
void cmd_exbtn(EngineState& s) { AddSpriteButton(s, ButtonKind::Extended, 0, false); }
void cmd_cellcheckexbtn(EngineState& s) { AddSpriteButton(s, ButtonKind::Extended, 2, false); }

void cmd_exbtn_d(EngineState& s) { ReadStringExpression(s, s.buttons.default_action); }

// Every text button with this number receives the action, and a number that matches none changes
// nothing. Only buttons already in the list are reached.
void cmd_textexbtn(EngineState& s) {
  const int32_t number = ReadExpression(s);
  std::string action;
  ReadNextString(s, action);
  for (TextButton& b : s.display.text_buttons)
    if (b.number == number) b.action = action;
}

// A custom choice as a button: its text drawn at (x, y) in the selection colours, one line of
// the text window's cells high and as wide as its characters.
void cmd_cselbtn(EngineState& s) {
  const int32_t choice = ReadExpression(s);
  ButtonEntry b;
  b.kind = ButtonKind::Choice;
  b.number = ReadNextNumber(s);
  b.x = ReadNextNumber(s);
  b.y = ReadNextNumber(s);
  // Checked before the choice is used as an index below; the error is raised only after all
  // arguments have been read.
  if (choice < 0 || static_cast<size_t>(choice) >= s.choices.custom.size())
    FatalErrorf(s, "エラー", "cselbtnの選択肢番号%sは範囲外です。", std::to_string(choice).c_str());
  b.choice = choice;
  const std::string& text = s.choices.custom[static_cast<size_t>(choice)].text;
  int32_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      ++characters;
      // Steps over the second byte of a Shift_JIS character, which can itself fall into the range
      // of first bytes and would then be counted again.
      ++i;
    }
  }
  const TextWindow& w = s.text.window;
  // Five two-byte characters at an advance of 26 make a button 130 pixels wide.
  b.width = characters * w.advance_x;
  b.height = w.advance_y;
  AddButton(s, std::move(b));
}

// Takes effect on every entry with the number. The entries stay in the table, so the positions of
// the others do not shift.
void cmd_delbtn(EngineState& s) {
  const int32_t number = ReadExpression(s);
  for (ButtonEntry& b : s.buttons.table) {
    if (b.number != number) continue;
    b.x = kDeletedButtonX;
    // The right edge has to follow the left one, or the entry would still span its old place.
    b.x2 = b.x + b.width - 1;
  }
}

void cmd_btncancel(EngineState& s) {
  const int32_t n = ReadExpression(s);
  std::vector<ButtonEntry>& table = s.buttons.table;
  // Drops the last n entries: of 5 buttons, n = 2 leaves 3 and n = 9 leaves none. A negative n
  // counts as 0, since converting it to an unsigned size would give a huge number.
  table.resize(table.size() - std::clamp<size_t>(n < 0 ? 0 : static_cast<size_t>(n), 0, table.size()));
}

void cmd_maskbtn(EngineState& s) { s.buttons.mask = ReadExpression(s); }
void cmd_transbtn(EngineState& s) { s.buttons.transparent_hit = 1; }
void cmd_btnarea(EngineState& s) { s.buttons.area = ReadExpression(s); }
void cmd_btndown(EngineState& s) { s.buttons.press_mode = ReadExpression(s); }
// Writes the same field as btndown, so whichever of the two ran last decides the mode.
void cmd_btn0down(EngineState& s) { s.buttons.press_mode = kPressModeNothingHovered; }
void cmd_spclclk(EngineState& s) { s.buttons.keys.space_is_click = 1; }

void cmd_getmouseover(EngineState& s) {
  s.buttons.mouseover_min = ReadExpression(s);
  s.buttons.mouseover_max = ReadNextNumber(s);
}

// The key commands take no argument and only raise a flag; none of them lowers it again.
void cmd_getcursor(EngineState& s) { s.buttons.keys.cursor = 1; }
void cmd_getenter(EngineState& s) {
  s.buttons.keys.enter = 1;
  // The input state has a flag of its own beside the button option, and both are raised together;
  // getfunction does the same for the function keys.
  s.input.enter_reserved = 1;
}
void cmd_gettab(EngineState& s) { s.buttons.keys.tab = 1; }
void cmd_getfunction(EngineState& s) {
  s.buttons.keys.function = 1;
  s.input.function_keys_reserved = 1;
}
void cmd_getpage(EngineState& s) { s.buttons.keys.page = 1; }
void cmd_getpageup(EngineState& s) { s.buttons.keys.page_up = 1; }
void cmd_getinsert(EngineState& s) { s.buttons.keys.insert = 1; }
void cmd_getzxc(EngineState& s) { s.buttons.keys.zxc = 1; }
void cmd_getskipoff(EngineState& s) { s.buttons.keys.skip_off = 1; }

void cmd_escoutcursor(EngineState& s) {
  ButtonKeyOptions& k = s.buttons.keys;
  k.escape_x = ReadExpression(s);
  k.escape_y = ReadNextNumber(s);
  // Both coordinates are stored along with the flag, so the position is in place whenever the
  // option is on.
  k.escape_moves_pointer = 1;
}

void cmd_useescspc(EngineState& s) { s.buttons.escape_and_space = 1; }
void cmd_usewheel(EngineState& s) { s.buttons.wheel = 1; }
void cmd_btnnowindowerase(EngineState& s) { s.buttons.no_window_erase = 1; }
void cmd_mode_pelune(EngineState& s) { s.buttons.no_pointer_post = 1; }

// btntime and btntime2 share one time-out and differ only in the voice flag. Each sets both
// fields, so the later command replaces the earlier one completely.
void cmd_btntime(EngineState& s) {
  s.buttons.timeout_ms = ReadExpression(s);
  s.buttons.timeout_waits_for_voice = 0;
}

void cmd_btntime2(EngineState& s) {
  s.buttons.timeout_ms = ReadExpression(s);
  s.buttons.timeout_waits_for_voice = 1;
}

void cmd_getbtntimer(EngineState& s) {
  const int32_t v = ReadNumVarTarget(s, "getbtntimerの第一引数は数字変数です。");
  s.vars.num[v] = s.buttons.last_wait_ms;
}

// Shared body of the wait commands. The target variable comes first in the script, so it is read
// before the wait, but it is written only once the wait has returned its result.
void ButtonWaitCommand(EngineState& s, ButtonWaitMode mode, const char* wrong_kind, bool clears) {
  const int32_t v = ReadNumVarTarget(s, wrong_kind);
  const int32_t result = RunButtonWait(s, mode);
  s.vars.num[v] = result;
  // Only a result of 1 or more uses up the buttons. With 0 or a negative result the table and
  // picture stay, so the script can wait again on the same definitions.
  if (clears && result >= 1) {
    ResetSurface(s.buttons.picture);
    s.buttons.picture_name.clear();
    s.buttons.table.clear();
  }
}

void cmd_btnwait(EngineState& s) { ButtonWaitCommand(s, ButtonWaitMode::Plain, "btnwaitの第一引数は数字変数です。", true); }
// Leaves the table and picture in place whatever the result, so the same buttons can serve wait
// after wait.
void cmd_btnwait2(EngineState& s) {
  ButtonWaitCommand(s, ButtonWaitMode::Plain, "btnwaitの第一引数は数字変数です。", false);
}
void cmd_textbtnwait(EngineState& s) {
  ButtonWaitCommand(s, ButtonWaitMode::Text, "textbtnwaitの第一引数は数字変数です。", false);
}
void cmd_selectbtnwait(EngineState& s) {
  ButtonWaitCommand(s, ButtonWaitMode::Select, "textbtnwaitの第一引数は数字変数です。", false);
}

// No wait takes place: the variable becomes 0 at once and the list of text buttons is emptied.
void cmd_tbtnwait(EngineState& s) {
  const int32_t v = ReadNumVarTarget(s, "tbtnwaitの第一引数は数字変数です。");
  s.vars.num[v] = 0;
  s.display.text_buttons.clear();
}

// Both numbers are set together, so that the first and the next number agree again; text buttons
// already in the list keep theirs.
void cmd_textbtnstart(EngineState& s) {
  const int32_t n = ReadExpression(s);
  s.display.first_text_button_number = n;
  s.display.next_text_button_number = n;
}

void cmd_textbtnoff(EngineState& s) { s.buttons.text_buttons_in_waits = 0; }

// Redraws the hovered text button in the first link colour; the button itself stays in the list.
void cmd_erasetextbtn(EngineState& s) { DrawTextButton(s, s.buttons.hovered_text_button, s.text.link_colour1); }

// Takes the text of the first button with the number. When none matches, the variable is still
// written and becomes empty.
void cmd_gettextbtnstr(EngineState& s) {
  const int32_t v = ReadStrVarTarget(s, "gettextbtnstrの第１引数は文字変数です。");
  const int32_t number = ReadNextNumber(s);
  std::string text;
  for (const TextButton& b : s.display.text_buttons)
    if (b.number == number) {
      text = b.text;
      break;
    }
  s.vars.str[v] = text;
}

}  // namespace

// The handlers are local to this source file, so a script can reach one only through a line here.
void RegisterButtonCommands(CommandTable& t) {
  BindCommand(t, "btndef", cmd_btndef);
  BindCommand(t, "btn", cmd_btn);
  BindCommand(t, "spbtn", cmd_spbtn);
  // A second name for spbtn, with the same handler and no check of its own.
  BindCommand(t, "existspbtn", cmd_spbtn);
  BindCommand(t, "spbtn2", cmd_spbtn2);
  BindCommand(t, "cellcheckspbtn", cmd_cellcheckspbtn);
  BindCommand(t, "exbtn", cmd_exbtn);
  BindCommand(t, "cellcheckexbtn", cmd_cellcheckexbtn);
  BindCommand(t, "exbtn_d", cmd_exbtn_d);
  BindCommand(t, "textexbtn", cmd_textexbtn);
  BindCommand(t, "cselbtn", cmd_cselbtn);
  BindCommand(t, "delbtn", cmd_delbtn);
  BindCommand(t, "btncancel", cmd_btncancel);
  BindCommand(t, "maskbtn", cmd_maskbtn);
  BindCommand(t, "transbtn", cmd_transbtn);
  BindCommand(t, "btnarea", cmd_btnarea);
  BindCommand(t, "btndown", cmd_btndown);
  BindCommand(t, "btn0down", cmd_btn0down);
  BindCommand(t, "spclclk", cmd_spclclk);
  BindCommand(t, "getmouseover", cmd_getmouseover);
  BindCommand(t, "getcursor", cmd_getcursor);
  BindCommand(t, "getenter", cmd_getenter);
  BindCommand(t, "gettab", cmd_gettab);
  BindCommand(t, "getfunction", cmd_getfunction);
  BindCommand(t, "getpage", cmd_getpage);
  BindCommand(t, "getpageup", cmd_getpageup);
  BindCommand(t, "getinsert", cmd_getinsert);
  BindCommand(t, "getzxc", cmd_getzxc);
  BindCommand(t, "getskipoff", cmd_getskipoff);
  BindCommand(t, "escoutcursor", cmd_escoutcursor);
  BindCommand(t, "useescspc", cmd_useescspc);
  BindCommand(t, "usewheel", cmd_usewheel);
  BindCommand(t, "btnnowindowerase", cmd_btnnowindowerase);
  BindCommand(t, "mode_pelune", cmd_mode_pelune);
  BindCommand(t, "btntime", cmd_btntime);
  // Another spelling of btntime; both names run the same handler.
  BindCommand(t, "btntimer", cmd_btntime);
  BindCommand(t, "btntime2", cmd_btntime2);
  BindCommand(t, "getbtntimer", cmd_getbtntimer);
  BindCommand(t, "btnwait", cmd_btnwait);
  BindCommand(t, "btnwait2", cmd_btnwait2);
  BindCommand(t, "textbtnwait", cmd_textbtnwait);
  BindCommand(t, "selectbtnwait", cmd_selectbtnwait);
  BindCommand(t, "tbtnwait", cmd_tbtnwait);
  BindCommand(t, "textbtnstart", cmd_textbtnstart);
  BindCommand(t, "textbtnoff", cmd_textbtnoff);
  BindCommand(t, "erasetextbtn", cmd_erasetextbtn);
  BindCommand(t, "gettextbtnstr", cmd_gettextbtnstr);
}
