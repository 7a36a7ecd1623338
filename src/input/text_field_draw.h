#pragma once
// Drawing an edit field into the engine's overlay: a white box, the text in a gothic face of the
// given cell size (half-width characters half as wide), the input method's unfinished text
// underlined at the caret, and the caret. The text scrolls sideways to keep the caret in view.
#include <cstdint>

#include "app/ui_image.h"
#include "input/text_edit.h"

struct EngineState;

struct FieldFont {
  int32_t height = 12;      // cell height
  int32_t half_width = 6;   // a single-byte character; two-byte characters are twice as wide
};

// The field's look that lasts between draws: how far the text is scrolled.
struct FieldView {
  int32_t scroll = 0;  // pixels of text left of the box
};

// Pixels of the Shift_JIS text in the font.
int32_t FieldTextWidth(const std::string& sjis, const FieldFont& font);
// Keeps the caret inside the box (two pixels of margin on each side).
void ScrollToCaret(const TextEdit& edit, const FieldFont& font, int32_t box_width, FieldView& view);
void DrawEditField(EngineState& s, UiImage& image, const UiRect& box, const TextEdit& edit, const FieldFont& font,
                   const FieldView& view, bool frame);
// The caret position nearest to a point x pixels into the box.
size_t CaretAtPoint(const TextEdit& edit, const FieldFont& font, const FieldView& view, int32_t x);
