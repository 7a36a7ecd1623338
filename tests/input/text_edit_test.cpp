// The edit field's text: typed UTF-8 converted to Shift_JIS or refused, the byte limit, and the
// caret stepping over two-byte characters whole.
#include <gtest/gtest.h>

#include "app/engine_state.h"
#include "input/text_edit.h"
#include "input/text_field_keys.h"
#include "platform/headless_backend.h"
#include "support/engine_harness.h"

namespace {

TEST(TextEdit, TypedTextBecomesShiftJisAndRefusesTheRest) {
  struct Case {
    const char* typed;
    const char* text;  // UTF-8 of the Shift_JIS result
    bool all;
  };
  const Case cases[] = {
      {"Taro", "Taro", true},
      {"山田ｶﾅ①", "山田ｶﾅ①", true},
      {"a\xF0\x9F\x98\x80" "b", "ab", false},   // an emoji has no Shift_JIS form
      {"a\tb\nc", "abc", false},                 // control characters
      {"\xE4\xB8", "", false},                    // cut short
      {"〜−", "～－", true},  // the forms an input method types, read back in the forms of the code page
  };
  for (const Case& c : cases) {
    TextEdit edit;
    EXPECT_EQ(InsertTypedText(edit, c.typed), c.all) << c.typed;
    EXPECT_EQ(Utf8Of(edit.text), c.text) << c.typed;
    EXPECT_EQ(edit.caret, edit.text.size());
  }
}

TEST(TextEdit, KeepsToTheByteLimit) {
  TextEdit edit = MakeTextEdit("", 5);
  EXPECT_FALSE(InsertTypedText(edit, "abあい"));
  EXPECT_EQ(Utf8Of(edit.text), "abあ");  // "い" would make 6 bytes
  EXPECT_TRUE(InsertTypedText(edit, "c"));
  EXPECT_EQ(edit.text.size(), 5u);
  // A text given at the start is cut on a character boundary.
  EXPECT_EQ(Utf8Of(MakeTextEdit(SjisOf("aあい"), 4).text), "aあ");
}

TEST(TextEdit, CaretStepsOverTwoByteCharacters) {
  // "表" is 0x95 0x5C: its second byte is a backslash, which must not be taken for a character.
  TextEdit edit = MakeTextEdit(SjisOf("a表b"));
  MoveCaretLeft(edit);
  EXPECT_EQ(edit.caret, 3u);
  MoveCaretLeft(edit);
  EXPECT_EQ(edit.caret, 1u);
  DeleteAfterCaret(edit);
  EXPECT_EQ(Utf8Of(edit.text), "ab");
  MoveCaretEnd(edit);
  InsertTypedText(edit, "表");
  DeleteBeforeCaret(edit);
  EXPECT_EQ(Utf8Of(edit.text), "ab");
  MoveCaretHome(edit);
  DeleteBeforeCaret(edit);
  EXPECT_EQ(edit.caret, 0u);
  InsertTypedText(edit, "表");
  EXPECT_EQ(Utf8Of(edit.text), "表ab");
  MoveCaretRight(edit);
  EXPECT_EQ(edit.caret, 3u);
}

TEST(TextEdit, FullWidthMeansEveryCharacterTwoBytes) {
  EXPECT_TRUE(AllFullWidth(SjisOf("ａｂ山")));
  EXPECT_TRUE(AllFullWidth(""));
  EXPECT_FALSE(AllFullWidth(SjisOf("ａb")));
  EXPECT_FALSE(AllFullWidth(SjisOf("ｶ")));  // half-width katakana is one byte
  EXPECT_FALSE(AllFullWidth(std::string("\x82", 1)));
}

TEST(FieldKeys, TheInputMethodKeepsItsKeysWhileComposing) {
  EngineState s;
  s.platform = CreateHeadlessBackend({});
  TextEdit edit = MakeTextEdit("ab");
  PlatformMessage m;
  m.kind = MessageKind::TextEditing;
  m.text = "か";
  EXPECT_TRUE(HandleFieldText(edit, m));
  EXPECT_EQ(edit.composition, "か");
  EXPECT_EQ(HandleFieldKey(s, edit, kVkReturn), FieldKey::Ignored);
  EXPECT_EQ(HandleFieldKey(s, edit, kVkBack), FieldKey::Ignored);
  EXPECT_EQ(edit.text, "ab");
  m.kind = MessageKind::TextInput;
  m.text = "カ";
  EXPECT_TRUE(HandleFieldText(edit, m));
  EXPECT_TRUE(edit.composition.empty());
  EXPECT_EQ(Utf8Of(edit.text), "abカ");
  EXPECT_EQ(HandleFieldKey(s, edit, kVkReturn), FieldKey::Enter);
  EXPECT_EQ(HandleFieldKey(s, edit, kVkBack), FieldKey::Changed);
  EXPECT_EQ(edit.text, "ab");
}

}  // namespace
