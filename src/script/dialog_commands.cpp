// mesbox, yesnobox, okcancelbox: message boxes owned by the main window.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_box.h"
#include "app/message_pump.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// The housekeeping timer is stopped while the box is open, so no sound housekeeping runs
// meanwhile, and started again afterwards.
int32_t ShowBoxWithoutTimer(EngineState& s, const std::string& text, const std::string& caption, int32_t style) {
  SetHousekeepingTimer(s, false);
  int32_t answer = ShowMessageBox(s, text, caption, style);
  // The timer is started whatever the answer was, and before the answer is returned to the
  // command.
  SetHousekeepingTimer(s, true);
  return answer;
}

// Both strings are read before the caller opens the box, so an error in the caption ends the
// program without the box having been shown.
void ReadTextAndCaption(EngineState& s, std::string& text, std::string& caption) {
  ReadStringExpression(s, text);
  ExpectComma(s);
  ReadStringExpression(s, caption);
}

void cmd_mesbox(EngineState& s) {
  std::string text, caption;
  ReadTextAndCaption(s, text, caption);
  ShowBoxWithoutTimer(s, text, caption, kMbOk);
}

// The variable number is range-checked before the box opens, so the answer always has a valid
// place to go. The comma that must follow is consumed here, leaving the cursor at the text.
int32_t ReadAnswerTarget(EngineState& s, const char* wrong_kind) {
  int32_t n = ReadNumVarTarget(s, wrong_kind);
  ExpectComma(s);
  return n;
}

void cmd_yesnobox(EngineState& s) {
  int32_t n = ReadAnswerTarget(s, "yesnoboxの引数は数字変数です。");
  std::string text, caption;
  ReadTextAndCaption(s, text, caption);
  // The answer is reduced to 1 for yes and 0 for anything else.
  s.vars.num[n] = ShowBoxWithoutTimer(s, text, caption, kMbYesNo) == kIdYes ? 1 : 0;
}

void cmd_okcancelbox(EngineState& s) {
  int32_t n = ReadAnswerTarget(s, "okcancelboxの引数は数字変数です。");
  std::string text, caption;
  ReadTextAndCaption(s, text, caption);
  // Likewise 1 for OK and 0 for any other answer.
  s.vars.num[n] = ShowBoxWithoutTimer(s, text, caption, kMbOkCancel) == kIdOk ? 1 : 0;
}

}  // namespace

void RegisterDialogCommands(CommandTable& t) {
  BindCommand(t, "mesbox", cmd_mesbox);
  BindCommand(t, "yesnobox", cmd_yesnobox);
  BindCommand(t, "okcancelbox", cmd_okcancelbox);
}
