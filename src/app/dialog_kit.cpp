/*
 * Lays out, draws and runs modal dialog boxes made of text lines, sliders, choice lists and
 * buttons. RunDialog first has LayOutDialog compute the rectangles in the DialogBox, then passes
 * each message to HandleDialogInput, which hit-tests those same rectangles and changes the box.
 * DrawDialog paints from that state whenever the chrome is presented, so the box is the one thing
 * that layout, input and drawing share. Focus is a single number running over the sliders, then
 * the choices, then the buttons.
 */
#include "app/dialog_kit.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_bar.h"
#include "app/window_chrome.h"
#include "platform/sjis.h"

namespace {

constexpr int32_t kPadding = 14;
constexpr int32_t kLineHeight = 18;
constexpr int32_t kSliderBlock = 56;   // label, track, end labels
constexpr int32_t kChoiceHeight = 22;
constexpr int32_t kButtonHeight = 26;
constexpr int32_t kButtonGap = 10;
constexpr uint32_t kFaceColour = 0xF0F0F0;
constexpr uint32_t kBorderColour = 0x707070;
constexpr uint32_t kCaptionColour = 0x3C6EB4;
constexpr uint32_t kTextColour = 0x000000;
constexpr uint32_t kFocusColour = 0x0078D7;

int32_t ButtonWidth(const DialogButton& b) { return std::max(80, UiTextWidth(b.text_sjis) + 24); }

// Splits a line into pieces no wider than width, never inside a two-byte character.
std::vector<std::string> WrapLine(const std::string& line, int32_t width) {
  std::vector<std::string> out;
  std::string piece;
  int32_t piece_w = 0;
  for (size_t i = 0; i < line.size();) {
    // A lead byte at the very end of the line has no partner and is taken as a single byte, so
    // append and i never run past the end.
    const size_t n = (IsSjisLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size()) ? 2 : 1;
    const int32_t w = static_cast<int32_t>(n) * kUiHalfWidth;
    // The check for an empty piece lets a character wider than the whole width stand alone instead
    // of pushing an empty piece before it.
    if (piece_w + w > width && !piece.empty()) {
      out.push_back(piece);
      piece.clear();
      piece_w = 0;
    }
    piece.append(line, i, n);
    piece_w += w;
    i += n;
  }
  out.push_back(piece);
  return out;
}

// Text ending in a line feed gives a last empty line, and "a\r\nb" gives "a" and "b". Empty text
// gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

int32_t FocusCount(const DialogBox& box) {
  return static_cast<int32_t>(box.sliders.size() + box.choices.size() + box.buttons.size());
}

// The focused control: kind 0 slider, 1 choice, 2 button, and its index.
void FocusTarget(const DialogBox& box, int32_t& kind, int32_t& index) {
  // With one slider and two choices, focus 0 is the slider, 2 is the second choice and 3 the first
  // button. A box without controls yields kind 2, index 0, so callers must check that the button
  // exists before using it.
  int32_t f = box.focus;
  const int32_t sliders = static_cast<int32_t>(box.sliders.size());
  const int32_t choices = static_cast<int32_t>(box.choices.size());
  if (f < sliders) {
    kind = 0;
    index = f;
  } else if (f < sliders + choices) {
    kind = 1;
    index = f - sliders;
  } else {
    kind = 2;
    index = f - sliders - choices;
  }
}

// Maps the value linearly onto the track's pixels. For a range of 0 to 100 on a track at x 10 that
// is 201 wide, value 25 gives offset 50 and so x 60, or x 160 when reversed. A span of at least 1
// avoids dividing by zero when both ends are equal.
int32_t ThumbX(const DialogSlider& s) {
  const int32_t span = std::max(1, s.max - s.min);
  int32_t offset = static_cast<int32_t>(int64_t{std::clamp(s.value, s.min, s.max) - s.min} * (s.track.w - 1) / span);
  return s.reversed ? s.track.x + s.track.w - 1 - offset : s.track.x + offset;
}

// The inverse of ThumbX, rounded to the nearest value by adding half the divisor. On a 201-pixel
// track at x 10 with a range of 0 to 100, x 61 is position 51 and gives (5100 + 100) / 200 = 26.
// Positions beyond the track count as its ends.
int32_t ValueAt(const DialogSlider& s, int32_t x) {
  const int32_t pos = std::clamp(x - s.track.x, 0, std::max(0, s.track.w - 1));
  const int64_t span = s.max - s.min;
  const int32_t offset = s.track.w > 1 ? static_cast<int32_t>((pos * span + (s.track.w - 1) / 2) / (s.track.w - 1)) : 0;
  return s.reversed ? s.max - offset : s.min + offset;
}

bool MoveSlider(DialogBox& box, int32_t index, int32_t value) {
  DialogSlider& sl = box.sliders[static_cast<size_t>(index)];
  value = std::clamp(value, std::min(sl.min, sl.max), std::max(sl.min, sl.max));
  // False means nothing changed, so the caller needs no redraw and the callback does not run. The
  // new value is stored before the callback, which can therefore read it from the slider.
  if (!sl.enabled || value == sl.value) return false;
  sl.value = value;
  if (box.on_slider_moved) box.on_slider_moved(index);
  return true;
}

void DrawDownArrow(UiImage& image, int32_t x, int32_t y) {
  // The rows are 8, 6, 4 and 2 pixels wide, each starting one pixel further right.
  for (int32_t row = 0; row < 4; ++row) FillUiRect(image, {x + row, y + row, 8 - 2 * row, 1}, kTextColour);
}

}  // namespace

