#include "input/text_field.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_bar.h"
#include "app/menu_model.h"
#include "app/message_box.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"
#include "app/window_proc.h"
#include "input/text_field_draw.h"
#include "input/text_field_keys.h"
#include "text/animation_tick.h"
#include "text/text_waits.h"

namespace {

// The field's box on the overlay, whose first rows are the menu strip in window mode.
UiRect FieldBox(EngineState& s, const TextFieldRequest& r) {
  const int64_t w = int64_t{r.x2} - r.x1 + 1, h = int64_t{r.y2} - r.y1 + 1;
  return {r.x1, r.y1 + MenuStripHeight(s), static_cast<int32_t>(std::clamp<int64_t>(w, 0, 8192)),
          static_cast<int32_t>(std::clamp<int64_t>(h, 0, 8192))};
}

FieldFont FontOf(const TextFieldRequest& r) {
  FieldFont font;
  font.height = std::clamp(r.font_height, 1, 512);
  // A width of 0 asks for the face's own proportion: half the height.
  font.half_width = r.font_width > 0 ? std::min(r.font_width, 512) : std::max(1, font.height / 2);
  return font;
}

// A key or typed text is the field's; everything else goes to the window as usual.
bool IsFieldInput(const PlatformMessage& m) {
  return m.kind == MessageKind::KeyDown || m.kind == MessageKind::Char || m.kind == MessageKind::TextInput ||
         m.kind == MessageKind::TextEditing;
}

}  // namespace

TextFieldResult RunTextField(EngineState& s, const TextFieldRequest& request) {
  TextEdit edit = MakeTextEdit(request.text_sjis);
  const FieldFont font = FontOf(request);
  FieldView view;
  const UiRect box = FieldBox(s, request);
  ScrollToCaret(edit, font, box.w, view);
  s.platform->StartTextInput(request.x1, request.y1, box.w, box.h);
  struct StopInput {
    EngineState& s;
    ~StopInput() { s.platform->StopTextInput(); }
  } stop{s};
  ChromeLayer layer(s, [&s, &edit, &font, &view, box](UiImage& image) {
    DrawEditField(s, image, box, edit, font, view, false);
  });
  PresentChrome(s);

  TextFieldResult result;
  s.input.click = 0;
  for (;;) {
    if (WaitGivenUp(s)) break;
    SleepMs(s, 2);
    PlatformMessage m;
    bool changed = false;
    if (TakeMessage(s, m)) {
      const bool on_field = (m.kind == MessageKind::LButtonDown || m.kind == MessageKind::LButtonUp) &&
                            box.Contains(m.x, m.y + MenuStripHeight(s));
      if (on_field) {
        // The field's own click places the caret; only a click on the game screen ends it.
        if (m.kind == MessageKind::LButtonDown) {
          edit.caret = CaretAtPoint(edit, font, view, m.x - request.x1);
          changed = true;
        }
      } else if (!IsFieldInput(m)) {
        WindowProcedure(s, m);
      } else if (m.kind == MessageKind::KeyDown && m.key == kVkReturn && (m.lparam & kKeyAltContext) != 0) {
        // Alt+Enter is the full-screen switch here too, not the end of the input.
        PostMenuCommand(s, kMenuToggleFullScreen);
      } else if (m.kind == MessageKind::KeyDown) {
        switch (HandleFieldKey(s, edit, m.key)) {
          case FieldKey::Changed: changed = true; break;
          case FieldKey::Enter: s.input.click = 1; break;
          case FieldKey::Tab:
            result.tab = true;
            s.input.click = 1;
            break;
          case FieldKey::Escape:
            if (edit.text.empty()) {
              s.input.click = 1;
            } else {
              ClearText(edit);
              changed = true;
            }
            break;
          default: break;
        }
      } else if (m.kind != MessageKind::Char) {
        changed = HandleFieldText(edit, m);
      }
    } else {
      s.platform->IdleTick();
    }
    if (changed) {
      ScrollToCaret(edit, font, box.w, view);
      PresentChrome(s);
    }
    RunAnimationTick(s);
    if (!s.input.click) continue;
    s.input.click = 0;
    if (request.full_width && !AllFullWidth(edit.text)) {
      result.tab = false;
      ShowMessageBox(s, Sjis("全て全角文字で入力してください。"), Sjis("文字列入力"), kMbOk | kMbIconError);
      continue;
    }
    break;
  }
  result.text = edit.text;
  return result;
}
