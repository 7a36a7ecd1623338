#pragma once
// The buttons' part of EngineState: the ButtonTable of the button waits with the settings btndef
// resets, the define-block switches it keeps, and the sprite-button set of bexec.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/surface.h"

enum class ButtonKind : int32_t {
  Picture,   // cut from the button picture
  Sprite,    // spbtn family: sprite cell 0 off, cell 1 on
  Extended,  // exbtn family: as a sprite button, with an action string
  Choice,    // cselbtn: a custom choice's text drawn in the selection colours
};

struct ButtonEntry {
  int32_t number = 0;  // what the wait returns when it is clicked
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t x2 = 0, y2 = 0;  // x + width - 1, y + height - 1
  ButtonKind kind = ButtonKind::Picture;
  int32_t source_x = 0, source_y = 0;  // picture buttons: the highlighted image in the button picture
  int32_t sprite = -1;                 // sprite buttons
  int32_t choice = -1;                 // choice buttons: index into the custom choices
  std::string action;                  // extended buttons: run while hovered
};

constexpr size_t kMaxButtons = 511;
constexpr int32_t kDeletedButtonX = 999;  // delbtn moves a button here, where nothing hits it
constexpr int32_t kPressModeNothingHovered = -9999;  // btn0down

// The keyboard options of the button waits.
struct ButtonKeyOptions {
  int32_t cursor = 0;    // getcursor: the arrow keys return -40 ... -43
  int32_t enter = 0;     // getenter
  int32_t tab = 0;       // gettab
  int32_t function = 0;  // getfunction
  int32_t page = 0;      // getpage: Page Up and Page Down
  int32_t page_up = 0;   // getpageup: Page Up only
  int32_t insert = 0;    // getinsert
  int32_t zxc = 0;       // getzxc
  int32_t skip_off = 0;  // getskipoff: a change of skip or auto mode ends the wait
  int32_t escape_moves_pointer = 0;  // escoutcursor
  int32_t escape_x = 0, escape_y = 0;
  int32_t space_is_click = 0;  // spclclk
};

// One entry of bsp: a sprite and the action strings of its three states.
struct SpriteButton {
  int32_t sprite = 0;
  std::string off, on, press;
};

constexpr size_t kMaxSpriteButtons = 256;

struct SpriteButtonSet {
  std::vector<SpriteButton> entries;
  std::string default_actions;  // bdef: run when nothing is hovered
  int32_t timeout_ms = -1;      // btime; -1 none
  int64_t timeout_start = -1;   // ms clock at the first bexec after btime; -1 not yet
  int32_t timeout_waits_for_voice = 0;
};

struct ButtonState {
  std::vector<ButtonEntry> table;
  Surface picture;           // loaded by btndef
  std::string picture_name;  // its image specifier
  int32_t text_buttons_in_waits = 1;  // textbtnoff sets 0
  std::string default_action;         // exbtn_d
  int32_t mask = -1;                  // maskbtn: only numbers above it take part
  int32_t mouseover_min = -1, mouseover_max = -1;  // getmouseover
  int32_t press_mode = 0;             // btndown / btn0down
  int32_t transparent_hit = 0;        // transbtn
  int32_t area = 0;                   // btnarea
  ButtonKeyOptions keys;
  int32_t timeout_ms = -1;            // btntime, btntimer, btntime2; -1 none
  int32_t timeout_waits_for_voice = 0;  // btntime2
  int32_t last_wait_ms = 0;           // getbtntimer
  int32_t hovered_text_button = -1;   // index of the text button last returned (erasetextbtn)

  // Define-block switches: set once, btndef leaves them.
  int32_t escape_and_space = 0;  // useescspc
  int32_t wheel = 0;             // usewheel
  int32_t no_window_erase = 0;   // btnnowindowerase
  int32_t no_pointer_post = 0;   // mode_pelune: waits do not post a move for the pointer at their start

  SpriteButtonSet sprite_set;
};

struct EngineState;
// btndef's reset: the table, the picture and every setting above the define-block switches.
void ResetButtonDefinitions(EngineState& s);
// A reset cycle: everything, the define-block switches included.
void ResetButtonsForCycle(EngineState& s);
// A new game: the button definitions and the sprite-button set (the switches stay).
void ResetButtonsForExecution(EngineState& s);