// Replaces the box's lines with their wrapped pieces and may cut some off, so a second call works
// from that result and not from the original text. It must run before drawing or input, which rely
// on the rectangles set here.
void LayOutDialog(DialogBox& box, int32_t canvas_w, int32_t canvas_h) {
  // Leaves the padding and another 20 pixels free: a canvas 640 wide allows 592. The floor of 120
  // keeps the width usable on a tiny canvas.
  const int32_t max_content = std::max(120, canvas_w - 2 * kPadding - 20);
  std::vector<std::string> lines;
  for (const std::string& text : box.lines_sjis)
    for (const std::string& line : SplitLines(text))
      for (const std::string& piece : WrapLine(line, max_content)) lines.push_back(piece);
  box.lines_sjis = lines;

  int32_t content = std::max(box.min_width, UiTextWidth(box.caption_sjis) + 40);
  for (const std::string& line : lines) content = std::max(content, UiTextWidth(line));
  if (!box.sliders.empty()) content = std::max(content, 240);
  for (const DialogChoice& c : box.choices) {
    int32_t w = 0;
    for (const std::string& o : c.options_sjis) w = std::max(w, UiTextWidth(o));
    content = std::max(content, w + 40);
  }
  int32_t buttons_w = 0;
  for (const DialogButton& b : box.buttons) buttons_w += ButtonWidth(b) + kButtonGap;
  // Each button added a gap after itself, so the last one is taken off: two buttons of the minimum
  // width need 80 + 10 + 80 = 170.
  if (!box.buttons.empty()) buttons_w -= kButtonGap;
  content = std::min(std::max(content, buttons_w), max_content);

  // Lines that do not fit below each other are cut off, so that the buttons stay on the canvas.
  int32_t fixed = kDialogCaptionHeight + 2 * kPadding + static_cast<int32_t>(box.sliders.size()) * kSliderBlock +
                  static_cast<int32_t>(box.choices.size()) * (kChoiceHeight + 10) +
                  (box.buttons.empty() ? 0 : kButtonHeight + 12);
  // Only the text gives way when height is short; fixed holds the height of everything else. When
  // nothing is left for text, room is 0 and all lines go.
  int32_t room = std::max(0, (canvas_h - 4 - fixed) / kLineHeight);
  if (static_cast<int32_t>(box.lines_sjis.size()) > room) box.lines_sjis.resize(static_cast<size_t>(room));

  const int32_t width = content + 2 * kPadding;
  const int32_t height = fixed + static_cast<int32_t>(box.lines_sjis.size()) * kLineHeight;
  // Clamping at zero keeps the caption's left end and the top edge visible when the box is larger
  // than the canvas.
  box.frame = UiRect{std::max(0, (canvas_w - width) / 2), std::max(0, (canvas_h - height) / 2), width, height};
  box.close_box = UiRect{box.frame.x + box.frame.w - 22, box.frame.y + 2, 18, kDialogCaptionHeight - 4};

  // From here y must advance by exactly the heights counted in fixed, or the controls would no
  // longer fit the frame.
  int32_t y = box.frame.y + kDialogCaptionHeight + kPadding + static_cast<int32_t>(box.lines_sjis.size()) * kLineHeight;
  const int32_t left = box.frame.x + kPadding;
  for (DialogSlider& s : box.sliders) {
    // The label takes 18 pixels above the track and the track 20, which leaves 18 of the block's
    // 56 for the end labels. The inset of 6 on both sides keeps the thumb, which reaches 5 pixels
    // past its centre, inside the content.
    s.track = UiRect{left + 6, y + kLineHeight, content - 12, 20};
    y += kSliderBlock;
  }
  for (DialogChoice& c : box.choices) {
    c.box = UiRect{left, y, content, kChoiceHeight};
    y += kChoiceHeight + 10;
  }
  if (!box.buttons.empty()) {
    int32_t x = box.frame.x + (width - buttons_w) / 2;
    y += 12;
    for (DialogButton& b : box.buttons) {
      b.rect = UiRect{x, y, ButtonWidth(b), kButtonHeight};
      x += b.rect.w + kButtonGap;
    }
  }
  // The first slider or list has the focus; a box of buttons only starts on its default button.
  const bool has_controls = !box.sliders.empty() || !box.choices.empty();
  // Without sliders and choices a button's index is also its focus number, so default_button can
  // be used directly.
  box.focus = has_controls || box.buttons.empty() ? 0 : box.default_button;
}

