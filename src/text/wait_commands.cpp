// The waits' commands: timed waits (wait, delay, waittimer, resettimer, gettimer), click
// waits (click, lrclick, clickclear), the wait cursors and sounds (setcursor, abssetcursor,
// clickvoice), text speed (textspeed, defaultspeed, settextspeed, textspeeddefault), skip and
// auto modes (isskip, skipoff, kidokumode, automode_time, automode_time2, automode, mode_ext,
// autoclick, ctrlalt), and getret, which reads the result register. (spwait and effectskip are
// with the sprite and effect commands.)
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
#include "text/animation_tick.h"
#include "text/text_waits.h"
#include "text/wait_cursor.h"

namespace {

void cmd_wait(EngineState& s) { RunTimedWait(s, ReadExpression(s), false); }
void cmd_delay(EngineState& s) { RunTimedWait(s, ReadExpression(s), true); }

void cmd_resettimer(EngineState& s) { s.waits.timer_base = NowMs(s); }

void cmd_gettimer(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "gettimerの引数は数字変数です。");
  s.vars.num[n] = static_cast<int32_t>(NowMs(s) - s.waits.timer_base);
  ApplyIntLimits(s);
}

// Until now >= timer base + n; not skippable. A restart or the close ends it too.
void cmd_waittimer(EngineState& s) {
  const int32_t n = ReadExpression(s);
  const uint32_t end = s.waits.timer_base + static_cast<uint32_t>(n);
  while (static_cast<int32_t>(NowMs(s) - end) < 0 && !WaitGivenUp(s)) {
    PumpMessageOrSleep(s);
    RunAnimationTick(s);
  }
}

void cmd_click(EngineState& s) { RunClickCommandWait(s); }

// A left or right click; the result register says which (1 left, 0 right).
void cmd_lrclick(EngineState& s) {
  RemovePendingMessages(s, MessageKind::LButtonUp);
  s.input.click = 0;
  s.input.right_click = 0;
  while (!s.input.click && !s.input.right_click && !WaitGivenUp(s)) {
    PumpMessageOrSleep(s);
    RunAnimationTick(s);
  }
  s.result.number = s.input.click ? 1 : 0;
  s.input.click = 0;
  s.input.right_click = 0;
  // TODO(save): the game-loaded flag is cleared here, as after click.
}

void cmd_clickclear(EngineState& s) {
  s.input.last_click_x = -1;
  s.input.last_click_y = -1;
}

void ReadCursorArguments(EngineState& s, bool relative) {
  const int32_t n = ReadExpression(s);
  if (n != 0 && n != 1) FatalErrorf(s, "エラー", "カーソルは０（通常）と１（クリック消去用）です。");
  ExpectComma(s);
  std::string picture;
  ReadStringExpression(s, picture);
  ExpectComma(s);
  const int32_t x = ReadExpression(s);
  ExpectComma(s);
  const int32_t y = ReadExpression(s);
  SetWaitCursor(s, n, picture, x, y, relative);
}

void cmd_setcursor(EngineState& s) { ReadCursorArguments(s, true); }
void cmd_abssetcursor(EngineState& s) { ReadCursorArguments(s, false); }

void cmd_clickvoice(EngineState& s) {
  ReadStringExpression(s, s.wait_cursor.click_sound);
  ExpectComma(s);
  ReadStringExpression(s, s.wait_cursor.page_sound);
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

// automode and mode_ext are accepted in the define block of older scripts; auto mode is always
// available, so there is nothing more to do.
void cmd_accepted(EngineState&) {}

void cmd_autoclick(EngineState& s) {
  const int32_t ms = ReadExpression(s);
  s.waits.auto_click = ms != 0 ? 1 : 0;
  s.waits.auto_click_time = ms;
  // Auto click selects the "default" display mode.
  RunMenuCommand(s, kMenuClickDefault);
}

void cmd_ctrlalt(EngineState& s) { s.waits.skip_key_needs_alt = 1; }

// The numeric result into a numeric variable or an array element, the string result into a
// string variable.
void cmd_getret(EngineState& s) {
  switch (SkipBlanks(s)) {
    case '%': {
      const int32_t n = ReadNumVarNumber(s);
      s.vars.num[n] = s.result.number;
      ApplyIntLimits(s);
      return;
    }
    case '?': {
      ++s.script.cursor;
      const ArrayRef ref = ReadArrayRef(s, ArrayRefMode::Element);
      WriteArrayElement(s, ref, s.result.number);
      return;
    }
    case '$':
      s.vars.str[ReadStrVarNumber(s)] = s.result.text;
      return;
    default:
      FatalErrorf(s, "構文エラー", "getretの第一引数は数字／文字変数／配列です。");
  }
}

}  // namespace

void RegisterWaitCommands(CommandTable& t) {
  BindCommand(t, "wait", cmd_wait);
  BindCommand(t, "delay", cmd_delay);
  BindCommand(t, "resettimer", cmd_resettimer);
  BindCommand(t, "gettimer", cmd_gettimer);
  BindCommand(t, "waittimer", cmd_waittimer);
  BindCommand(t, "click", cmd_click);
  BindCommand(t, "lrclick", cmd_lrclick);
  BindCommand(t, "clickclear", cmd_clickclear);
  BindCommand(t, "setcursor", cmd_setcursor);
  BindCommand(t, "abssetcursor", cmd_abssetcursor);
  BindCommand(t, "clickvoice", cmd_clickvoice);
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
  BindCommand(t, "getret", cmd_getret);
}
