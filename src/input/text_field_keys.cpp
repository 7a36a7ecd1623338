/*
 * Turns key codes and text messages into TextEdit operations and reports what the caller has to do
 * next. The two handlers share edit.composition: HandleFieldText sets and clears it, and
 * HandleFieldKey ignores keys while it is non-empty.
 */
#include "input/text_field_keys.h"

#include "app/engine_state.h"
#include "platform/sjis.h"

FieldKey HandleFieldKey(EngineState& s, TextEdit& edit, int32_t vk) {
  const bool ctrl = s.platform->IsKeyDown(kVkControl);
  // While the input method composes, its own keys are not the field's.
  if (!edit.composition.empty()) return FieldKey::Ignored;
  switch (vk) {
    case kVkReturn: return FieldKey::Enter;
    case kVkTab: return FieldKey::Tab;
    case kVkEscape: return FieldKey::Escape;
    // The editing and caret keys report Changed even when nothing moved, as at either end of the
    // text; that costs the caller a redraw at most.
    case kVkBack: DeleteBeforeCaret(edit); return FieldKey::Changed;
    case kVkDelete: DeleteAfterCaret(edit); return FieldKey::Changed;
    case kVkLeft: MoveCaretLeft(edit); return FieldKey::Changed;
    case kVkRight: MoveCaretRight(edit); return FieldKey::Changed;
    case kVkHome: MoveCaretHome(edit); return FieldKey::Changed;
    case kVkEnd: MoveCaretEnd(edit); return FieldKey::Changed;
    default: break;
  }
  if (ctrl && vk == 'V') {
    InsertTypedText(edit, s.platform->ClipboardText());
    return FieldKey::Changed;
  }
  if (ctrl && vk == 'C') {
    s.platform->SetClipboardText(SjisToUtf8(edit.text));
    // Copying leaves the field as it was, so no redraw is asked for.
    return FieldKey::Ignored;
  }
  return FieldKey::Ignored;
}

bool HandleFieldText(TextEdit& edit, const PlatformMessage& m) {
  if (m.kind == MessageKind::TextInput) {
    // The typed text replaces the composition; left in place, it would keep HandleFieldKey
    // ignoring keys.
    edit.composition.clear();
    InsertTypedText(edit, m.text);
    return true;
  }
  if (m.kind == MessageKind::TextEditing) {
    edit.composition = m.text;
    return true;
  }
  return false;
}
