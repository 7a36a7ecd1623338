#include "app/menu_commands.h"

#include "app/close_sequence.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_model.h"
#include "app/message_box.h"
#include "app/message_pump.h"
#include "app/settings_dialogs.h"
#include "app/window_chrome.h"
#include "app/window_modes.h"
#include "input/input_dialog.h"
#include "platform/sjis.h"
#include "save/read_marks.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

void ChooseFont(EngineState& s, int32_t id) {
  MenuState& m = s.menu;
  if (id == kMenuDefaultFont) {
    m.selected_face_sjis.clear();
  } else {
    if (id < 0 || id >= static_cast<int32_t>(m.font_names.size()) || m.font_names[static_cast<size_t>(id)].empty()) return;
    m.selected_face_sjis = m.font_names[static_cast<size_t>(id)];
  }
  if (m.marked_font_item != id) SetMenuCheck(m, m.marked_font_item, false);
  SetMenuCheck(m, id, true);
  m.marked_font_item = id;
}

// With "trace.807" in the game folder the version item is a debugging aid: it asks for a
// numeric variable's number and then for the value to put into it. Cancelling either stores
// nothing.
void SetVariableFromDialogs(EngineState& s) {
  InputDialogRequest request;
  request.max_bytes = kNumericInput;
  request.prompt_sjis = Sjis("変数番号");
  const InputDialogResult number = RunInputDialog(s, request);
  if (number.cancelled) return;
  const int32_t n = DecimalValue(number.text.c_str());
  if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
  request.prompt_sjis = Sjis("値");
  const InputDialogResult value = RunInputDialog(s, request);
  if (value.cancelled) return;
  s.vars.num[n] = DecimalValue(value.text.c_str());
  ApplyIntLimits(s);
}

void ShowVersion(EngineState& s) {
  if (s.menu.debug_dialog) {
    SetVariableFromDialogs(s);
    return;
  }
  std::string text = s.menu.version_line1 + "\n" + s.menu.version_line2;
  ShowMessageBox(s, text, Sjis("バージョン情報"), kMbOk | kMbIconInfo);
}

void SetTextSpeedChoice(EngineState& s, int32_t index) {
  s.waits.menu_speed_index = index;
  for (int32_t i = 0; i < 3; ++i) SetMenuCheck(s.menu, kMenuTextSlow + i, i == index);
}

}  // namespace

void StartSkipMode(EngineState& s) {
  // Read-skip mode keeps skip mode from starting on text not read before (without read marks
  // nothing counts as unread).
  if (s.waits.read_skip_only && !s.read_marks.bits.empty() && !s.read_marks.current_read) return;
  s.waits.skip_mode = 1;
}

void RunMenuCommand(EngineState& s, int32_t id) {
  MenuState& m = s.menu;
  ListPendingFontItems(m);
  WaitModes& w = s.waits;
  // Font items are numbered from 0, so the second font has id 1; no other message of this engine
  // carries a command id of 1, so it is read as that font rather than ignored.
  switch (id) {
    case kMenuEnd: {
      PlatformMessage close;
      close.kind = MessageKind::CloseRequest;
      PostEngineMessage(s, close);
      return;
    }
    case kMenuFullScreen: EnterFullScreenMode(s); return;
    case kMenuWindow: EnterWindowMode(s); return;
    case kMenuDefaultFont: ChooseFont(s, id); return;
    case kMenuVersion: ShowVersion(s); return;
    case kMenuSkip: StartSkipMode(s); return;
    case kMenuClickPage:
      if (w.auto_click) return;
      CheckMenuPair(m, kMenuClickPage, kMenuClickDefault);
      w.one_page_at_a_time = 1;
      return;
    case kMenuClickDefault:
      CheckMenuPair(m, kMenuClickDefault, kMenuClickPage);
      w.one_page_at_a_time = 0;
      return;
    case kMenuTextSlow:
    case kMenuTextNormal:
    case kMenuTextFast:
      SetTextSpeedChoice(s, id - kMenuTextSlow);
      return;
    case kMenuSoundOn:
      m.sound_effects_enabled = 1;
      CheckMenuPair(m, kMenuSoundOn, kMenuSoundOff);
      return;
    case kMenuSoundOff:
      m.sound_effects_enabled = 0;
      CheckMenuPair(m, kMenuSoundOff, kMenuSoundOn);
      return;
    case kMenuAutoMode: w.auto_mode = 1; return;
    case kMenuCdDrive: RunCdDriveDialog(s); return;
    case kMenuCdOn:
      CheckMenuPair(m, kMenuCdOn, kMenuCdOff);
      // TODO(cd): when CD audio was off and a track is current, it plays again with the loop flag.
      m.cd_enabled = 1;
      return;
    case kMenuCdOff:
      // TODO(cd): the CD stops and its device is closed.
      CheckMenuPair(m, kMenuCdOff, kMenuCdOn);
      m.cd_enabled = 0;
      return;
    case kMenuVolume: RunVolumeDialog(s); return;
    case kMenuReadSkipOn:
      w.read_skip_only = 1;
      CheckMenuPair(m, kMenuReadSkipOn, kMenuReadSkipOff);
      return;
    case kMenuReadSkipOff:
      w.read_skip_only = 0;
      CheckMenuPair(m, kMenuReadSkipOff, kMenuReadSkipOn);
      return;
    case kMenuReset:
      if (ShowMessageBox(s, m.reset_text, m.reset_caption, kMbIconQuestion | kMbYesNo) == kIdYes) {
        s.run.restart_request = 1;
      }
      return;
    case kMenuToggleFullScreen:
      PostMenuCommand(s, s.app.full_screen ? kMenuWindow : kMenuFullScreen);
      return;
    case kMenuTextSpeedDialog: RunTextSpeedDialog(s); return;
    case kMenuAutoSpeedDialog: RunAutoSpeedDialog(s); return;
    default:
      if (id >= 40001 && id <= 40031 && !(id >= 40009 && id <= 40013) && id != 40023 && id != 40027) return;
      ChooseFont(s, id);
      return;
  }
}