void DrawDialog(const DialogBox& box, UiImage& image) {
  const UiRect& f = box.frame;
  FillUiRect(image, f, kFaceColour);
  FrameUiRect(image, f, kBorderColour);
  UiRect caption{f.x + 1, f.y + 1, f.w - 2, kDialogCaptionHeight - 1};
  FillUiRect(image, caption, kCaptionColour);
  DrawUiText(image, f.x + 8, f.y + 4, box.caption_sjis, 0xFFFFFF, caption);
  DrawUiText(image, box.close_box.x + 5, box.close_box.y + 1, Sjis("×"), 0xFFFFFF, box.close_box);
  int32_t kind = 0, index = 0;
  FocusTarget(box, kind, index);

  // The text lines have no stored rectangles; this walk repeats the start and step used by
  // LayOutDialog and must change together with it.
  int32_t y = f.y + kDialogCaptionHeight + kPadding;
  for (const std::string& line : box.lines_sjis) {
    DrawUiText(image, f.x + kPadding, y + 2, line, kTextColour, f);
    y += kLineHeight;
  }
  for (size_t i = 0; i < box.sliders.size(); ++i) {
    const DialogSlider& s = box.sliders[i];
    const uint32_t ink = s.enabled ? kTextColour : 0xA0A0A0;
    DrawUiText(image, f.x + kPadding, s.track.y - kLineHeight + 2, s.label_sjis, ink, f);
    FillUiRect(image, {s.track.x, s.track.y + s.track.h / 2 - 2, s.track.w, 4}, 0xB8B8B8);
    const bool focused = kind == 0 && index == static_cast<int32_t>(i);
    FillUiRect(image, {ThumbX(s) - 5, s.track.y, 11, s.track.h}, !s.enabled ? 0xC8C8C8 : focused ? kFocusColour : 0x606060);
    const int32_t ends_y = s.track.y + s.track.h + 1;
    DrawUiText(image, s.track.x, ends_y, s.low_label_sjis, ink, f);
    DrawUiText(image, s.track.x + s.track.w - UiTextWidth(s.high_label_sjis), ends_y, s.high_label_sjis, ink, f);
  }
  for (size_t i = 0; i < box.choices.size(); ++i) {
    const DialogChoice& c = box.choices[i];
    FillUiRect(image, c.box, 0xFFFFFF);
    const bool focused = kind == 1 && index == static_cast<int32_t>(i);
    FrameUiRect(image, c.box, focused ? kFocusColour : kBorderColour);
    // A selection outside the options, such as -1, leaves the field blank.
    if (c.selected >= 0 && c.selected < static_cast<int32_t>(c.options_sjis.size())) {
      DrawUiText(image, c.box.x + 6, c.box.y + 4, c.options_sjis[static_cast<size_t>(c.selected)], kTextColour, c.box);
    }
    DrawDownArrow(image, c.box.x + c.box.w - 16, c.box.y + 9);
  }
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    const DialogButton& b = box.buttons[i];
    FillUiRect(image, b.rect, static_cast<int32_t>(i) == box.pressed ? 0xCCE4F7 : 0xE1E1E1);
    const bool focused = kind == 2 && index == static_cast<int32_t>(i);
    FrameUiRect(image, b.rect, focused ? kFocusColour : 0xADADAD);
    if (focused) FrameUiRect(image, {b.rect.x + 1, b.rect.y + 1, b.rect.w - 2, b.rect.h - 2}, kFocusColour);
    DrawUiText(image, b.rect.x + (b.rect.w - UiTextWidth(b.text_sjis)) / 2, b.rect.y + (b.rect.h - kUiFontHeight) / 2,
               b.text_sjis, kTextColour, b.rect);
  }
  // An open choice list goes over everything below it.
  for (const DialogChoice& c : box.choices) {
    if (!c.open) continue;
    // Rows are 20 pixels high, plus one border pixel at the top and bottom: three options make a
    // list 62 high. The click test in HandleDialogInput uses the same row height and offset.
    UiRect list{c.box.x, c.box.y + c.box.h, c.box.w, static_cast<int32_t>(c.options_sjis.size()) * 20 + 2};
    FillUiRect(image, list, 0xFFFFFF);
    FrameUiRect(image, list, kBorderColour);
    for (size_t k = 0; k < c.options_sjis.size(); ++k) {
      UiRect row{list.x + 1, list.y + 1 + static_cast<int32_t>(k) * 20, list.w - 2, 20};
      if (static_cast<int32_t>(k) == c.selected) FillUiRect(image, row, 0x91C9F7);
      DrawUiText(image, row.x + 5, row.y + 3, c.options_sjis[k], kTextColour, row);
    }
  }
}

