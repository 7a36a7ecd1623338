/*
 * Runs a modal text-entry dialog that the engine draws itself as a layer over the window. The
 * parts are placed once, repainted from a shared dialog state when the chrome is presented, and a
 * private message loop edits that state. OK passes through a check of the text, and a refused text
 * keeps the dialog open. Messages meant for the game, such as a close request, are put aside and
 * handed back when the dialog ends.
 */
#include "input/input_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_bar.h"
#include "app/message_box.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"
#include "app/window_proc.h"
#include "input/text_field_draw.h"
#include "input/text_field_keys.h"
#include "text/text_waits.h"

namespace {

constexpr int32_t kCaptionHeight = 22;
constexpr int32_t kDefaultWidth = 320, kDefaultHeight = 110;  // below the caption
constexpr int32_t kDefaultFieldHeight = 20;
constexpr int32_t kButtonWidth = 75, kButtonHeight = 23;
constexpr int32_t kDotsPerInch = 96;

// At 96 dots per inch, 30 points of 1/72 inch become 40 pixels. The product is 64-bit so that a
// large value cannot overflow before the clamp.
int32_t PointsToPixels(int32_t points) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{points} * kDotsPerInch / 72, 0, 4096));
}

constexpr int32_t kPromptLineHeight = 14;

struct DialogLayout {
  UiRect frame, caption, close_box, prompt, field, button;
  std::vector<std::string> prompt_lines;  // the prompt broken to the dialog's width
};

}  // namespace

// Breaks between whole characters, and only on a line that already holds one, so a character wider
// than the dialog still gets a line. Text beyond kMaxPromptLines is dropped. An empty prompt
// yields one empty line, which LayOut counts on when it subtracts 1.
std::vector<std::string> BreakDialogPrompt(const std::string& prompt, int32_t width) {
  std::vector<std::string> lines(1);
  int32_t used = 0;
  for (size_t i = 0; i < prompt.size();) {
    const size_t end = NextCharacterEnd(prompt, i);
    const int32_t w = UiTextWidth(prompt.substr(i, end - i));
    if (used + w > width && !lines.back().empty()) {
      if (lines.size() == kMaxPromptLines) break;
      lines.emplace_back();
      used = 0;
    }
    lines.back() += prompt.substr(i, end - i);
    used += w;
    i = end;
  }
  return lines;
}

