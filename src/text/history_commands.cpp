// History and text-log commands: recording (lookbackon, lookbackoff, lookbackflush,
// textcommit), the view's settings (maxkaisoupage, lookbackcolor, lookbackbutton, lookbacksp,
// lookbackvoice, rlookback), the name logs kept in files (filelog, labellog), and the page
// queries (gettext, getlog, gettaglog, getlogtext). checkpage is with the engine queries and
// getret with the waits.
#include <string>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/load_picture.h"
#include "platform/sjis.h"
#include "save/system_menu_state.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/history_log.h"
#include "text/history_view.h"

namespace {

void cmd_lookbackon(EngineState& s) { s.history.recording = 1; }
void cmd_lookbackoff(EngineState& s) { s.history.recording = 0; }
void cmd_lookbackflush(EngineState& s) { ClearHistory(s); }
void cmd_textcommit(EngineState& s) { CommitHistoryPage(s); }

void cmd_maxkaisoupage(EngineState& s) { s.history.max_pages = ReadExpression(s); }
void cmd_lookbackcolor(EngineState& s) { s.lookback.colour = ReadColour(s); }

void cmd_lookbackbutton(EngineState& s) {
  HistoryViewSettings& h = s.lookback;
  Surface* pictures[4] = {&h.up_on, &h.up_off, &h.down_on, &h.down_off};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) ExpectComma(s);
    std::string name;
    ReadStringExpression(s, name);
    LoadPicture(s, *pictures[i], name);
  }
  h.buttons_given = 1;
}

void cmd_lookbacksp(EngineState& s) {
  HistoryViewSettings& h = s.lookback;
  h.up_sprite = ReadExpression(s);
  ExpectComma(s);
  h.down_sprite = ReadExpression(s);
  h.sprite_buttons = 1;
}

void cmd_lookbackvoice(EngineState& s) { ReadStringExpression(s, s.lookback.page_turn_sound); }
void cmd_rlookback(EngineState& s) { s.system_menu.right_click_action = kRightClickHistory; }
void cmd_filelog(EngineState& s) { s.logs.file_log_enabled = 1; }
void cmd_labellog(EngineState& s) { s.logs.label_log_enabled = 1; }

// The text without line feeds and, when asked, without single-byte "\" (a "\" that is the second
// byte of a two-byte character stays).
std::string WithoutBreaks(const std::string& text, bool page_marks) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (IsSjisLeadByte(b) && i + 1 < text.size()) {
      out.append(text, i, 2);
      ++i;
    } else if (b != '\n' && !(page_marks && b == '\\')) {
      out.push_back(text[i]);
    }
  }
  return out;
}

void cmd_gettext(EngineState& s) {
  const int32_t n = ReadStrVarTarget(s, "gettextの引数は文字変数です。");
  s.vars.str[n] = WithoutBreaks(s.history.current, true);
}

// $var, page: the page's text or tag; a page that does not exist leaves the variable as it is.
template <const std::string* (*Page)(const EngineState&, int32_t), bool kWithoutBreaks>
void PageQuery(EngineState& s, const char* wrong_kind) {
  const int32_t n = ReadStrVarTarget(s, wrong_kind);
  ExpectComma(s);
  const int32_t page = ReadExpression(s);
  const std::string* text = Page(s, page);
  if (!text) return;
  s.vars.str[n] = kWithoutBreaks ? WithoutBreaks(*text, false) : *text;
}

void cmd_getlog(EngineState& s) { PageQuery<HistoryPageText, false>(s, "getlogの引数は文字変数です。"); }
void cmd_gettaglog(EngineState& s) { PageQuery<HistoryPageTag, false>(s, "gettaglogの引数は文字変数です。"); }
void cmd_getlogtext(EngineState& s) { PageQuery<HistoryPageText, true>(s, "getlogtextの引数は文字変数です。"); }

}  // namespace

void RegisterHistoryCommands(CommandTable& t) {
  BindCommand(t, "lookbackon", cmd_lookbackon);
  BindCommand(t, "lookbackoff", cmd_lookbackoff);
  BindCommand(t, "lookbackflush", cmd_lookbackflush);
  BindCommand(t, "textcommit", cmd_textcommit);
  BindCommand(t, "maxkaisoupage", cmd_maxkaisoupage);
  BindCommand(t, "lookbackcolor", cmd_lookbackcolor);
  BindCommand(t, "lookbackbutton", cmd_lookbackbutton);
  BindCommand(t, "lookbacksp", cmd_lookbacksp);
  BindCommand(t, "lookbackvoice", cmd_lookbackvoice);
  BindCommand(t, "rlookback", cmd_rlookback);
  BindCommand(t, "filelog", cmd_filelog);
  BindCommand(t, "labellog", cmd_labellog);
  BindCommand(t, "gettext", cmd_gettext);
  BindCommand(t, "getlog", cmd_getlog);
  BindCommand(t, "gettaglog", cmd_gettaglog);
  BindCommand(t, "getlogtext", cmd_getlogtext);
}
