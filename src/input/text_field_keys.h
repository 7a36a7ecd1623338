#pragma once
// What keys and typed text do to an edit field, the same in the input dialog and in textfield:
// Backspace, Delete, Left, Right, Home and End edit and move; Ctrl+V pastes the clipboard's text
// (refusing what has no Shift_JIS form), Ctrl+C copies the whole text; Enter, Tab and Escape are
// left to the caller.
#include "input/text_edit.h"
#include "platform/backend.h"

struct EngineState;

enum class FieldKey { Ignored, Changed, Enter, Tab, Escape };

FieldKey HandleFieldKey(EngineState& s, TextEdit& edit, int32_t vk);
// TextInput inserts, TextEditing replaces the unfinished composition. True when the field changed.
bool HandleFieldText(TextEdit& edit, const PlatformMessage& m);