// Changed asks the caller to redraw and Ignored does not; *result is written only together with
// Ended. cx and cy must be in the same canvas coordinates as the layout.
DialogInput HandleDialogInput(DialogBox& box, const PlatformMessage& m, int32_t cx, int32_t cy, int32_t* result) {
  int32_t kind = 0, index = 0;
  FocusTarget(box, kind, index);
  const int32_t count = FocusCount(box);
  auto end_with = [&](int32_t r) {
    *result = r;
    return DialogInput::Ended;
  };
  switch (m.kind) {
    case MessageKind::KeyDown:
      switch (m.key) {
        case kVkEscape: return end_with(box.cancel_result);
        case kVkTab:
          // Also guards the modulo below against a count of zero. Tab visits disabled sliders too;
          // MoveSlider is what refuses to move them.
          if (count == 0) return DialogInput::Ignored;
          box.focus = (box.focus + 1) % count;
          return DialogInput::Changed;
        case kVkReturn:
        case kVkSpace:
          if (kind == 2 && index < static_cast<int32_t>(box.buttons.size())) return end_with(box.buttons[static_cast<size_t>(index)].result);
          if (kind == 1 && m.key == kVkSpace) {
            box.choices[static_cast<size_t>(index)].open = !box.choices[static_cast<size_t>(index)].open;
            return DialogInput::Changed;
          }
          // Return away from a button answers with the default button, whose index is clamped to
          // the existing ones. Without buttons it gives the cancel result.
          if (m.key == kVkReturn) {
            for (DialogChoice& c : box.choices) c.open = false;
            if (box.buttons.empty()) return end_with(box.cancel_result);
            return end_with(box.buttons[static_cast<size_t>(std::clamp<int32_t>(box.default_button, 0, static_cast<int32_t>(box.buttons.size()) - 1))].result);
          }
          return DialogInput::Ignored;
        case kVkLeft:
        case kVkRight:
        case kVkUp:
        case kVkDown: {
          const bool forward = m.key == kVkRight || m.key == kVkDown;
          if (kind == 0 && !box.sliders.empty()) {
            DialogSlider& s = box.sliders[static_cast<size_t>(index)];
            // One key press moves a twentieth of the range but at least 1: a range of 0 to 100
            // moves by 5, and 0 to 10 by 1.
            int32_t step = std::max(1, (s.max - s.min) / 20);
            // Right and down move the thumb to the right, whichever end holds the maximum.
            int32_t delta = (forward != s.reversed) ? step : -step;
            return MoveSlider(box, index, s.value + delta) ? DialogInput::Changed : DialogInput::Ignored;
          }
          if (kind == 1 && !box.choices.empty()) {
            DialogChoice& c = box.choices[static_cast<size_t>(index)];
            const int32_t n = static_cast<int32_t>(c.options_sjis.size());
            if (n == 0) return DialogInput::Ignored;
            // The selection stops at the first and last option, unlike the button focus below,
            // which wraps round.
            c.selected = std::clamp(c.selected + (forward ? 1 : -1), 0, n - 1);
            return DialogInput::Changed;
          }
          if (kind == 2 && !box.buttons.empty()) {
            const int32_t first = static_cast<int32_t>(box.sliders.size() + box.choices.size());
            const int32_t n = static_cast<int32_t>(box.buttons.size());
            // Going back adds n - 1 instead of subtracting 1, so the modulo never sees a negative
            // number: from button 0 of three, (0 + 2) % 3 is 2. The arrows stay among the buttons;
            // Tab is the way out to the other controls.
            box.focus = first + (index + (forward ? 1 : n - 1)) % n;
            return DialogInput::Changed;
          }
          return DialogInput::Ignored;
        }
        default:
          return DialogInput::Ignored;
      }
    case MessageKind::LButtonDown: {
      // An open list is drawn over the other controls, so it gets the click before them. A click
      // outside its rows only closes it and does not reach what lies there.
      for (DialogChoice& c : box.choices) {
        if (!c.open) continue;
        UiRect list{c.box.x, c.box.y + c.box.h + 1, c.box.w, static_cast<int32_t>(c.options_sjis.size()) * 20};
        // The rectangle starts below the list's border, so a click 45 pixels into it picks row 2.
        if (list.Contains(cx, cy)) c.selected = (cy - list.y) / 20;
        c.open = false;
        return DialogInput::Changed;
      }
      if (box.close_box.Contains(cx, cy)) return end_with(box.cancel_result);
      for (size_t i = 0; i < box.sliders.size(); ++i) {
        DialogSlider& s = box.sliders[i];
        // Widened by 6 pixels on both sides so that the thumb can be caught where it sticks out
        // past the track's ends; ValueAt clamps such positions.
        UiRect grab{s.track.x - 6, s.track.y, s.track.w + 12, s.track.h};
        if (!grab.Contains(cx, cy) || !s.enabled) continue;
        box.focus = static_cast<int32_t>(i);
        // From now on mouse moves set the value even off the track, until the button is released.
        box.dragging = static_cast<int32_t>(i);
        MoveSlider(box, static_cast<int32_t>(i), ValueAt(s, cx));
        return DialogInput::Changed;
      }
      for (size_t i = 0; i < box.choices.size(); ++i) {
        if (!box.choices[i].box.Contains(cx, cy)) continue;
        box.focus = static_cast<int32_t>(box.sliders.size() + i);
        box.choices[i].open = true;
        return DialogInput::Changed;
      }
      for (size_t i = 0; i < box.buttons.size(); ++i) {
        if (!box.buttons[i].rect.Contains(cx, cy)) continue;
        box.focus = static_cast<int32_t>(box.sliders.size() + box.choices.size() + i);
        // Pressing only marks the button; the dialog ends when the mouse is released over it.
        box.pressed = static_cast<int32_t>(i);
        return DialogInput::Changed;
      }
      return DialogInput::Ignored;
    }
    case MessageKind::MouseMove:
      if (box.dragging >= 0) {
        return MoveSlider(box, box.dragging, ValueAt(box.sliders[static_cast<size_t>(box.dragging)], cx)) ? DialogInput::Changed
                                                                                                       : DialogInput::Ignored;
      }
      return DialogInput::Ignored;
    case MessageKind::LButtonUp: {
      // Both marks are cleared on each release, wherever it happens. Releasing away from the
      // pressed button cancels the press but still returns Changed, so that its highlight is
      // removed.
      box.dragging = -1;
      const int32_t pressed = box.pressed;
      box.pressed = -1;
      if (pressed >= 0 && box.buttons[static_cast<size_t>(pressed)].rect.Contains(cx, cy)) {
        return end_with(box.buttons[static_cast<size_t>(pressed)].result);
      }
      return pressed >= 0 ? DialogInput::Changed : DialogInput::Ignored;
    }
    default:
      return DialogInput::Ignored;
  }
}

