// Display-text commands: the automatic waits (clickstr, linepage, linepage2), page-tag and
// English modes, the text routines (textgosub, pretextgosub, texec, texec2, gettag), and the
// text cursor (locate, br, puttext, getcursorpos, getcursorpos2).
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/sjis.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/display_text.h"
#include "text/history_log.h"
#include "text/text_window.h"

namespace {

// Stores the characters in clickstr_chars and the count after the comma in clickstr_lines.
// linepage2 writes the same clickstr_lines, so whichever command runs last sets it.
void cmd_clickstr(EngineState& s) {
  ReadStringExpression(s, s.display.clickstr_chars);
  ExpectComma(s);
  s.display.clickstr_lines = ReadExpression(s);
}

void cmd_linepage(EngineState& s) { s.display.line_end_page_wait = 1; }

void cmd_linepage2(EngineState& s) {
  s.display.line_end_choice_wait = 1;
  s.display.clickstr_lines = ReadExpression(s);
}

// This handler and the next two only switch a mode on; none of them reads an argument or sets the
// flag back to 0.
void cmd_pagetag(EngineState& s) { s.display.page_tag_mode = 1; }
void cmd_english(EngineState& s) { s.dispatch.english_mode = 1; }
void cmd_clickskippage(EngineState& s) { s.display.clickskippage = 1; }

void cmd_textgosub(EngineState& s) {
  ReadLabelName(s, s.textgosub.label);
  s.textgosub.on = 1;
}

// Also turns on tag_mode, so that lines starting with "[" are taken as tag lines; textgosub leaves
// that mode alone.
void cmd_pretextgosub(EngineState& s) {
  ReadLabelName(s, s.textgosub.pre_label);
  s.textgosub.pre_on = 1;
  s.dispatch.tag_mode = 1;
}

// texec and texec2 end the textgosub routine's handling of its wait.
void EndHandedWait(EngineState& s, bool defer_new_page) {
  TextgosubState& g = s.textgosub;
  // wait_pending is cleared on the first call, so a second texec or texec2 for the same wait does
  // nothing.
  if (!g.wait_pending) return;
  g.wait_pending = 0;
  TextWindow& w = s.text.window;
  if (g.pending_wait_kind == 1) {
    // texec2 differs from texec only here: for a page wait (kind 1) it records the new page and
    // leaves cursor, history and window as they are.
    if (defer_new_page) {
      s.display.deferred_new_page = 1;
      return;
    }
    w.cursor_column = 0;
    w.cursor_line = 0;
    // The page goes into the history before the window is cleared.
    CommitHistoryPage(s);
    ClearTextWindow(s);
    return;
  }
  // With the cursor already at column 0 no line feed is made, which would otherwise leave a blank
  // line.
  if (g.newline_after_wait && w.cursor_column != 0) NewLine(s);
}

void cmd_texec(EngineState& s) { EndHandedWait(s, false); }
void cmd_texec2(EngineState& s) { EndHandedWait(s, true); }

// Restores a script byte when it goes, so that an item can be read in place as an expression.
struct ByteHold {
  char& byte;
  char saved;
  // The zero byte ends the item for the expression reader. The hold refers to the script's own
  // buffer, so it must end before anything else reads that byte.
  explicit ByteHold(char& b) : byte(b), saved(b) { byte = '\0'; }
  ~ByteHold() { byte = saved; }
};

// gettag: the tag at the pretextgosub routine's return position, split at "/", into the
// variables named; the return position then moves past the "]".
void cmd_gettag(EngineState& s) {
  ScriptBytes& bytes = s.script.bytes;
  // Points into the call stack itself, so writing *ret changes where the routine returns to. It is
  // null outside a call or when the top entry is negative.
  int32_t* ret = s.calls.depth > 0 && s.calls.entries[s.calls.depth - 1] >= 0 ? &s.calls.entries[s.calls.depth - 1]
                                                                             : nullptr;
  int32_t at = -1;  // the next item's first byte, -1 when there are no (more) items
  if (ret && *ret < s.script.length && bytes[static_cast<size_t>(*ret)] == '[') {
    at = *ret + 1;
    if (bytes[static_cast<size_t>(at)] == '[') ++at;
  }
  // Finds the "/", "]" or zero byte that ends an item. Double-byte characters are stepped over
  // whole, because a Shift_JIS second byte can equal "]" (0x5D). A lead byte right before the zero
  // byte counts as one, so the scan can't pass the end.
  auto item_end = [&](int32_t i) {
    while (bytes[static_cast<size_t>(i)] != 0 && bytes[static_cast<size_t>(i)] != '/' &&
           bytes[static_cast<size_t>(i)] != ']')
      i += IsSjisLeadByte(static_cast<unsigned char>(bytes[static_cast<size_t>(i)])) && bytes[static_cast<size_t>(i) + 1]
               ? 2
               : 1;
    return i;
  };
  int32_t last_end = at;
  for (bool first = true;; first = false) {
    if (!first) {
      if (!NextIsComma(s)) break;
      ExpectComma(s);
    }
    const unsigned char kind = SkipBlanks(s);
    if (kind != '$' && kind != '%') FatalErrorf(s, "エラー", "gettag指定が間違っています。");
    const int32_t n = kind == '$' ? ReadStrVarNumber(s) : ReadNumVarNumber(s);
    // Variables beyond the last item are emptied: "[a/b]" read into three variables leaves the
    // third "" or 0.
    if (at < 0) {
      if (kind == '$') s.vars.str[n].clear();
      else s.vars.num[n] = 0;
      continue;
    }
    const int32_t end = item_end(at);
    if (kind == '$') {
      s.vars.str[n].assign(bytes.data() + at, static_cast<size_t>(end - at));
    } else {
      // The command's own argument list is being read through the same cursor, so it is saved
      // while the item is read as an expression and put back for the next variable.
      const int32_t cursor = s.script.cursor;
      int32_t value = 0;
      {
        ByteHold hold(bytes[static_cast<size_t>(end)]);
        s.script.cursor = at;
        value = ReadExpression(s);
      }
      s.script.cursor = cursor;
      s.vars.num[n] = value;
      ApplyIntLimits(s);
    }
    last_end = end;
    // This needs the real byte back, hence the inner scope around the hold. A "/" starts another
    // item; any other end means there are no more.
    at = bytes[static_cast<size_t>(end)] == '/' ? end + 1 : -1;
  }
  // Items nobody asked for are skipped too. With "[a/b]x" at offset 100 and one variable, last_end
  // is 102, the scan stops at "]" on 104 and the return position becomes 105. The run of "]" also
  // covers "[[...]]". Without a tag the return position stays.
  if (ret && last_end >= 0) {
    int32_t i = last_end;
    while (bytes[static_cast<size_t>(i)] != 0 && bytes[static_cast<size_t>(i)] != ']' && bytes[static_cast<size_t>(i)] != '\n')
      i += IsSjisLeadByte(static_cast<unsigned char>(bytes[static_cast<size_t>(i)])) && bytes[static_cast<size_t>(i) + 1] ? 2 : 1;
    while (bytes[static_cast<size_t>(i)] == ']') ++i;
    *ret = i;
  }
}

void cmd_locate(EngineState& s) {
  TextWindow& w = s.text.window;
  w.cursor_column = ReadExpression(s);
  ExpectComma(s);
  w.cursor_line = ReadExpression(s);
}

void cmd_br(EngineState& s) { NewLine(s); }

// Waits and character delay apply as in a display line, but no script positions are passed, so
// DisplayText has no script offset to go back to.
void cmd_puttext(EngineState& s) {
  std::string text;
  ReadStringExpression(s, text);
  DisplayText(s, text, false);
}

void cmd_getcursorpos(EngineState& s) {
  const int32_t nx = ReadNumVarTarget(s, "getcurposの第１，２引数は数字変数です。");
  ExpectComma(s);
  const int32_t ny = ReadNumVarTarget(s, "getcurposの第１，２引数は数字変数です。");
  const TextWindow& w = s.text.window;
  CellPosition(s, w.cursor_column, w.cursor_line, s.vars.num[nx], s.vars.num[ny]);
  ApplyIntLimits(s);
}

// Reports the stored last_x and last_y, where getcursorpos works out the position of the cursor's
// current cell.
void cmd_getcursorpos2(EngineState& s) {
  const int32_t nx = ReadNumVarTarget(s, "getcurpos2の第１，２引数は数字変数です。");
  ExpectComma(s);
  const int32_t ny = ReadNumVarTarget(s, "getcurpos2の第１，２引数は数字変数です。");
  s.vars.num[nx] = s.text.window.last_x;
  s.vars.num[ny] = s.text.window.last_y;
  ApplyIntLimits(s);
}

// The start of the line after the text cursor's.
void cmd_getnextline(EngineState& s) {
  const int32_t nx = ReadNumVarTarget(s, "getnextlineの第１，２引数は数字変数です。");
  ExpectComma(s);
  const int32_t ny = ReadNumVarTarget(s, "getnextlineの第１，２引数は数字変数です。");
  const TextWindow& w = s.text.window;
  s.vars.num[nx] = w.origin_x;
  // With origin_y 20, cursor_line 2 and advance_y 30 this gives 20 + 3 * 30 = 110. The cursor's
  // column plays no part, since x is the window's origin.
  s.vars.num[ny] = static_cast<int32_t>(static_cast<uint32_t>(w.origin_y) + static_cast<uint32_t>(w.cursor_line + 1) * static_cast<uint32_t>(w.advance_y));
  ApplyIntLimits(s);
}

}  // namespace

// The handlers are local to this file, so a new one can be reached from a script only once it is
// bound here.
void RegisterDisplayTextCommands(CommandTable& t) {
  BindCommand(t, "clickstr", cmd_clickstr);
  BindCommand(t, "linepage", cmd_linepage);
  BindCommand(t, "linepage2", cmd_linepage2);
  BindCommand(t, "pagetag", cmd_pagetag);
  BindCommand(t, "english", cmd_english);
  BindCommand(t, "clickskippage", cmd_clickskippage);
  BindCommand(t, "textgosub", cmd_textgosub);
  BindCommand(t, "pretextgosub", cmd_pretextgosub);
  BindCommand(t, "texec", cmd_texec);
  BindCommand(t, "texec2", cmd_texec2);
  BindCommand(t, "gettag", cmd_gettag);
  BindCommand(t, "locate", cmd_locate);
  BindCommand(t, "br", cmd_br);
  BindCommand(t, "puttext", cmd_puttext);
  BindCommand(t, "getcursorpos", cmd_getcursorpos);
  BindCommand(t, "getcursorpos2", cmd_getcursorpos2);
  BindCommand(t, "getnextline", cmd_getnextline);
}
