// The choice commands: select, selgosub and selnum over the choice routine; csel and the
// commands of the script's own choice screen (getcselnum, getcselstr, cselgoto, nextcsel); the
// define-block colours and sounds of choices and menus.
#include <cctype>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/display_update.h"
#include "input/choice_menu.h"
#include "script/call_stack.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/labels.h"
#include "script/scanner.h"
#include "text/history_log.h"
#include "text/text_waits.h"
#include "text/text_window.h"

namespace {

constexpr const char* kGosubOverflow = "gosub文のせいでスタックが溢れました。";

// The vectors run in parallel: labels[i] belongs to texts[i], so both must grow together.
struct ChoiceList {
  std::vector<std::string> texts;
  std::vector<std::string> labels;  // empty for selnum
};

// An empty text drops its label as well, which keeps the vectors aligned. With the texts "A", ""
// and "C", the choice "C" gets index 1. The size test precedes the push, so a list holds at most
// kMaxChoices entries.
void AddChoice(EngineState& s, ChoiceList& list, std::string text, std::string label) {
  if (text.empty()) return;  // left out: the indices count only the shown choices
  if (list.texts.size() >= kMaxChoices) FatalErrorf(s, "エラー", "選択肢が多すぎます（５０個まで）。");
  list.texts.push_back(std::move(text));
  list.labels.push_back(std::move(label));
}

// "text", label pairs, or (without labels) texts, up to the end of the statement.
ChoiceList ReadChoices(EngineState& s, bool with_labels) {
  // The label is read even when the text is empty, since the script cursor must pass the whole
  // pair before the next comma is looked for. At the end the cursor stands behind the statement,
  // which cmd_selgosub uses as its return position.
  ChoiceList list;
  for (;;) {
    std::string text, label;
    ReadStringExpression(s, text);
    if (with_labels) {
      ExpectComma(s);
      ReadLabelName(s, label);
    }
    AddChoice(s, list, std::move(text), std::move(label));
    if (!NextIsComma(s)) break;
    ExpectComma(s);
  }
  return list;
}

// Runs the choice; -1 when the command must end without acting: the right click started the
// right-click subroutine (whose return shows this choice again), a return to the title or a
// reset was asked for.
int32_t Choose(EngineState& s, const ChoiceList& list, int32_t statement_start) {
  if (list.texts.empty()) FatalErrorf(s, "エラー", "選択肢がありません。");
  // Remembered to recognise a frame pushed during the choice. If the depth was 3 and is 4
  // afterwards with a right click pending, entries[3] is that subroutine's return position and is
  // replaced by the statement's start.
  const int32_t depth = s.calls.depth;
  const ChoiceResult r = RunChoice(s, list.texts, false);
  if (r.ended_by_action) {
    // The subroutine returns to the start of this statement, so that the choice is shown again.
    if (s.subroutines.right_click_pending && s.calls.depth == depth + 1)
      s.calls.entries[s.calls.depth - 1] = statement_start;
    return -1;
  }
  // Callers need only test for a negative index: giving up the wait and having no choice both end
  // as -1.
  if (WaitGivenUp(s) || r.index < 0) return -1;
  return r.index;
}

int32_t StatementStart(const EngineState& s) { return s.dispatch.command_start; }

// Called only once a valid index is in hand, so a choice that ended with -1 leaves the text page
// as it was for the next showing.
void EndChoicePage(EngineState& s) {
  CommitHistoryPage(s);
  ClearTextWindow(s);
}

void cmd_select(EngineState& s) {
  const int32_t start = StatementStart(s);
  const ChoiceList list = ReadChoices(s, true);
  const int32_t index = Choose(s, list, start);
  if (index < 0) return;
  EndChoicePage(s);
  JumpToLabel(s, list.labels[static_cast<size_t>(index)]);
}

void cmd_selgosub(EngineState& s) {
  const int32_t start = StatementStart(s);
  const ChoiceList list = ReadChoices(s, true);
  const int32_t index = Choose(s, list, start);
  if (index < 0) return;
  // The room is checked before the page is ended, so an overflow is reported while the text is
  // still in place. The frame is pushed only after a choice was made; the cursor it saves lies
  // behind the choice list, where the subroutine will return.
  EnsureCallStackRoom(s, 1, kGosubOverflow);
  EndChoicePage(s);
  PushCallFrame(s, s.script.cursor, kGosubOverflow);
  JumpToLabel(s, list.labels[static_cast<size_t>(index)]);
}

void cmd_selnum(EngineState& s) {
  const int32_t start = StatementStart(s);
  const int32_t v = ReadNumVarTarget(s, "selnumの第一引数は数値変数です。");
  ExpectComma(s);
  const ChoiceList list = ReadChoices(s, false);
  const int32_t index = Choose(s, list, start);
  if (index < 0) return;
  EndChoicePage(s);
  // Stores the index counted from 0 over the shown texts: picking the second of three stores 1.
  s.vars.num[v] = index;
}

// Shows nothing to choose from itself: it puts the choices in s.choices.custom, brings up the text
// window and jumps to the script's customsel label. The script there reads the list with
// getcselnum and getcselstr and leaves through cselgoto.
void cmd_csel(EngineState& s) {
  const ChoiceList list = ReadChoices(s, true);
  if (list.texts.empty()) FatalErrorf(s, "エラー", "選択肢がありません。");
  std::vector<CustomChoice>& custom = s.choices.custom;
  // The list of an earlier csel is dropped first, so the indices start again from 0.
  custom.clear();
  for (size_t i = 0; i < list.texts.size(); ++i) custom.push_back({list.texts[i], list.labels[i]});
  s.text.window.window_shown = 1;
  MarkTextWindow(s);
  DisplayUpdate(s, EffectArgument{1, 0, std::string()});
  s.dispatch.saving_on = 0;
  JumpToLabel(s, "customsel");
}

// Accepts 0 to size - 1, so with three choices 3 is already an error; the command name is only for
// the message. The reference points into s.choices.custom and holds only while that vector is
// unchanged.
const CustomChoice& CustomAt(EngineState& s, int32_t index, const char* command) {
  if (index < 0 || static_cast<size_t>(index) >= s.choices.custom.size())
    FatalErrorf(s, "エラー", "%sの選択肢番号%sは範囲外です。", command, std::to_string(index).c_str());
  return s.choices.custom[static_cast<size_t>(index)];
}

void cmd_cselgoto(EngineState& s) {
  // Takes a copy of the label, so the jump does not depend on the stored list staying untouched by
  // the two calls in between.
  const std::string label = CustomAt(s, ReadExpression(s), "cselgoto").label;
  ClearTextWindow(s);
  CommitHistoryPage(s);
  JumpToLabel(s, label);
}

void cmd_getcselnum(EngineState& s) {
  const int32_t v = ReadNumVarTarget(s, "getcselnumの第一引数は数字変数です。");
  s.vars.num[v] = static_cast<int32_t>(s.choices.custom.size());
}

void cmd_getcselstr(EngineState& s) {
  const int32_t v = ReadStrVarTarget(s, "getcselstrの第一引数は文字変数です。");
  ExpectComma(s);
  s.vars.str[v] = CustomAt(s, ReadExpression(s), "getcselstr").text;
}

// 1 when the first command at the current routine's return position (blanks, line ends,
// separators and comment lines passed over) is csel.
int32_t NextIsCsel(EngineState& s) {
  // Without a frame there is no return position, and a loop frame on top is not a routine's
  // return, so both answer 0.
  if (s.calls.depth <= 0 || TopIsLoopFrame(s)) return 0;
  const ScriptBytes& bytes = s.script.bytes;
  // A negative entry is raised to 0 before the cast, as it would otherwise become a huge offset.
  size_t i = static_cast<size_t>(std::max(0, s.calls.entries[s.calls.depth - 1]));
  // Repeats because a comment may be followed by more blanks or another comment. For ": ; note", a
  // line end and then "csel", the first pass stops at the line end after the comment, the second
  // reaches the "c" and the loop ends.
  for (;;) {
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r' ||
                                bytes[i] == ':'))
      ++i;
    if (i < bytes.size() && bytes[i] == ';') {
      while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != 0) ++i;
      continue;
    }
    break;
  }
  std::string word;
  // Takes the whole word in lower case, so "CSEL" matches but "cselgoto" does not. At the end of
  // the script the word stays empty and the answer is 0.
  while (i < bytes.size() && (std::isalnum(static_cast<unsigned char>(bytes[i])) || bytes[i] == '_'))
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(bytes[i++])));
  return word == "csel" ? 1 : 0;
}