// Blocks until HandleDialogInput reports Ended and returns the result it set.
int32_t RunDialog(EngineState& s, DialogBox& box) {
  LayOutDialog(box, CanvasWidth(s), CanvasHeight(s));
  // The layer draws through a reference to the box, so the box must outlive it and each
  // PresentChrome shows its current state.
  ChromeLayer layer(s, [&box](UiImage& image) { DrawDialog(box, image); });
  PresentChrome(s);
  ModalInput modal;
  modal.leave_on_close = false;
  struct Restore {
    EngineState& s;
    ModalInput& modal;
    // Runs on every exit from the function's scope, exceptions included. Being declared last of
    // the three, it is destroyed before modal and layer, so modal is still alive here.
    ~Restore() { RestoreDeferredMessages(s, modal); }
  } restore{s, modal};
  int32_t result = box.cancel_result;
  for (;;) {
    PlatformMessage m;
    bool leave = false;
    if (!NextModalInput(s, modal, m, &leave)) continue;
    // The dialog's rectangles are in canvas coordinates, so the height of the menu strip is added
    // to the message's y before the hit tests.
    DialogInput what = HandleDialogInput(box, m, m.x, m.y + MenuStripHeight(s), &result);
    if (what == DialogInput::Ended) break;
    if (what == DialogInput::Changed) PresentChrome(s);
  }
  return result;
}
