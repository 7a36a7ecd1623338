// Mouse queries and the pointer: getmousepos, clickpos, isdown, movemousecursor, mousemode,
// mousecursor.
#include <string>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/resource_lookup.h"
#include "input/cursor_file.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/text_waits.h"

namespace {

// The named cursor file, loose or from the archives. False when it is absent or unreadable.
bool LoadCursorResource(EngineState& s, const std::string& name_sjis, CursorPicture& out) {
  std::string bytes;
  // An absent file and one that ParseCursorFile rejects both come back as false, so the caller has
  // one failure to handle.
  if (ReadResource(s, name_sjis, bytes) == ResourceSource::None) return false;
  return ParseCursorFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

// Unlike MouseQuery, this stores the position as the platform gives it, with no foreground or
// screen-edge test. Both targets are read before either is written; if they name the same
// variable, y remains.
void cmd_getmousepos(EngineState& s) {
  const int32_t nx = ReadNumVarTarget(s, "getmouseposの第一引数は数字変数です。");
  ExpectComma(s);
  const int32_t ny = ReadNumVarTarget(s, "getmouseposの第ニ引数は数字変数です。");
  int32_t x = 0, y = 0;
  s.platform->GetMousePosition(x, y);
  s.vars.num[nx] = x;
  s.vars.num[ny] = y;
  ApplyIntLimits(s);
}

// A click wait without cursor and without the right-click action, then where the last click was.
void cmd_clickpos(EngineState& s) {
  // Both variables are read before the wait, so a wrong argument is reported at once and not after
  // the player's click.
  const int32_t nx = ReadNumVarTarget(s, "clickposの第一引数は数字変数です。");
  ExpectComma(s);
  const int32_t ny = ReadNumVarTarget(s, "clickposの第ニ引数は数字変数です。");
  RunClickCommandWait(s);
  s.vars.num[nx] = s.input.last_click_x;
  s.vars.num[ny] = s.input.last_click_y;
  ApplyIntLimits(s);
}

void cmd_isdown(EngineState& s) {
  const int32_t n = ReadNumVarTarget(s, "isdownの引数は数字変数です。");
  // The foreground test comes first, so a button held over another window counts as not pressed.
  s.vars.num[n] = s.platform->IsForeground() && s.platform->IsKeyDown(kVkLButton) ? 1 : 0;
  ApplyIntLimits(s);
}

void cmd_movemousecursor(EngineState& s) {
  const int32_t x = ReadExpression(s);
  ExpectComma(s);
  const int32_t y = ReadExpression(s);
  s.platform->SetMousePosition(x, y);
}

void cmd_mousemode(EngineState& s) {
  // The argument says whether the pointer is visible and the field says whether it is hidden,
  // hence the inversion: 0 stores 1, anything else stores 0. The platform is told separately, as
  // the field alone changes nothing on screen.
  s.pointer.hidden = ReadExpression(s) == 0 ? 1 : 0;
  s.platform->SetPointerVisible(!s.pointer.hidden);
}

void cmd_mousecursor(EngineState& s) {
  // The first character decides the form: a quote or $ starts a string expression with a file
  // name, anything else must be the bare word off.
  const unsigned char c = SkipBlanks(s);
  std::string file;
  if (c == '"' || c == '$') {
    ReadStringExpression(s, file);
  } else {
    std::string word;
    ReadWord(s, word);
    if (word != "off") FatalErrorf(s, "構文エラー", "mousecursorのパラメータは、offかファイル名です。");
    // Back to the standard arrow. The hidden flag is left alone, so a pointer hidden by mousemode
    // 0 stays hidden.
    s.pointer.custom_file.clear();
    s.pointer.custom_width = s.pointer.custom_height = 0;
    s.platform->SetPointerImage(nullptr, 0, 0, 0, 0);
    return;
  }
  CursorPicture picture;
  if (!LoadCursorResource(s, file, picture)) FatalErrorf(s, "エラー", "カーソルファイルが見つかりません。");
  // Recorded only after the file has loaded, so custom_file never names a picture that failed to
  // load here. The hot spot and pixels go to the platform and are not kept in s.pointer.
  s.pointer.custom_file = file;
  s.pointer.custom_width = picture.width;
  s.pointer.custom_height = picture.height;
  s.platform->SetPointerImage(picture.bgra.data(), picture.width, picture.height, picture.hot_x, picture.hot_y);
}

}  // namespace

void ResetPointerForCycle(EngineState& s) {
  // Clears the hidden flag, file name and sizes in one go. The two platform calls must accompany
  // it, or the screen would still show the old pointer while the state says otherwise.
  s.pointer = PointerState{};
  s.platform->SetPointerVisible(true);
  s.platform->SetPointerImage(nullptr, 0, 0, 0, 0);
}

void RegisterMouseCommands(CommandTable& t) {
  BindCommand(t, "getmousepos", cmd_getmousepos);
  BindCommand(t, "clickpos", cmd_clickpos);
  BindCommand(t, "isdown", cmd_isdown);
  BindCommand(t, "movemousecursor", cmd_movemousecursor);
  BindCommand(t, "mousemode", cmd_mousemode);
  BindCommand(t, "mousecursor", cmd_mousecursor);
}