void cmd_nextcsel(EngineState& s) {
  const int32_t v = ReadNumVarTarget(s, "nextcsel命令の第一パラメータは数字変数です。");
  s.vars.num[v] = NextIsCsel(s);
}

void cmd_selectcolor(EngineState& s) {
  s.choices.on_colour = ReadColour(s);
  ExpectComma(s);
  s.choices.off_colour = ReadColour(s);
}

void cmd_menuselectcolor(EngineState& s) {
  ChoiceState& c = s.choices;
  c.menu_on_colour = ReadColour(s);
  ExpectComma(s);
  c.menu_off_colour = ReadColour(s);
  ExpectComma(s);
  c.menu_third_colour = ReadColour(s);
}

// Fills the strings in the order of the list, with a comma demanded between two but not before the
// first. The order of the pointers at the call is therefore the order of the script's arguments;
// swapping two would swap their sounds.
void ReadSounds(EngineState& s, std::initializer_list<std::string*> names) {
  bool first = true;
  for (std::string* name : names) {
    if (!first) ExpectComma(s);
    first = false;
    ReadStringExpression(s, *name);
  }
}

void cmd_selectvoice(EngineState& s) {
  ChoiceSounds& v = s.choices.sounds;
  ReadSounds(s, {&v.shown, &v.hovered, &v.clicked});
}

void cmd_menuselectvoice(EngineState& s) {
  MenuSounds& v = s.choices.menu_sounds;
  // Seven strings are required here, against three for selectvoice; none can be left out.
  ReadSounds(s, {&v.shown, &v.cancelled, &v.hovered, &v.clicked, &v.fifth, &v.yes, &v.no});
}

}  // namespace

void RegisterSelectCommands(CommandTable& t) {
  BindCommand(t, "select", cmd_select);
  BindCommand(t, "selgosub", cmd_selgosub);
  BindCommand(t, "selnum", cmd_selnum);
  BindCommand(t, "csel", cmd_csel);
  BindCommand(t, "cselgoto", cmd_cselgoto);
  BindCommand(t, "getcselnum", cmd_getcselnum);
  BindCommand(t, "getcselstr", cmd_getcselstr);
  BindCommand(t, "nextcsel", cmd_nextcsel);
  BindCommand(t, "selectcolor", cmd_selectcolor);
  BindCommand(t, "menuselectcolor", cmd_menuselectcolor);
  BindCommand(t, "selectvoice", cmd_selectvoice);
  BindCommand(t, "menuselectvoice", cmd_menuselectvoice);
}
