// Engine queries and diagnostics: getversion, caption, getwindowsize, isfull, ispage, checkpage,
// chkdbg, debuglog, errorsave, testfunc.
#include <string>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/files.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

constexpr int32_t kEngineVersion = 293;
// The marker file whose presence chkdbg reports.
constexpr const char* kDebugMarkerFile = "70238804";

void cmd_getversion(EngineState& s) {
  int32_t n = ReadNumVarTargetExpression(s, "getversionの第一引数は数字変数です。");
  s.vars.num[n] = kEngineVersion;
  ApplyIntLimits(s);
}

// The title goes to the platform in the script's own encoding; nothing is converted here.
void cmd_caption(EngineState& s) {
  std::string title;
  ReadStringExpression(s, title);
  s.platform->SetWindowTitle(title);
}

// Both variable numbers are read before either value is stored, so a fatal syntax error in the
// second argument leaves the first variable as it was.
void cmd_getwindowsize(EngineState& s) {
  int32_t w = ReadNumVarTarget(s, "getwindowsizeの引数は数字変数です。");
  ExpectComma(s);
  int32_t h = ReadNumVarTarget(s, "getwindowsizeの引数は数字変数です。");
  s.vars.num[w] = s.screen.width;
  s.vars.num[h] = s.screen.height;
  ApplyIntLimits(s);
}

void cmd_isfull(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "isfullの引数は数字変数です。");
  s.vars.num[n] = s.app.full_screen ? 1 : 0;
  ApplyIntLimits(s);
}

// Stores the wait kind as it stands, not reduced to 0 or 1 as isfull does with its flag.
void cmd_ispage(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "ispageの引数は数字変数です。");
  s.vars.num[n] = s.textgosub.pending_wait_kind;
  ApplyIntLimits(s);
}

void cmd_checkpage(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "checkpageの第一引数は数字変数です。");
  ExpectComma(s);
  int32_t k = ReadExpression(s);
  // With a page_count of 3, k = 3 gives 1 and k = 4 gives 0. Zero and negative k give 1 too
  // whenever page_count is not negative.
  s.vars.num[n] = k <= s.history.page_count ? 1 : 0;
}

// The file is asked for at each call; the answer is not kept in the engine state.
void cmd_chkdbg(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "chkdbgの第一引数は数字変数です。");
  s.vars.num[n] = GameFileExists(kDebugMarkerFile) ? 1 : 0;
}

// The value is stored unchecked and lasts until another debuglog or until ResetScriptStateForCycle
// puts it back to 0.
void cmd_debuglog(EngineState& s) { s.diagnostics.debug_log = ReadExpression(s); }

// Takes no argument and can only switch the flag on. ResetScriptStateForCycle clears debug_log but
// leaves this one set.
void cmd_errorsave(EngineState& s) { s.diagnostics.error_save = 1; }

// Ends the run, showing the script position and the call depth as both caption and text.
void cmd_testfunc(EngineState& s) {
  // The position is a byte offset into the script: cursor 120 at depth 2 shows "120 2".
  std::string numbers = std::to_string(s.script.cursor) + " " + std::to_string(s.calls.depth);
  FatalError(s, numbers, numbers);
}

}  // namespace

void RegisterQueryCommands(CommandTable& t) {
  BindCommand(t, "getversion", cmd_getversion);
  BindCommand(t, "caption", cmd_caption);
  BindCommand(t, "getwindowsize", cmd_getwindowsize);
  BindCommand(t, "isfull", cmd_isfull);
  BindCommand(t, "ispage", cmd_ispage);
  BindCommand(t, "checkpage", cmd_checkpage);
  BindCommand(t, "chkdbg", cmd_chkdbg);
  BindCommand(t, "debuglog", cmd_debuglog);
  BindCommand(t, "errorsave", cmd_errorsave);
  BindCommand(t, "testfunc", cmd_testfunc);
}
