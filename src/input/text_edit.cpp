/*
 * Edits Shift_JIS text by whole characters. Caret moves and deletions find their boundaries with
 * PreviousCharacterStart and NextCharacterEnd, which keeps the caret off the second byte of a
 * pair. Text enters through MakeTextEdit or InsertTypedText, and both hold it to max_bytes.
 */
#include "input/text_edit.h"

#include "platform/sjis.h"

namespace {

// The length of the UTF-8 sequence starting with this byte (1 for a stray byte).
size_t Utf8Length(unsigned char b) {
  if (b >= 0xF0) return 4;
  if (b >= 0xE0) return 3;
  if (b >= 0xC0) return 2;
  return 1;
}

}  // namespace

// For the bytes 83 83 and offset 2 the result is 0, although the second 83 looks like a lead byte.
// Offset 0 gives 0.
size_t PreviousCharacterStart(const std::string& sjis, size_t offset) {
  // Walk from the start: a trail byte may look like a lead byte, so only a forward scan knows.
  size_t at = 0, previous = 0;
  while (at < offset && at < sjis.size()) {
    previous = at;
    at = NextCharacterEnd(sjis, at);
  }
  return previous;
}

size_t NextCharacterEnd(const std::string& sjis, size_t offset) {
  if (offset >= sjis.size()) return sjis.size();
  // A lead byte that ends the text counts as one byte, so the result never passes the end.
  const bool pair = IsSjisLeadByte(static_cast<unsigned char>(sjis[offset])) && offset + 1 < sjis.size();
  return offset + (pair ? 2 : 1);
}

bool AllFullWidth(const std::string& sjis) {
  // Steps of two are valid because the first character that is not a pair ends the loop. An empty
  // text gives true.
  for (size_t i = 0; i < sjis.size(); i += 2) {
    if (!IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) || i + 1 >= sjis.size()) return false;
  }
  return true;
}

TextEdit MakeTextEdit(const std::string& text_sjis, size_t max_bytes) {
  TextEdit edit;
  edit.max_bytes = max_bytes;
  size_t end = 0;
  while (end < text_sjis.size()) {
    const size_t next = NextCharacterEnd(text_sjis, end);
    // With a limit of 3 and two two-byte characters, the second would end at 4, so only 2 bytes
    // are kept.
    if (next > max_bytes) break;
    end = next;
  }
  edit.text = text_sjis.substr(0, end);
  edit.caret = edit.text.size();
  return edit;
}

bool InsertTypedText(TextEdit& edit, const std::string& utf8) {
  bool all = true;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = Utf8Length(static_cast<unsigned char>(utf8[i]));
    // Cut to the bytes that remain, in case the input ends inside a sequence.
    const std::string_view character(utf8.data() + i, std::min(length, utf8.size() - i));
    i += character.size();
    std::string sjis;
    // The conversion must come before the size test, which needs its result. A refused character
    // does not end the loop: with one byte free, a two-byte character is skipped and a following
    // "a" still fits.
    if (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F || !Utf8CharToSjis(character, sjis) ||
        edit.text.size() + sjis.size() > edit.max_bytes) {
      all = false;
      continue;
    }
    edit.text.insert(edit.caret, sjis);
    edit.caret += sjis.size();
  }
  return all;
}

void MoveCaretLeft(TextEdit& edit) { edit.caret = PreviousCharacterStart(edit.text, edit.caret); }
void MoveCaretRight(TextEdit& edit) { edit.caret = NextCharacterEnd(edit.text, edit.caret); }
void MoveCaretHome(TextEdit& edit) { edit.caret = 0; }
void MoveCaretEnd(TextEdit& edit) { edit.caret = edit.text.size(); }

void DeleteBeforeCaret(TextEdit& edit) {
  if (edit.caret == 0) return;
  const size_t start = PreviousCharacterStart(edit.text, edit.caret);
  edit.text.erase(start, edit.caret - start);
  edit.caret = start;
}

void DeleteAfterCaret(TextEdit& edit) {
  // At the end of the text, end equals the caret and nothing is erased. The caret stays put, since
  // only bytes behind it go.
  const size_t end = NextCharacterEnd(edit.text, edit.caret);
  edit.text.erase(edit.caret, end - edit.caret);
}

void ClearText(TextEdit& edit) {
  edit.text.clear();
  edit.caret = 0;
  // The unfinished input goes too, or it would still be shown in the emptied field.
  edit.composition.clear();
}
