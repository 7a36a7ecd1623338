#pragma once
// Building and changing the menu bar's data: the standard menu, check marks, the font items, and
// the edits of the menu-customising commands.
#include <cstdint>
#include <string>
#include <vector>

#include "app/menu_state.h"

struct EngineState;

// Menu command ids.
enum : int32_t {
  kMenuEnd = 40001,
  kMenuFullScreen = 40002,
  kMenuWindow = 40003,
  kMenuDefaultFont = 40004,
  kMenuVersion = 40005,
  kMenuSkip = 40006,
  kMenuClickPage = 40007,
  kMenuClickDefault = 40008,
  kMenuTextSlow = 40014,
  kMenuTextNormal = 40015,
  kMenuTextFast = 40016,
  kMenuSoundOn = 40017,
  kMenuSoundOff = 40018,
  kMenuAutoMode = 40019,
  kMenuCdDrive = 40020,
  kMenuCdOn = 40021,
  kMenuCdOff = 40022,
  kMenuVolume = 40024,
  kMenuReadSkipOn = 40025,
  kMenuReadSkipOff = 40026,
  kMenuReset = 40028,
  kMenuToggleFullScreen = 40029,
  kMenuTextSpeedDialog = 40030,
  kMenuAutoSpeedDialog = 40031,
};

// The standard menu bar with its initial check marks.
std::vector<MenuItem> StandardMenuBar();

// The command item with this id anywhere in the menu, or null.
MenuItem* FindMenuItem(std::vector<MenuItem>& items, int32_t id);
// Sets the check mark of the item with this id (if it exists); the others keep theirs.
void SetMenuCheck(MenuState& menu, int32_t id, bool checked);
// Marks one item and unmarks another, as the radio groups of the menu do.
void CheckMenuPair(MenuState& menu, int32_t checked_id, int32_t unchecked_id);
bool IsMenuChecked(MenuState& menu, int32_t id);

// The fonts as font items (ids 0, 1, ... up to kMaxFontItems) before or after the "デフォルト"
// item of the submenu that holds it; earlier font items there are replaced. Fills the font-name
// table.
void InsertFontItems(MenuState& menu, std::vector<MenuItem>& font_submenu, const std::vector<std::string>& faces_sjis,
                     bool after_default);
// The installed Japanese font families in Shift_JIS (those whose names it can hold).
std::vector<std::string> InstalledFontFaces();
// The submenu that holds the default-font item, or null.
std::vector<MenuItem>* FontSubmenu(MenuState& menu);

// insertmenu's keywords: the command id of a keyword (compared without case), or 0.
int32_t MenuKeywordId(const std::string& keyword);

// The defaults of the texts and the standard menu at the start of the process.
void InitialiseMenuState(EngineState& s);
// Check marks that show the current settings (text speed, page mode, sound, CD, display mode,
// the marked font item).
void SyncMenuChecks(EngineState& s);
// Before each define block: the default font item is marked again; a menu the last define block
// customised goes back to the standard menu, for the define block to customise again.
void ResetMenuForCycle(EngineState& s);
// After each define block: the font items are to be refreshed from the installed fonts, unless
// the script replaced or removed the menu. The refresh itself waits for ListPendingFontItems.
void EnumerateFontsForCycle(EngineState& s);
// Lists the installed fonts in the font submenu when a refresh is pending. Everything that reads
// the submenus or the font-name table, or changes the bar, calls it first, so that the menu is
// always as an immediate refresh would have left it.
void ListPendingFontItems(MenuState& menu);
