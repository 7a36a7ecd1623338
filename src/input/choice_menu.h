#pragma once
// The choice routine of select, selgosub and selnum, and in menu mode of the engine's own
// menus: the texts drawn in the text window (or centred on the tinted screen in menu mode),
// picked with the mouse or the Up and Down keys.
#include <cstdint>
#include <string>
#include <vector>

struct EngineState;

struct ChoiceResult {
  int32_t index = -1;        // the choice clicked, or -1
  bool ended_by_action = false;  // the right click's action started the right-click subroutine,
                                 // asked for the title or loaded a game
};

// Not menu mode: the texts start at the text cursor's column, each on the line after the one
// where the previous ended. An empty list ends the run ("選択肢がありません。").
ChoiceResult RunChoice(EngineState& s, const std::vector<std::string>& texts_sjis, bool menu);

// The sound effect of a choice or menu event; nothing for an empty name.
void PlayChoiceSound(EngineState& s, const std::string& name_sjis);
