// Traps: trap, lr_trap, r_trap, trap2, lr_trap2, timertrap, and lr_trap_value.
#include <string>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "input/traps.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/labels.h"
#include "script/scanner.h"

namespace {

enum class TrapWord { Label, Off, Stop, Resume };

// A label, or one of the words off, stop and resume; anything else ends with the message.
TrapWord ReadTrapArgument(EngineState& s, std::string& label, const char* wrong_utf8) {
  const unsigned char c = SkipBlanks(s);
  if (c == '*' || c == '"' || c == '$') {
    ReadLabelName(s, label);
    // The name is kept for later: a jump made now by another command must not take its hint.
    s.script.cache.label_hint = StatementCache::kNoHint;
    return TrapWord::Label;
  }
  std::string word;
  ReadWord(s, word);
  if (word == "off") return TrapWord::Off;
  if (word == "stop") return TrapWord::Stop;
  if (word == "resume") return TrapWord::Resume;
  FatalError(s, Sjis("構文エラー"), Sjis(wrong_utf8));
}

// What the trap commands set when they arm the trap: trap2 only adds skip mode to the kind.
enum class TrapKind { Left, LeftOrRight, RightOnly, AddSkip, LeftOrRightOrSkip };

void SetTrapKind(TrapState& t, TrapKind kind) {
  switch (kind) {
    case TrapKind::Left:
      t.click_also_right = t.click_right_only = t.click_also_skip = false;
      break;
    case TrapKind::LeftOrRight:
      t.click_also_right = true;
      t.click_right_only = t.click_also_skip = false;
      break;
    case TrapKind::RightOnly:
      t.click_right_only = true;
      t.click_also_right = t.click_also_skip = false;
      break;
    case TrapKind::AddSkip:
      t.click_also_skip = true;
      break;
    case TrapKind::LeftOrRightOrSkip:
      t.click_also_right = t.click_also_skip = true;
      t.click_right_only = false;
      break;
  }
}

void ClickTrapCommand(EngineState& s, TrapKind kind) {
  std::string label;
  const TrapWord what = ReadTrapArgument(
      s, label, "trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。");
  TrapState& t = s.traps;
  switch (what) {
    case TrapWord::Label:
      SetTrapKind(t, kind);
      t.click_label = label;
      t.click_state = kTrapArmed;
      t.timer_on = 0;
      t.timer_label.clear();
      // Clicks and typed characters from before the trap was set do not fire it: neither those
      // still queued nor one a finished wait left in the click flags.
      RemovePendingMessages(s, MessageKind::LButtonUp);
      RemovePendingMessages(s, MessageKind::Char);
      s.input.click = 0;
      s.input.right_click = 0;
      break;
    case TrapWord::Off:
      t.click_label.clear();
      break;
    case TrapWord::Stop:
      t.click_state = kTrapStopped;
      break;
    case TrapWord::Resume:
      if (t.click_state == kTrapStoppedAndFired && !t.click_label.empty()) {
        t.click_state = kTrapArmed;
        s.input.click = 0;
        s.input.right_click = 0;
        const std::string target = std::move(t.click_label);
        t.click_label.clear();
        JumpToLabel(s, target);
        return;
      }
      t.click_state = kTrapArmed;
      break;
  }
}

void cmd_trap(EngineState& s) { ClickTrapCommand(s, TrapKind::Left); }
void cmd_lr_trap(EngineState& s) { ClickTrapCommand(s, TrapKind::LeftOrRight); }
void cmd_r_trap(EngineState& s) { ClickTrapCommand(s, TrapKind::RightOnly); }
void cmd_trap2(EngineState& s) { ClickTrapCommand(s, TrapKind::AddSkip); }
void cmd_lr_trap2(EngineState& s) { ClickTrapCommand(s, TrapKind::LeftOrRightOrSkip); }

void cmd_timertrap(EngineState& s) {
  std::string label;
  const TrapWord what = ReadTrapArgument(
      s, label, "timertrap命令の第一パラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。");
  TrapState& t = s.traps;
  switch (what) {
    case TrapWord::Label: {
      ExpectComma(s);
      const int32_t ms = ReadExpression(s);
      t.timer_on = 1;
      t.timer_label = label;
      t.timer_state = kTrapArmed;
      t.timer_due_ms = NowMs(s) + static_cast<uint32_t>(ms);
      t.click_label.clear();
      break;
    }
    case TrapWord::Off:
      t.timer_label.clear();
      t.timer_on = 0;
      break;
    case TrapWord::Stop:
      t.timer_state = kTrapStopped;
      break;
    case TrapWord::Resume:
      if (t.timer_state == kTrapStoppedAndFired && !t.timer_label.empty()) {
        t.timer_state = kTrapArmed;
        const std::string target = std::move(t.timer_label);
        t.timer_label.clear();
        JumpToLabel(s, target);
        return;
      }
      t.timer_state = kTrapArmed;
      break;
  }
}

// The next button release stores 1 (left) or -1 (right, middle) into the variable.
void cmd_lr_trap_value(EngineState& s) {
  const int32_t n = ReadNumVarTarget(s, "lr_trap_valueの引数は数字変数です。");
  s.vars.num[n] = 0;
  ApplyIntLimits(s);
  s.input.click_variable = n;
  s.input.click_variable_request = 1;
}

}  // namespace

void RegisterTrapCommands(CommandTable& t) {
  BindCommand(t, "trap", cmd_trap);
  BindCommand(t, "lr_trap", cmd_lr_trap);
  BindCommand(t, "r_trap", cmd_r_trap);
  BindCommand(t, "trap2", cmd_trap2);
  BindCommand(t, "lr_trap2", cmd_lr_trap2);
  BindCommand(t, "timertrap", cmd_timertrap);
  BindCommand(t, "lr_trap_value", cmd_lr_trap_value);
}
