// Assembling display lines: the script line copied into a text with its variables expanded,
// the line-end waits appended and the text routines called, then drawn.
#include <cstdlib>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/sjis.h"
#include "script/call_stack.h"
#include "script/expression.h"
#include "script/labels.h"
#include "script/scanner.h"
#include "text/display_text.h"
#include "text/history_log.h"
#include "text/text_window.h"

namespace {

// A text being copied from the script, with the script offset of every byte (-1 inside an
// expanded value), so that a position in the text can be found again in the script.
struct AssembledText {
  std::string bytes;
  std::vector<int32_t> from;
  void Push(char b, int32_t offset) {
    bytes.push_back(b);
    from.push_back(offset);
  }
  // An expanded value: only its first byte starts at a script position.
  void PushValue(const std::string& value, int32_t offset) {
    for (size_t i = 0; i < value.size(); ++i) Push(value[i], i == 0 ? offset : -1);
  }
  void Clear() {
    bytes.clear();
    from.clear();
  }
};

bool StartsScriptLine(const EngineState& s, int32_t offset) {
  if (offset == 0) return true;
  const char before = s.script.bytes[static_cast<size_t>(offset - 1)];
  return before == '\n' || before == '\r';
}

void CarryOutDeferredNewPage(EngineState& s) {
  if (!s.display.deferred_new_page) return;
  s.display.deferred_new_page = 0;
  s.text.window.cursor_column = 0;
  s.text.window.cursor_line = 0;
  CommitHistoryPage(s);
  ClearTextWindow(s);
}

// The value in full-width digits: "－" before a negative one, leading zeros dropped.
std::string FullWidthDigits(int32_t value) {
  int64_t v = value;
  std::string out;
  if (v < 0) {
    out = "\x81\x7C";
    v = -v;
  }
  const std::string digits = std::to_string(v);
  for (char d : digits) {
    out.push_back('\x82');
    out.push_back(static_cast<char>(0x4F + (d - '0')));
  }
  return out;
}

// Reads the term at the cursor with `read`, leaving the cursor right after the term itself
// (the readers also pass over the blanks that follow it, which belong to the text).
template <class Read>
void ReadTermInPlace(EngineState& s, Read read) {
  read();
  const char* p = s.script.bytes.data();
  while (p[s.script.cursor - 1] == ' ' || p[s.script.cursor - 1] == '\t') --s.script.cursor;
}

// Displays the text copied so far; false when control went elsewhere.
bool Display(EngineState& s, AssembledText& text) {
  text.from.push_back(s.script.cursor);
  const DisplayEnd end = DisplayText(s, text.bytes, false, &text.from);
  text.Clear();
  // TODO(lua): a registered ":text" callback receives the text instead.
  return end == DisplayEnd::Finished;
}

int32_t GridLines(const TextWindow& w) { return w.vertical_active ? w.columns : w.lines; }

}  // namespace