namespace {

DialogLayout LayOut(const InputDialogRequest& r, int32_t canvas_w, int32_t canvas_h) {
  int32_t w = kDefaultWidth, h = kDefaultHeight + kCaptionHeight;
  int32_t field_w = w - 20, field_h = kDefaultFieldHeight;
  if (r.sized) {
    // Requested sizes are in points, and the dialog is never smaller than 120 by 92 pixels.
    w = std::max(PointsToPixels(r.dialog_width), 120);
    h = std::max(PointsToPixels(r.dialog_height), kCaptionHeight + 70);
    field_w = std::max(PointsToPixels(r.field_width), 20);
    field_h = std::max(PointsToPixels(r.field_height), 14);
  }
  DialogLayout l;
  l.prompt_lines = BreakDialogPrompt(r.prompt_sjis, w - 20);
  const int32_t extra_lines = static_cast<int32_t>(l.prompt_lines.size()) - 1;
  // Without sizes of its own the dialog grows by the prompt's further lines.
  if (!r.sized) h += extra_lines * kPromptLineHeight;
  // On a 640 by 480 canvas a one-line prompt gives 320 by 132 at (160, 174); three lines make it
  // 160 high. A canvas smaller than the dialog puts it at 0.
  l.frame = {std::max(0, (canvas_w - w) / 2), std::max(0, (canvas_h - h) / 2), w, h};
  l.caption = {l.frame.x, l.frame.y, w, kCaptionHeight};
  l.close_box = {l.frame.x + w - 24, l.frame.y + 2, 22, kCaptionHeight - 4};
  l.prompt = {l.frame.x + 10, l.frame.y + kCaptionHeight + 8, w - 20, kPromptLineHeight * (extra_lines + 1)};
  l.field = {l.frame.x + 10, l.prompt.y + l.prompt.h + 6, std::min(field_w, w - 20), field_h};
  // The button's right edge is 20 points and one pixel in from the dialog's right edge.
  const int32_t right = l.frame.x + w - PointsToPixels(20) - 1;
  // 20 points are 26 pixels, so in a 320-pixel dialog the button runs from 218 to 293.
  l.button = {right - kButtonWidth, l.frame.y + h - kButtonHeight - 10, kButtonWidth, kButtonHeight};
  return l;
}

// RunInputDialog fills this by position, so the order of the members matters.
struct DialogState {
  const InputDialogRequest& request;
  DialogLayout layout;
  TextEdit edit;
  FieldView view;
  FieldFont font;
  std::string title_sjis;
  bool button_pressed = false;
};

void Draw(EngineState& s, const DialogState& d, UiImage& image) {
  const DialogLayout& l = d.layout;
  FillUiRect(image, l.frame, 0xF0F0F0);
  FrameUiRect(image, l.frame, 0x707070);
  FillUiRect(image, l.caption, 0x3C6EB4);
  DrawUiText(image, l.caption.x + 8, l.caption.y + 5, d.title_sjis, 0xFFFFFF, l.caption);
  DrawUiText(image, l.close_box.x + 5, l.close_box.y + 3, Sjis("×"), 0xFFFFFF, l.close_box);
  for (size_t i = 0; i < l.prompt_lines.size(); ++i) {
    DrawUiText(image, l.prompt.x, l.prompt.y + static_cast<int32_t>(i) * kPromptLineHeight, l.prompt_lines[i], 0x000000,
               l.prompt);
  }
  DrawEditField(s, image, l.field, d.edit, d.font, d.view, true);
  FillUiRect(image, l.button, d.button_pressed ? 0xCCE4F7 : 0xE1E1E1);
  FrameUiRect(image, l.button, 0x0078D7);
  const std::string ok = "OK";
  DrawUiText(image, l.button.x + (l.button.w - UiTextWidth(ok)) / 2, l.button.y + (l.button.h - kUiFontHeight) / 2, ok,
             0x000000, l.button);
}

// True when OK may end the dialog; otherwise the refusal has been shown.
bool Accept(EngineState& s, const DialogState& d) {
  const InputRefusal refusal = CheckInputText(d.request, d.edit.text);
  if (refusal.message == nullptr) return true;
  ShowMessageBox(s, Sjis(refusal.message), Sjis(refusal.caption), kMbOk | kMbIconError);
  return false;
}

}  // namespace

InputRefusal CheckInputText(const InputDialogRequest& r, const std::string& text) {
  if (r.max_bytes == kNumericInput) {
    // Digits, with one minus sign allowed first; at least one digit.
    size_t digits = 0;
    // A minus anywhere but first resets the count: -12 passes, while a lone - and 1-2 do not.
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c >= '0' && c <= '9') {
        ++digits;
      } else if (!(c == '-' && i == 0)) {
        digits = 0;
        break;
      }
    }
    if (digits == 0) return {"数値を入力してください。", "数値入力"};
    return {};
  }
  // The limit is in bytes, so five full-width characters use 10. Zero or a negative number means
  // the field's own maximum.
  const size_t max = r.max_bytes <= 0 ? kEditFieldMaxBytes : static_cast<size_t>(r.max_bytes);
  if (text.empty()) return {"文字列を入力してください。", "文字列入力"};
  if (text.size() > max) return {"文字列が長すぎます。", "文字列入力"};
  if (r.full_width && !AllFullWidth(text)) return {"全て全角文字で入力してください。", "文字列入力"};
  return {};
}

