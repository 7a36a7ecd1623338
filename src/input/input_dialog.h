#pragma once
// The input dialog of input, inputstr and inputnum, drawn by the engine over the window: a
// caption, the prompt, an edit field and an OK button. OK checks the text and, when it is
// refused, shows why in a message box and stays open; Escape or the close box ends the dialog
// with the default text.
#include <cstdint>
#include <string>
#include <vector>

struct EngineState;

constexpr int32_t kNumericInput = -1;

struct InputDialogRequest {
  std::string prompt_sjis;
  std::string default_sjis;
  int32_t max_bytes = 255;   // kNumericInput: a number; 0 or below: 255
  bool full_width = false;
  bool sized = false;        // the four sizes below are given, in points
  int32_t dialog_width = 0, dialog_height = 0, field_width = 0, field_height = 0;
};

struct InputDialogResult {
  std::string text;      // Shift_JIS
  bool cancelled = false;
};

// Why OK refuses the text: empty when it is accepted; else the message and its caption (UTF-8).
struct InputRefusal {
  const char* message = nullptr;
  const char* caption = nullptr;
};
InputRefusal CheckInputText(const InputDialogRequest& request, const std::string& text_sjis);

// The prompt in lines no wider than `width` pixels of the dialog's font, broken between
// characters (a two-byte character stays whole; a line holds at least one); at most
// kMaxPromptLines, the rest left out.
constexpr size_t kMaxPromptLines = 4;
std::vector<std::string> BreakDialogPrompt(const std::string& prompt_sjis, int32_t width);

InputDialogResult RunInputDialog(EngineState& s, const InputDialogRequest& request);
