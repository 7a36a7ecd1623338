#pragma once
// The window's menu bar as data, and the settings it switches. The bar is drawn by the engine
// itself (app/menu_bar.h); these records are all that the commands and the menu items change.
#include <cstdint>
#include <string>
#include <vector>

// One entry of a menu: a command item (id) or a submenu (items).
struct MenuItem {
  std::string text_sjis;
  int32_t id = 0;                 // command id; 0 for a submenu
  bool checked = false;
  bool is_submenu = false;
  std::vector<MenuItem> items;    // the submenu's entries, top to bottom
};

constexpr int32_t kFontNameSlots = 1000;  // the font-name table, indexed by the font item's id
constexpr int32_t kMaxFontItems = 180;

struct MenuState {
  std::vector<MenuItem> bar;      // the top-level entries, left to right
  int32_t customised = 0;         // resetmenu replaced the standard menu
  int32_t deleted = 0;            // deletemenu: no menu bar from now on
  int32_t has_text_speed_item = 0;  // insertmenu added the text-speed dialog item
  int32_t marked_font_item = 40004;  // the font item that carries the check mark
  std::vector<std::string> font_names;  // font-name table: the face of font item id i at index i
  std::string selected_face_sjis;  // the face chosen in the font menu; empty = the default face
  // The font submenu is to get the installed fonts, listed on the menu's first use (listing them
  // reads the whole font configuration, which most runs never need).
  int32_t font_items_pending = 0;

  int32_t sound_effects_enabled = 1;  // the volume menu's オン/オフ
  int32_t cd_enabled = 1;             // CD-DA再生 オン/オフ
  int32_t debug_dialog = 0;           // "trace.807" exists: the version item sets variables instead

  // The confirmation texts (englishdialog) and the version lines (versionstr), Shift_JIS.
  std::string close_text, close_caption, reset_text, reset_caption;
  std::string version_line1, version_line2;
};