InputDialogResult RunInputDialog(EngineState& s, const InputDialogRequest& request) {
  DialogState d{request, LayOut(request, CanvasWidth(s), CanvasHeight(s)), MakeTextEdit(request.default_sjis), {}, {}, {}};
  d.title_sjis = Sjis(request.max_bytes == kNumericInput ? "数値入力" : "文字列入力");
  // A 20-pixel field gives a 16-pixel font, with 8 for a half-width character.
  d.font.height = std::max(12, std::min(d.layout.field.h - 4, 48));
  d.font.half_width = d.font.height / 2;
  ScrollToCaret(d.edit, d.font, d.layout.field.w, d.view);

  // The layout counts y from the top of the canvas, menu strip included, while the platform and
  // its messages count from below the strip; hence the subtraction here and the addition for cy.
  const int32_t strip = MenuStripHeight(s);
  s.platform->StartTextInput(d.layout.field.x, d.layout.field.y - strip, d.layout.field.w, d.layout.field.h);
  // The layer draws from d by reference, so a change to d shows at the next PresentChrome.
  ChromeLayer layer(s, [&s, &d](UiImage& image) { Draw(s, d, image); });
  PresentChrome(s);
  ModalInput modal;
  // The destructor runs on each way out of the loop. Declared after modal, restore is destroyed
  // first and can still read the deferred messages.
  struct Restore {
    EngineState& s;
    ModalInput& modal;
    ~Restore() {
      s.platform->StopTextInput();
      RestoreDeferredMessages(s, modal);
    }
  } restore{s, modal};

  InputDialogResult result;
  for (;;) {
    if (WaitGivenUp(s)) {
      result.cancelled = true;
      break;
    }
    PlatformMessage m;
    if (!TakeMessage(s, m)) {
      SleepMs(s, 5);
      continue;
    }
    bool changed = false;
    bool ok = false, cancel = false;
    const int32_t cx = m.x, cy = m.y + strip;
    switch (m.kind) {
      // The window's own timer and painting go on while the dialog is open.
      case MessageKind::Timer:
      case MessageKind::Paint:
        WindowProcedure(s, m);
        break;
      case MessageKind::TextInput:
      case MessageKind::TextEditing:
        changed = HandleFieldText(d.edit, m);
        break;
      case MessageKind::KeyDown:
        if (m.key == kVkReturn && (m.lparam & kKeyAltContext) != 0) break;  // Alt+Enter is no OK
        switch (HandleFieldKey(s, d.edit, m.key)) {
          case FieldKey::Changed: changed = true; break;
          case FieldKey::Enter: ok = true; break;
          case FieldKey::Escape: cancel = true; break;
          default: break;
        }
        break;
      case MessageKind::LButtonDown:
        if (d.layout.button.Contains(cx, cy)) {
          // A press only arms the button; the release must also fall on it, so dragging away takes
          // the press back.
          d.button_pressed = changed = true;
        } else if (d.layout.field.Contains(cx, cy)) {
          d.edit.caret = CaretAtPoint(d.edit, d.font, d.view, cx - d.layout.field.x);
          changed = true;
        }
        break;
      case MessageKind::LButtonUp:
        if (d.button_pressed) {
          d.button_pressed = false;
          changed = true;
          ok = d.layout.button.Contains(cx, cy);
        } else if (d.layout.close_box.Contains(cx, cy)) {
          cancel = true;
        }
        break;
      case MessageKind::CloseRequest:
      case MessageKind::Quit:
      case MessageKind::MenuCommand:
        modal.deferred.push_back(m);
        break;
      default:
        break;  // other input belongs to the dialog and does nothing here
    }
    if (ok && Accept(s, d)) {
      result.text = d.edit.text;
      break;
    }
    if (cancel) {
      // A cancel gives back the default text, where a wait given up leaves the text empty.
      result.text = request.default_sjis;
      result.cancelled = true;
      break;
    }
    if (changed) {
      ScrollToCaret(d.edit, d.font, d.layout.field.w, d.view);
      PresentChrome(s);
    }
  }
  return result;
}
