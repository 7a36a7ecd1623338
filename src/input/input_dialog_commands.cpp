// The input dialogs and the text field: input, inputstr, inputnum, textfield.
#include <string>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "input/input_dialog.h"
#include "input/text_field.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// The optional dialog and field sizes, in points.
void ReadDialogSizes(EngineState& s, InputDialogRequest& r) {
  // The four sizes come all together or not at all: once the first comma is there, the other three
  // commas and values are demanded. NextIsComma only looks ahead, so ExpectComma still has to
  // consume that comma.
  if (!NextIsComma(s)) return;
  ExpectComma(s);
  r.dialog_width = ReadExpression(s);
  ExpectComma(s);
  r.dialog_height = ReadExpression(s);
  ExpectComma(s);
  r.field_width = ReadExpression(s);
  ExpectComma(s);
  r.field_height = ReadExpression(s);
  r.sized = true;
}

void ReadLimits(EngineState& s, InputDialogRequest& r) {
  ExpectComma(s);
  r.max_bytes = ReadExpression(s);
  // The clamp also keeps a script from passing -1, which is kNumericInput and would turn a text
  // dialog into a number dialog.
  if (r.max_bytes <= 0) r.max_bytes = 255;
  ExpectComma(s);
  r.full_width = ReadExpression(s) != 0;
}

// The result is stored without a look at cancelled, because a cancelled dialog already returns the
// default text.
void cmd_input(EngineState& s) {
  const int32_t n = ReadStrVarTarget(s, "inputの第一引数は文字変数です。");
  InputDialogRequest r;
  ExpectComma(s);
  ReadStringExpression(s, r.prompt_sjis);
  ExpectComma(s);
  ReadStringExpression(s, r.default_sjis);
  ReadLimits(s, r);
  ReadDialogSizes(s, r);
  s.vars.str[n] = RunInputDialog(s, r).text;
}

// No default is read, so default_sjis stays empty and cancelling stores an empty string in the
// variable.
void cmd_inputstr(EngineState& s) {
  const int32_t n = ReadStrVarTarget(s, "inputstrの第一引数は文字変数です。");
  InputDialogRequest r;
  ExpectComma(s);
  ReadStringExpression(s, r.prompt_sjis);
  ReadLimits(s, r);
  ReadDialogSizes(s, r);
  s.vars.str[n] = RunInputDialog(s, r).text;
}

// Cancel leaves the variable as it was: there is no default number.
void cmd_inputnum(EngineState& s) {
  const int32_t n = ReadNumVarTarget(s, "inputnumの第一引数は数字変数です。");
  InputDialogRequest r;
  // Set here in place of ReadLimits: the statement has no length or full-width argument, and the
  // optional sizes follow the prompt directly.
  r.max_bytes = kNumericInput;
  ExpectComma(s);
  ReadStringExpression(s, r.prompt_sjis);
  ReadDialogSizes(s, r);
  const InputDialogResult result = RunInputDialog(s, r);
  if (result.cancelled) return;
  s.vars.num[n] = DecimalValue(result.text.c_str());
  ApplyIntLimits(s);
}

// The variable serves as both input and output: its present text fills the field, and the edited
// text replaces it. Whether Tab ended the field goes to s.result.number as 1 or 0.
void cmd_textfield(EngineState& s) {
  const int32_t n = ReadStrVarTarget(s, "textfield命令の第一引数は文字列変数です");
  TextFieldRequest r;
  ExpectComma(s);
  r.x1 = ReadExpression(s);
  ExpectComma(s);
  r.y1 = ReadExpression(s);
  ExpectComma(s);
  r.x2 = ReadExpression(s);
  ExpectComma(s);
  r.y2 = ReadExpression(s);
  ExpectComma(s);
  r.font_height = ReadExpression(s);
  ExpectComma(s);
  r.font_width = ReadExpression(s);
  ExpectComma(s);
  r.full_width = ReadExpression(s) != 0;
  r.text_sjis = s.vars.str[n];
  const TextFieldResult result = RunTextField(s, r);
  s.vars.str[n] = result.text;
  s.result.number = result.tab ? 1 : 0;
}

}  // namespace

void RegisterInputDialogCommands(CommandTable& t) {
  BindCommand(t, "input", cmd_input);
  BindCommand(t, "inputstr", cmd_inputstr);
  BindCommand(t, "inputnum", cmd_inputnum);
  BindCommand(t, "textfield", cmd_textfield);
}