void RunDisplayText(EngineState& s, int define_mode) {
  int32_t& cur = s.script.cursor;
  if (define_mode) FatalErrorf(s, "定義ブロックエラー", "*defineブロックには、表示文はおけません。");
  CarryOutDeferredNewPage(s);
  TextgosubState& g = s.textgosub;
  if (g.pre_on && StartsScriptLine(s, cur) && g.pre_ran_for != cur) {
    // The pretextgosub routine runs first; the line is displayed when it returns here.
    SetHistoryTag(s, "");
    // TODO(lua): with a Lua ":tag" callback, the callback gets the empty tag instead.
    g.pre_ran_for = cur;
    s.dispatch.saving_on = 0;
    PushCallFrame(s, cur, "pretextgosub処理のせいでスタックが溢れました。");
    JumpToLabel(s, g.pre_label);
    return;
  }
  g.pre_ran_for = -1;
  // TODO(lua): a registered ":text0" callback receives the raw line instead.
  // TODO(save): the automatic save point of a line that starts a page is taken here.

  const TextWindow& w = s.text.window;
  const DisplayTextState& d = s.display;
  AssembledText text;
  size_t line_start = 0;  // where the current script line began in the text (page-tag mode)
  bool brace = false;
  for (;;) {
    const char* p = s.script.bytes.data();
    const unsigned char c = static_cast<unsigned char>(p[cur]);
    if (c == 0) break;
    if (c == '\n') {
      // In page-tag mode the lines of a page are joined, each padded to whole lines of the
      // window, until a wait ends the page.
      if (!d.page_tag_mode || text.bytes.empty()) break;
      const int32_t columns = std::max(1, w.vertical_active ? w.lines : w.columns);
      while (((text.bytes.size() - line_start) / 2) % static_cast<size_t>(columns) != 0 ||
             text.bytes.size() == line_start) {
        text.Push('\x81', cur);
        text.Push('\x40', cur);
      }
      ++cur;
      line_start = text.bytes.size();
      continue;
    }
    if (IsSjisLeadByte(c)) {
      text.Push(static_cast<char>(c), cur);
      if (p[cur + 1] == 0) {
        ++cur;
        break;
      }
      text.Push(p[cur + 1], cur + 1);
      cur += 2;
      continue;
    }
    if (brace) {
      text.Push(static_cast<char>(c), cur);
      brace = c != '}';
      ++cur;
      continue;
    }
    if (c == '{') {
      brace = true;
      text.Push('{', cur++);
      continue;
    }
    if (c == '$') {
      const int32_t start = cur;
      std::string value;
      ReadTermInPlace(s, [&] { ReadStringTerm(s, value); });
      text.PushValue(value, start);
      continue;
    }
    if ((c == '%' || c == '?') && !(cur >= 2 && p[cur - 2] == '!')) {
      const int32_t start = cur;
      int32_t value = 0;
      ReadTermInPlace(s, [&] { value = ReadNumberTerm(s); });
      text.PushValue(FullWidthDigits(value), start);
      continue;
    }
    if ((c == '@' || c == '\\') && (g.on || d.page_tag_mode)) {
      // Each wait ends a display call of its own.
      text.Push(static_cast<char>(c), cur++);
      if (!Display(s, text)) return;
      line_start = 0;
      continue;
    }
    text.Push(static_cast<char>(c), cur++);
  }
  if (d.line_end_page_wait) text.Push('\\', cur);
  else if (d.line_end_choice_wait)
    text.Push(w.cursor_line < GridLines(w) - d.clickstr_lines ? '@' : '\\', cur);
  if (!text.bytes.empty()) Display(s, text);
}

void RunTagLine(EngineState& s) {
  int32_t& cur = s.script.cursor;
  if (s.run.define_mode) FatalErrorf(s, "定義ブロックエラー", "*defineブロックには、表示文はおけません。");
  CarryOutDeferredNewPage(s);
  const char* p = s.script.bytes.data();
  const int32_t at = cur;
  int32_t i = cur + 1;
  if (p[i] == '[') ++i;  // two "[" in a row count as one
  int32_t end = i;
  while (p[end] != 0 && p[end] != ']' && p[end] != '\n') end += IsSjisLeadByte(static_cast<unsigned char>(p[end])) && p[end + 1] ? 2 : 1;
  SetHistoryTag(s, std::string_view(p + i, static_cast<size_t>(end - i)));
  TextgosubState& g = s.textgosub;
  // TODO(lua): with a Lua ":tag" callback, the callback gets the tag and execution goes on
  // after the "]".
  // TODO(save): the automatic save point of a tag line is taken here.
  if (g.pre_ran_for == at || !g.pre_on) {
    // The routine came back to its tag without taking it with gettag: the tag is passed over
    // rather than handed to the routine again and again.
    g.pre_ran_for = -1;
    cur = end;
    while (p[cur] == ']') ++cur;
    return;
  }
  g.pre_ran_for = at;
  s.dispatch.saving_on = 0;
  PushCallFrame(s, at, "pretextgosub処理のせいでスタックが溢れました。");
  JumpToLabel(s, g.pre_label);
}

void RunEnglishLine(EngineState& s) {
  int32_t& cur = s.script.cursor;
  if (s.run.define_mode) FatalErrorf(s, "定義ブロックエラー", "*defineブロックには、表示文はおけません。");
  CarryOutDeferredNewPage(s);
  const char* p = s.script.bytes.data();
  ++cur;  // the ">"
  std::string text;
  while (p[cur] != 0 && p[cur] != '\n' && p[cur] != '@' && p[cur] != '\\') text.push_back(p[cur++]);
  // Two half-width characters share each cell.
  if (text.size() % 2) text.push_back(' ');
  if (p[cur] == '@' || p[cur] == '\\') text.push_back(p[cur++]);
  DisplayText(s, text, false);
}

void RepeatInterruptedWait(EngineState& s, int32_t last_wait) { DisplayText(s, last_wait ? "\\" : "@", false); }
