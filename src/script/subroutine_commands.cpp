// Subroutines: gosub, return, noreturn; user commands (defsub) and their parameters (getparam).
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/call_stack.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/labels.h"
#include "script/scanner.h"

namespace {

constexpr const char* kGosubOverflow = "gosub文のせいでスタックが溢れました。";

void cmd_gosub(EngineState& s) {
  EnsureCallStackRoom(s, 1, kGosubOverflow);
  std::string label;
  ReadLabelName(s, label);
  CallLabel(s, label, kGosubOverflow);
}

// return [*label]: without a label, back to where the routine was called; with one, the
// routine's frame is dropped and execution goes to the label.
void cmd_return(EngineState& s) {
  if (s.calls.depth <= 0) FatalErrorf(s, "スタックエラー", "returnとgosub文が正しく対応していません。");
  unsigned char c = SkipBlanks(s);
  if (c != '\n' && c != ':' && c != ';' && c != 0) {
    std::string label;
    ReadLabelName(s, label);
    // A loop frame on top goes whole, so that no part of it is later taken for a call frame.
    DropTopFrame(s);
    JumpToLabel(s, label);
    return;
  }
  ReturnFromCall(s);
}

void cmd_noreturn(EngineState& s) {
  if (s.calls.depth <= 0) FatalErrorf(s, "スタックエラー", "noreturnとgosub文が正しく対応していません。");
  DropTopFrame(s);
}

void cmd_defsub(EngineState& s) {
  std::string name;
  ReadWord(s, name);
  if (!name.empty() && name[0] == '_') FatalErrorf(s, "エラー", "defsubサブルーチンの一文字目に_は使えません。");
  if (s.dispatch.defsub_names.insert(name).second) s.dispatch.defsub_list.push_back(name);
}

// A getparam target names a variable: the range check covers both kinds.
int32_t ReadTargetNumber(EngineState& s) {
  ++s.script.cursor;  // the '%' or '$'
  int32_t n = ReadNumberTerm(s);
  if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
  return n;
}

enum class Target { String, Number, NumberReference, StringReference };

Target ReadTarget(EngineState& s, int32_t& number) {
  const char* p = s.script.bytes.data();
  unsigned char c = SkipBlanks(s);
  Target kind;
  if (c == '$') kind = Target::String;
  else if (c == '%') kind = Target::Number;
  else if (c == 'i' && p[s.script.cursor + 1] == '%') kind = Target::NumberReference;
  else if (c == 's' && p[s.script.cursor + 1] == '%') kind = Target::StringReference;
  else FatalErrorf(s, "エラー", "getparam指定が間違っています。");
  if (kind == Target::NumberReference || kind == Target::StringReference) ++s.script.cursor;
  number = ReadTargetNumber(s);
  return kind;
}

// Reads one of the caller's arguments (the cursor is in the caller's line) into the target.
void ReadArgument(EngineState& s, Target kind, int32_t number) {
  switch (kind) {
    case Target::String: {
      std::string value;
      if (SkipBlanks(s) == '*') {
        ReadLabelName(s, value);
        value.insert(value.begin(), '*');
      } else {
        ReadStringExpression(s, value);
      }
      s.vars.str[number] = std::move(value);
      return;
    }
    case Target::Number:
      s.vars.num[number] = ReadExpression(s);
      return;
    case Target::NumberReference:
      s.vars.num[number] = ReadNumVarTarget(s, "数字変数があるべきところで数字変数がありません", "エラー");
      return;
    case Target::StringReference:
      s.vars.num[number] = ReadStrVarTarget(s, "文字変数があるべきところで数字変数がありません", "エラー");
      return;
  }
}

// getparam reads the arguments of the innermost user-command call: the call frame on top of the
// stack holds the position of those arguments in the caller's line, and is moved past the ones
// read so that the call resumes after them.
void cmd_getparam(EngineState& s) {
  CallStack& c = s.calls;
  if (c.depth <= 0 || c.entries[c.depth - 1] < 0)
    FatalErrorf(s, "スタックエラー", "getparamはdefsubで定義した命令の中でしか使えません。");
  int32_t& cursor = s.script.cursor;
  int32_t args = c.entries[c.depth - 1];  // the caller's line
  for (;;) {
    int32_t number = 0;
    Target kind = ReadTarget(s, number);
    int32_t own = cursor;  // getparam's line
    cursor = args;
    ReadArgument(s, kind, number);
    args = cursor;
    cursor = own;
    if (!NextIsComma(s)) break;
    own = cursor + 1;
    cursor = args;
    ExpectComma(s);
    args = cursor;
    cursor = own;
  }
  c.entries[c.depth - 1] = args;
}

}  // namespace

void RegisterSubroutineCommands(CommandTable& t) {
  BindCommand(t, "gosub", cmd_gosub);
  BindCommand(t, "return", cmd_return);
  BindCommand(t, "noreturn", cmd_noreturn);
  BindCommand(t, "defsub", cmd_defsub);
  BindCommand(t, "getparam", cmd_getparam);
}
