#pragma once
// The choices' part of EngineState: the colours and sounds of the built-in choice and of the
// engine's menus, and the custom choices that csel stores for the script's own choice screen.
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kMaxChoices = 50;

struct CustomChoice {
  std::string text;   // Shift_JIS
  std::string label;  // as read, "*name"
};

struct ChoiceSounds {
  std::string shown, hovered, clicked;
};

struct MenuSounds {
  std::string shown, cancelled, hovered, clicked, fifth, yes, no;
};

struct ChoiceState {
  int32_t on_colour = 0xFFFFFF;  // selectcolor
  int32_t off_colour = 0xAAAAAA;
  int32_t menu_on_colour = 0xFFFFFF;  // menuselectcolor
  int32_t menu_off_colour = 0xAAAAAA;
  int32_t menu_third_colour = 0x555599;
  ChoiceSounds sounds;  // selectvoice
  MenuSounds menu_sounds;  // menuselectvoice
  std::vector<CustomChoice> custom;  // csel
};

struct EngineState;
// A reset cycle: colours and sounds to their defaults, no custom choices.
void ResetChoicesForCycle(EngineState& s);
// A new game: no custom choices.
void ResetChoicesForExecution(EngineState& s);
