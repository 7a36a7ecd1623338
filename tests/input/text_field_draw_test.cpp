// Drawing an edit field into the overlay, with the synthetic glyphs (rectangles in place of
// letters): the white box, black text in its cells, the caret after the text, the underlined
// composition, and the text scrolled to keep the caret in view.
#include <gtest/gtest.h>

#include "app/engine_state.h"
#include "input/text_field_draw.h"
#include "platform/glyph_source.h"
#include "support/engine_harness.h"

namespace {

struct Field {
  EngineState s;
  UiImage image;
  FieldFont font;  // 12 high, half-width characters 6 wide
  FieldView view;
  Field() {
    s.text.glyphs.source = &SyntheticGlyphSource();
    image.Reset(60, 20);
  }
  void Draw(const TextEdit& edit) {
    ScrollToCaret(edit, font, 60, view);
    DrawEditField(s, image, {0, 0, 60, 20}, edit, font, view, false);
  }
  bool Black(int32_t x, int32_t y) const {
    const uint8_t* p = image.PixelAt(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
  }
  bool White(int32_t x, int32_t y) const {
    const uint8_t* p = image.PixelAt(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
  }
};

// The text starts 2 pixels in; its cells are 12 high from y = 4 (centred in 20). A synthetic
// glyph fills the middle of its cell: columns 1 to 4 of a half-width cell, rows 2 to 9.
TEST(TextFieldDraw, TextCaretAndBox) {
  Field f;
  TextEdit edit = MakeTextEdit("ab");
  edit.caret = 1;
  f.Draw(edit);
  EXPECT_TRUE(f.Black(2 + 2, 4 + 5));   // inside "a"
  EXPECT_TRUE(f.Black(8 + 2, 4 + 5));   // inside "b"
  EXPECT_TRUE(f.White(2, 4 + 5));       // the left edge of a's cell is blank
  EXPECT_TRUE(f.White(20, 4 + 5));      // past the text
  EXPECT_TRUE(f.White(1, 1));           // the box
  // The caret: one column at the start of b's cell, the cell's height.
  for (int32_t y = 4; y < 16; ++y) EXPECT_TRUE(f.Black(8, y)) << y;
  EXPECT_TRUE(f.White(8, 3));
  EXPECT_TRUE(f.White(8, 16));
}

TEST(TextFieldDraw, CompositionUnderlinedAtTheCaret) {
  Field f;
  TextEdit edit = MakeTextEdit("a");
  edit.composition = "か";  // 12 wide, drawn after "a", the caret after it
  f.Draw(edit);
  for (int32_t x = 8; x < 20; ++x) EXPECT_TRUE(f.Black(x, 15)) << x;  // the underline
  EXPECT_TRUE(f.Black(8 + 5, 4 + 5));                                   // the composed character
  for (int32_t y = 4; y < 16; ++y) EXPECT_TRUE(f.Black(20, y)) << y;    // the caret after it
  EXPECT_TRUE(f.White(2 + 2, 15));                                      // no underline under "a"
}

TEST(TextFieldDraw, ScrollsToKeepTheCaretInView) {
  Field f;
  TextEdit edit = MakeTextEdit("abcdefghijklmnop");  // 96 pixels in a 60-pixel box
  f.Draw(edit);
  // The caret at the end sits at the last column inside the margins; the first letters are out.
  EXPECT_EQ(f.view.scroll, 96 - 55);
  for (int32_t y = 4; y < 16; ++y) EXPECT_TRUE(f.Black(57, y)) << y;
  MoveCaretHome(edit);
  f.Draw(edit);
  EXPECT_EQ(f.view.scroll, 0);
  EXPECT_TRUE(f.Black(2 + 2, 4 + 5));
  // A point in the box gives the caret nearest to it.
  EXPECT_EQ(CaretAtPoint(edit, f.font, f.view, 2 + 6 + 2), 1u);
  EXPECT_EQ(CaretAtPoint(edit, f.font, f.view, 2 + 6 + 4), 2u);
  EXPECT_EQ(CaretAtPoint(edit, f.font, f.view, 500), edit.text.size());
}

}  // namespace
