// The waits' commands: timed waits (wait, delay, waittimer, resettimer, gettimer), click waits
// (click, lrclick), text speed (textspeed, defaultspeed, settextspeed, textspeeddefault), skip and
// auto modes (isskip, skipoff, kidokumode, automode_time, automode_time2, automode, mode_ext,
// autoclick, ctrlalt) and effectskip.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_commands.h"
#include "app/menu_model.h"
#include "app/message_pump.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/text_waits.h"

namespace {

bool GivingUp(const EngineState& s) { return s.run.restart_request || s.run.title_return_request || s.run.quitting; }

void cmd_wait(EngineState& s) { RunTimedWait(s, ReadExpression(s), false); }
void cmd_delay(EngineState& s) { RunTimedWait(s, ReadExpression(s), true); }

void cmd_resettimer(EngineState& s) { s.waits.timer_base = NowMs(s); }

void cmd_gettimer(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "gettimerの引数は数字変数です。");
  s.vars.num[n] = static_cast<int32_t>(NowMs(s) - s.waits.timer_base);
  ApplyIntLimits(s);
}

// Until now >= timer base + n, pumping messages; a restart or the close ends it too.
void cmd_waittimer(EngineState& s) {
  const int32_t n = ReadExpression(s);
  const uint32_t end = s.waits.timer_base + static_cast<uint32_t>(n);
  while (static_cast<int32_t>(NowMs(s) - end) < 0 && !GivingUp(s)) {
    PumpMessageOrSleep(s);
    // TODO(waits): the animation tick runs here.
  }
}

// A click wait without cursor; right clicks are ignored meanwhile.
void cmd_click(EngineState& s) {
  RemovePendingMessages(s, MessageKind::LButtonUp);
  s.input.click = 0;
  while (!s.input.click && !GivingUp(s)) PumpMessageOrSleep(s);
  s.input.click = 0;
  s.input.right_click = 0;
}

void cmd_lrclick(EngineState& s) {
  RemovePendingMessages(s, MessageKind::LButtonUp);
  s.input.click = 0;
  s.input.right_click = 0;
  while (!s.input.click && !s.input.right_click && !GivingUp(s)) PumpMessageOrSleep(s);
  s.result.number = s.input.click ? 1 : 0;
  s.input.click = 0;
  s.input.right_click = 0;
}

void cmd_textspeed(EngineState& s) { s.waits.text_speed = ReadExpression(s); }

void cmd_defaultspeed(EngineState& s) {
  for (int32_t i = 0; i < 3; ++i) {
    if (i) ExpectComma(s);
    s.waits.menu_speed_table[i] = ReadExpression(s);
  }
}

void cmd_settextspeed(EngineState& s) {
  s.waits.text_speed_dialog_min = ReadExpression(s);
  ExpectComma(s);
  s.waits.text_speed_dialog_max = ReadExpression(s);
}

void cmd_textspeeddefault(EngineState& s) {
  s.waits.text_speed = s.waits.default_speed_flag ? s.waits.menu_speed_table[0] : -1;
}

void cmd_isskip(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "isskipの引数は数字変数です。");
  s.vars.num[n] = s.waits.auto_mode ? 2 : s.waits.skip_mode ? 1 : 0;
  ApplyIntLimits(s);
}

void cmd_skipoff(EngineState& s) {
  s.waits.skip_mode = 0;
  s.waits.auto_mode = 0;
}

void cmd_kidokumode(EngineState& s) { s.waits.read_skip_only = ReadExpression(s) != 0 ? 1 : 0; }
void cmd_automode_time(EngineState& s) { s.waits.automode_time = ReadExpression(s); }

void cmd_automode_time2(EngineState& s) {
  s.waits.automode_dialog_min = ReadExpression(s);
  ExpectComma(s);
  s.waits.automode_time = ReadExpression(s);
  ExpectComma(s);
  s.waits.automode_dialog_max = ReadExpression(s);
}

void cmd_accepted(EngineState&) {}  // automode, mode_ext: accepted, nothing more to do

void cmd_autoclick(EngineState& s) {
  const int32_t ms = ReadExpression(s);
  s.waits.auto_click = ms != 0 ? 1 : 0;
  s.waits.auto_click_time = ms;
  // Auto click selects the "default" display mode.
  RunMenuCommand(s, kMenuClickDefault);
}

void cmd_ctrlalt(EngineState& s) { s.waits.skip_key_needs_alt = 1; }
void cmd_effectskip(EngineState& s) { s.waits.effect_skip = ReadExpression(s) != 0 ? 1 : 0; }

}  // namespace

void RegisterWaitCommands(CommandTable& t) {
  BindCommand(t, "wait", cmd_wait);
  BindCommand(t, "delay", cmd_delay);
  BindCommand(t, "resettimer", cmd_resettimer);
  BindCommand(t, "gettimer", cmd_gettimer);
  BindCommand(t, "waittimer", cmd_waittimer);
  BindCommand(t, "click", cmd_click);
  BindCommand(t, "lrclick", cmd_lrclick);
  BindCommand(t, "textspeed", cmd_textspeed);
  BindCommand(t, "defaultspeed", cmd_defaultspeed);
  BindCommand(t, "settextspeed", cmd_settextspeed);
  BindCommand(t, "textspeeddefault", cmd_textspeeddefault);
  BindCommand(t, "isskip", cmd_isskip);
  BindCommand(t, "skipoff", cmd_skipoff);
  BindCommand(t, "kidokumode", cmd_kidokumode);
  BindCommand(t, "automode_time", cmd_automode_time);
  BindCommand(t, "automode_time2", cmd_automode_time2);
  BindCommand(t, "automode", cmd_accepted);
  BindCommand(t, "mode_ext", cmd_accepted);
  BindCommand(t, "autoclick", cmd_autoclick);
  BindCommand(t, "ctrlalt", cmd_ctrlalt);
  BindCommand(t, "effectskip", cmd_effectskip);
}
