// Counted loops: for, next, break. A loop frame on the call stack holds the variable number, the
// end value, the step and where the body starts.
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

constexpr const char kForFormat[] = "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。";

[[noreturn]] void ForFormatError(EngineState& s) { FatalError(s, Sjis("構文エラー"), Sjis(kForFormat)); }

// A step of 0 never finishes.
bool LoopFinished(int32_t value, int32_t end, int32_t step) {
  return (value > end && step > 0) || (value < end && step < 0);
}

// Moves the cursor past the next statement whose first word is `next`, statement by statement
// from the cursor, without counting nesting. Stops quietly at the end of the script.
void SkipToNext(EngineState& s) {
  const char* p = s.script.bytes.data();
  int32_t& cur = s.script.cursor;
  std::string word;
  for (;;) {
    ReadWord(s, word);
    if (word == "next") return;
    while (p[cur] != '\n' && p[cur] != ':' && p[cur] != '\0') ++cur;
    if (p[cur] == '\0') return;
    ++cur;
  }
}

void cmd_for(EngineState& s) {
  EnsureCallStackRoom(s, kLoopFrameEntries, "for文のせいでスタックが溢れました。");
  LoopFrame frame;
  frame.variable = ReadNumVarTarget(s, kForFormat);
  if (SkipBlanks(s) != '=') ForFormatError(s);
  ++s.script.cursor;
  s.vars.num[frame.variable] = ReadExpression(s);
  ApplyIntLimits(s);
  std::string word;
  ReadWord(s, word);
  if (word != "to") ForFormatError(s);
  frame.end = ReadExpression(s);
  frame.step = 1;
  if (SkipBlanks(s) == 's') {
    ReadWord(s, word);
    if (word != "step") ForFormatError(s);
    frame.step = ReadExpression(s);
  }
  SkipBlanks(s);
  frame.body_offset = s.script.cursor;
  if (!LoopFinished(s.vars.num[frame.variable], frame.end, frame.step)) {
    PushLoopFrame(s, frame);
    return;
  }
  SkipToNext(s);
}

void cmd_next(EngineState& s) {
  if (!TopIsLoopFrame(s)) FatalErrorf(s, "スタックエラー", "next文とfor文が正しく対応していません。");
  LoopFrame frame = TopLoopFrame(s);
  int32_t& v = s.vars.num[frame.variable];
  v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(frame.step));
  ApplyIntLimits(s);
  if (LoopFinished(v, frame.end, frame.step)) {
    PopLoopFrame(s);
    return;
  }
  s.script.cursor = frame.body_offset;
}

void cmd_break(EngineState& s) {
  if (!TopIsLoopFrame(s)) FatalErrorf(s, "スタックエラー", "break文とfor文が正しく対応していません。");
  if (SkipBlanks(s) == '*') {
    std::string label;
    ReadLabelName(s, label);
    PopLoopFrame(s);
    JumpToLabel(s, label);
    return;
  }
  SkipToNext(s);
  PopLoopFrame(s);
}

}  // namespace

void RegisterLoopCommands(CommandTable& t) {
  BindCommand(t, "for", cmd_for);
  BindCommand(t, "next", cmd_next);
  BindCommand(t, "break", cmd_break);
}
