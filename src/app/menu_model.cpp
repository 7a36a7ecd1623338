/*
 * Keeps the menu bar as a tree of MenuItem records and finds, checks and replaces entries in it by
 * command id. Lookups go through a depth-first search, so setting a check on an absent item
 * changes nothing. Font entries live in the same tree but are numbered from 0, and their ids also
 * index menu.font_names. Listing fonts is split in two: EnumerateFontsForCycle only raises a flag
 * and ListPendingFontItems does the work later, so code that reads the font submenu or the table
 * calls the latter first. Check marks are derived from the settings by SyncMenuChecks, which has
 * to run after the bar is rebuilt.
 */
#include "app/menu_model.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/font_list.h"
#include "platform/sjis.h"

namespace {

MenuItem Command(const char* text_utf8, int32_t id, bool checked = false) {
  MenuItem item;
  item.text_sjis = Sjis(text_utf8);
  item.id = id;
  item.checked = checked;
  return item;
}

MenuItem Submenu(const char* text_utf8, std::vector<MenuItem> items) {
  MenuItem item;
  item.text_sjis = Sjis(text_utf8);
  item.is_submenu = true;
  item.items = std::move(items);
  return item;
}

// Changes only the bytes a to z, by 32 ('a' 97 becomes 'A' 65), whatever the locale.
std::string UpperAscii(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

// The submenu, at any depth, whose entries include the item with this id.
std::vector<MenuItem>* ListHolding(std::vector<MenuItem>& items, int32_t id) {
  for (MenuItem& item : items) {
    // A submenu's id is 0, the same as the first font item's, so is_submenu must be tested too;
    // otherwise looking up font 0 would match the first submenu met.
    if (!item.is_submenu && item.id == id) return &items;
    if (item.is_submenu) {
      if (std::vector<MenuItem>* inner = ListHolding(item.items, id)) return inner;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<MenuItem> StandardMenuBar() {
  return {
      Submenu("画面", {Command("フルスクリーン", kMenuFullScreen), Command("ウィンドウ", kMenuWindow, true)}),
      Submenu("フォント", {Command("デフォルト", kMenuDefaultFont)}),
      Submenu("表示形式", {Command("デフォルト", kMenuClickDefault, true), Command("一ページごと", kMenuClickPage)}),
      Submenu("文字速度", {Command("低速", kMenuTextSlow), Command("普通", kMenuTextNormal, true),
                           Command("高速", kMenuTextFast)}),
      Submenu("ボリューム", {Command("オン", kMenuSoundOn, true), Command("オフ", kMenuSoundOff),
                             Command("ボリューム", kMenuVolume)}),
      Command("選択肢まで進む", kMenuSkip),
      Command("オートモード", kMenuAutoMode),
      Submenu("CD-DA", {Command("演奏ドライブ選択", kMenuCdDrive),
                        Submenu("CD-DA再生", {Command("オン", kMenuCdOn, true), Command("オフ", kMenuCdOff)})}),
      Command("バージョン情報", kMenuVersion),
      Command("終了", kMenuEnd),
  };
}

// The result points into the tree itself, so it dangles once menu.bar is replaced or its list
// grows. With duplicate ids the first one in depth-first order wins.
MenuItem* FindMenuItem(std::vector<MenuItem>& items, int32_t id) {
  std::vector<MenuItem>* list = ListHolding(items, id);
  if (!list) return nullptr;
  for (MenuItem& item : *list)
    if (!item.is_submenu && item.id == id) return &item;
  return nullptr;
}

void SetMenuCheck(MenuState& menu, int32_t id, bool checked) {
  if (MenuItem* item = FindMenuItem(menu.bar, id)) item->checked = checked;
}

// Touches just these two items, so a group of three, such as the text speeds, needs a loop over
// its ids instead.
void CheckMenuPair(MenuState& menu, int32_t checked_id, int32_t unchecked_id) {
  SetMenuCheck(menu, checked_id, true);
  SetMenuCheck(menu, unchecked_id, false);
}

// An item that is not in the menu reads as unchecked.
bool IsMenuChecked(MenuState& menu, int32_t id) {
  MenuItem* item = FindMenuItem(menu.bar, id);
  return item && item->checked;
}

// Finds the submenu by the default item it holds, not by its position or title, so a menu without
// that item has no place for fonts.
std::vector<MenuItem>* FontSubmenu(MenuState& menu) { return ListHolding(menu.bar, kMenuDefaultFont); }

void InsertFontItems(MenuState& menu, std::vector<MenuItem>& font_submenu, const std::vector<std::string>& faces_sjis,
                     bool after_default) {
  // Font items are every entry but the default item; the table is indexed by their ids.
  std::erase_if(font_submenu, [](const MenuItem& item) { return item.is_submenu || item.id != kMenuDefaultFont; });
  // Empties all the slots first, so that names from an earlier, longer listing do not remain;
  // ChooseFont refuses an id whose slot is empty.
  menu.font_names.assign(kFontNameSlots, std::string());
  std::vector<MenuItem> fonts;
  for (const std::string& face : faces_sjis) {
    // Tested before adding, so ids run from 0 to 179 at most and stay inside the 1000 slots;
    // further faces are dropped.
    if (static_cast<int32_t>(fonts.size()) >= kMaxFontItems) break;
    MenuItem item;
    item.text_sjis = face;
    item.id = static_cast<int32_t>(fonts.size());
    menu.font_names[fonts.size()] = face;
    fonts.push_back(std::move(item));
  }
  font_submenu.insert(after_default ? font_submenu.end() : font_submenu.begin(), fonts.begin(), fonts.end());
}

std::vector<std::string> InstalledFontFaces() {
  std::vector<std::string> faces;
  for (const std::string& family : InstalledJapaneseFontFamilies()) {
    std::string face = Utf8ToSjis(family);
    // A lossy conversion does not come back as the same UTF-8 text, and such a face could no
    // longer be matched to its family.
    if (SjisToUtf8(face) == family) faces.push_back(face);  // only names Shift_JIS can hold
  }
  return faces;
}

int32_t MenuKeywordId(const std::string& keyword) {
  static const struct {
    const char* word;
    int32_t id;
  } kKeywords[] = {
      {"RESET", kMenuReset},         {"END", kMenuEnd},
      {"FULL", kMenuFullScreen},     {"WINDOW", kMenuWindow},
      {"VERSION", kMenuVersion},     {"SKIP", kMenuSkip},
      {"AUTO", kMenuAutoMode},       {"CDDRIVE", kMenuCdDrive},
      {"DWAVEVOLUME", kMenuVolume},  {"WAVEON", kMenuSoundOn},
      {"WAVEOFF", kMenuSoundOff},    {"CDOFF", kMenuCdOff},
      {"TEXTSLOW", kMenuTextSlow},   {"TEXTMIDDLE", kMenuTextNormal},
      {"TEXTFAST", kMenuTextFast},   {"CLICKDEF", kMenuClickDefault},
      {"CLICKPAGE", kMenuClickPage}, {"KIDOKUON", kMenuReadSkipOn},
      {"KIDOKUOFF", kMenuReadSkipOff}, {"TEXTSPEED", kMenuTextSpeedDialog},
      {"AUTOSPEED", kMenuAutoSpeedDialog}, {"CDON", kMenuCdOn},
  };
  std::string upper = UpperAscii(keyword);
  for (const auto& k : kKeywords)
    if (upper == k.word) return k.id;
  // 0 is also the id of the first font item, so a caller has to test for it before using the
  // result as a command.
  return 0;
}

void InitialiseMenuState(EngineState& s) {
  MenuState& m = s.menu;
  // Discards the whole record, debug_dialog included, which is why RunEngineWithState sets that
  // flag after this call.
  m = MenuState{};
  m.bar = StandardMenuBar();
  m.close_text = Sjis("終了しますか？");
  m.close_caption = Sjis("終了確認");
  m.reset_text = Sjis("リセットしますか？");
  m.reset_caption = Sjis("リセット確認");
  m.version_line1 = "Morvane Version 2.93";
  m.version_line2 = Sjis("Morvane 開発チーム");
}

void SyncMenuChecks(EngineState& s) {
  MenuState& m = s.menu;
  const WaitModes& w = s.waits;
  // An index outside 0 to 2 leaves all three speeds unchecked; index 2 checks only 40016.
  for (int32_t i = 0; i < 3; ++i) SetMenuCheck(m, kMenuTextSlow + i, w.menu_speed_index == i);
  SetMenuCheck(m, kMenuClickPage, w.one_page_at_a_time != 0);
  SetMenuCheck(m, kMenuClickDefault, w.one_page_at_a_time == 0);
  SetMenuCheck(m, kMenuSoundOn, m.sound_effects_enabled != 0);
  SetMenuCheck(m, kMenuSoundOff, m.sound_effects_enabled == 0);
  SetMenuCheck(m, kMenuCdOn, m.cd_enabled != 0);
  SetMenuCheck(m, kMenuCdOff, m.cd_enabled == 0);
  // The standard bar has no read-skip items, so these two calls take effect only in a menu that
  // was given them.
  SetMenuCheck(m, kMenuReadSkipOn, w.read_skip_only != 0);
  SetMenuCheck(m, kMenuReadSkipOff, w.read_skip_only == 0);
  SetMenuCheck(m, kMenuFullScreen, s.app.full_screen != 0);
  SetMenuCheck(m, kMenuWindow, s.app.full_screen == 0);
  // Only sets the mark and clears no other font's, so whoever changes marked_font_item must first
  // uncheck the old item.
  if (MenuItem* font = FindMenuItem(m.bar, m.marked_font_item)) font->checked = true;
}

void ResetMenuForCycle(EngineState& s) {
  MenuState& m = s.menu;
  // A define block that customised the menu does so again after a full reset, starting from the
  // standard menu, whose check marks show the settings as they are.
  if (m.customised) {
    // While this stays set EnumerateFontsForCycle asks for no fonts, even if the next define block
    // leaves the menu alone.
    m.customised = 0;
    m.has_text_speed_item = 0;
    s.waits.default_speed_flag = 0;
    // Must run before the bar is replaced: it uses up the pending flag on the old bar and fills
    // the table. The new bar then holds just the default font item until another refresh is
    // requested.
    ListPendingFontItems(m);  // the font-name table stays as the listing left it
    m.bar = StandardMenuBar();
  }
  // Has to come before marked_font_item is overwritten, or the old item would keep its check
  // beside the default one. After a rebuild the old font item is gone and this does nothing.
  if (m.marked_font_item != kMenuDefaultFont) SetMenuCheck(m, m.marked_font_item, false);
  m.marked_font_item = kMenuDefaultFont;
  m.selected_face_sjis.clear();
  // Sound, CD and display mode are not reset here, so the fixed initial marks of a rebuilt bar may
  // disagree with them until this call.
  SyncMenuChecks(s);
}

void EnumerateFontsForCycle(EngineState& s) {
  MenuState& m = s.menu;
  // ResetMenuForCycle clears customised but not deleted, so a removed menu still gets no fonts in
  // later cycles.
  if (m.customised || m.deleted) return;
  m.font_items_pending = 1;
}

void ListPendingFontItems(MenuState& m) {
  if (!m.font_items_pending) return;
  // Cleared before listing, and even when there is no font submenu, so each request costs at most
  // one listing. The false below places the fonts above the default item.
  m.font_items_pending = 0;
  if (std::vector<MenuItem>* fonts = FontSubmenu(m)) InsertFontItems(m, *fonts, InstalledFontFaces(), false);
}
