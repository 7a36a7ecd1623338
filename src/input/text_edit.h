#pragma once
// The text of an edit field (the input dialogs and textfield): Shift_JIS bytes with a caret on a
// character boundary and a byte limit. Typed text comes as UTF-8 and is converted character by
// character; a character without a Shift_JIS form, or a control character, is refused.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kEditFieldMaxBytes = 255;

struct TextEdit {
  std::string text;         // Shift_JIS
  size_t caret = 0;         // byte offset, never inside a two-byte character
  size_t max_bytes = kEditFieldMaxBytes;
  std::string composition;  // the input method's unfinished text (UTF-8), shown at the caret
};

// A field holding the text (cut to the limit on a character boundary), the caret at its end.
TextEdit MakeTextEdit(const std::string& text_sjis, size_t max_bytes = kEditFieldMaxBytes);

// Inserts what can be inserted at the caret. Returns false when a character was refused (no
// Shift_JIS form, a control character) or did not fit; the others are inserted all the same.
bool InsertTypedText(TextEdit& edit, const std::string& utf8);

void MoveCaretLeft(TextEdit& edit);
void MoveCaretRight(TextEdit& edit);
void MoveCaretHome(TextEdit& edit);
void MoveCaretEnd(TextEdit& edit);
void DeleteBeforeCaret(TextEdit& edit);  // Backspace
void DeleteAfterCaret(TextEdit& edit);   // Delete
void ClearText(TextEdit& edit);

// The byte offsets where characters start: a lead byte always travels with the byte after it.
size_t PreviousCharacterStart(const std::string& sjis, size_t offset);
size_t NextCharacterEnd(const std::string& sjis, size_t offset);
// True when every character of the text is a two-byte Shift_JIS character.
bool AllFullWidth(const std::string& sjis);
