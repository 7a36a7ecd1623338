/*
 * Puts up a message box and returns the answer, either by passing the texts and style straight to
 * the back end or by building a dialog that the engine draws itself. The style is decoded into
 * buttons only on the second path.
 */
#include "app/message_box.h"

#include "app/dialog_kit.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/window_chrome.h"
#include "gfx/window_image.h"
#include "platform/message_box_style.h"

int32_t ShowMessageBox(EngineState& s, const std::string& text_sjis, const std::string& caption_sjis, int32_t style) {
  // The window shows its latest image under the box, which may stay up for long.
  if (!s.platform->IsHeadless() && s.app.window_shown) PresentWindowNow(s);
  if (!EngineDrawsDialogs(s)) return s.platform->MessageBox(text_sjis, caption_sjis, style);
  DialogBox box;
  box.caption_sjis = caption_sjis;
  // The whole text becomes a single entry; line breaks in it are not split here.
  box.lines_sjis = {text_sjis};
  box.min_width = 200;
  const MessageBoxButtons buttons = ButtonsOfStyle(style);
  switch (buttons) {
    case MessageBoxButtons::Ok:
      box.buttons = {{"OK", kIdOk, {}}};
      box.cancel_result = kIdOk;
      break;
    case MessageBoxButtons::OkCancel:
      box.buttons = {{"OK", kIdOk, {}}, {Sjis("キャンセル"), kIdCancel, {}}};
      box.cancel_result = kIdCancel;
      break;
    case MessageBoxButtons::YesNo:
      box.buttons = {{Sjis("はい"), kIdYes, {}}, {Sjis("いいえ"), kIdNo, {}}};
      box.cancel_result = kIdNo;
      break;
  }
  return RunDialog(s, box);
}
