#pragma once
// The settings and modes the waits read: text speed and its menu, skip and auto modes, auto
// click, the page mode of the display menu and the timer base of waittimer and gettimer. The
// window's menu bar and settings dialogs write them; the click, page and timed waits and the
// character delay of display text read them.
#include <cstdint>

struct EngineState;

struct WaitModes {
  int32_t text_speed = 20;                    // ms per character; 0 = at once; -1 = the menu speed
  int32_t menu_speed_table[3] = {40, 10, 0};  // slow, normal, fast (defaultspeed)
  int32_t menu_speed_index = 1;               // the speed menu's choice: 0 slow, 1 normal, 2 fast
  int32_t default_speed_flag = 0;             // the speed menu is gone: "default" speed = the slow entry
  int32_t text_speed_dialog_min = 0;          // settextspeed: slider range of the text-speed dialog
  int32_t text_speed_dialog_max = 100;
  int32_t skip_mode = 0;                      // skip to the next choice
  int32_t auto_mode = 0;
  int32_t auto_click = 0;                     // autoclick: every click or page wait ends by itself
  int32_t auto_click_time = 0;                // ms
  int32_t automode_time = 1000;               // >= 0: ms after the voice; < 0: -ms per character shown
  int32_t automode_dialog_min = 0;            // automode_time2: slider range of the auto-speed dialog
  int32_t automode_dialog_max = 5000;
  int32_t skip_key_needs_alt = 0;             // ctrlalt: the skip key is Ctrl+Alt
  int32_t one_page_at_a_time = 0;             // display menu: 1 = click waits are passed over
  int32_t read_skip_only = 0;                 // kidokumode: skip mode stops at unread text
  uint32_t timer_base = 0;                    // resettimer
  int32_t effect_skip = 1;                    // effectskip: a click may cut effects short
};

// The speed the character delay uses: the text speed, or the menu's entry when it is -1.
int32_t EffectiveTextSpeed(const EngineState& s);

// Define-block settings go back to their defaults with each reset cycle; the menu's speed table
// and choice and the page mode are the player's and stay for the whole run.
void ResetWaitModesForCycle(EngineState& s);
// Each start of the game: text speed 20, skip, auto mode and auto click off.
void ResetWaitModesForExecution(EngineState& s);
