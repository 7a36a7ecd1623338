#pragma once
// textfield: a one-line edit field over the game screen while the game goes on (messages are
// handled and the animation runs). Enter ends it, Tab ends it with the result register 1, Escape
// empties a non-empty text or ends the input when the text is empty; a click on the game screen
// ends it too, as do a restart request and the end of the program. With the full-width flag a
// text with a single-byte character is refused with a box and the input goes on.
#include <cstdint>
#include <string>

struct EngineState;

struct TextFieldRequest {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive corners on the screen
  int32_t font_height = 0, font_width = 0;
  bool full_width = false;
  std::string text_sjis;  // the text it starts with
};

struct TextFieldResult {
  std::string text;  // Shift_JIS, at most 255 bytes
  bool tab = false;
};

TextFieldResult RunTextField(EngineState& s, const TextFieldRequest& request);
