#pragma once
// What display text keeps between texts: the clickstr and line-end waits, page-tag mode, the
// page's text buttons and the state of the waits it hands over.
#include <cstdint>
#include <string>
#include <vector>

struct TextButton {
  int32_t number = 0;
  int32_t x1 = 0, y1 = 0, x2 = 0;
  std::string text;    // the bytes between "<" [digits] and ">" (Shift_JIS, at most 255)
  std::string action;  // textexbtn action string
};

constexpr size_t kMaxTextButtons = 1024;  // per page; further buttons are drawn but not stored
constexpr size_t kMaxTextButtonBytes = 255;

struct DisplayTextState {
  std::string clickstr_chars;   // two-byte characters after which a wait is inserted
  int32_t clickstr_lines = 0;   // a page wait instead when on one of the last n lines
  int32_t line_end_page_wait = 0;    // linepage
  int32_t line_end_choice_wait = 0;  // linepage2
  int32_t page_tag_mode = 0;         // pagetag
  int32_t clickskippage = 0;
  int32_t skip_to_page_end = 0;  // a click during the text shows the rest of the page at once
  int32_t wait_kind = 0;         // 1 during a click wait, 2 during a page wait
  int32_t wait_x = 0;            // position after the last drawn character at the wait
  int32_t wait_y = 0;
  int32_t text_length = 0;       // two-byte characters of the text being drawn
  int32_t deferred_new_page = 0; // texec2: the next display line starts a new page
  int32_t restart_interpreter = 0;  // the text ended because the engine restarts or loads
  std::vector<TextButton> text_buttons;
  int32_t first_text_button_number = 1;  // textbtnstart
  int32_t next_text_button_number = 1;
};

struct EngineState;
void ResetDisplayTextForCycle(EngineState& s);
void ResetDisplayTextForExecution(EngineState& s);
