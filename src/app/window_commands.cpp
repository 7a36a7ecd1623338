// The window's commands: the menu-customising commands (resetmenu, insertmenu, killmenu,
// deletemenu), the menu-item commands (menu_full and the others), systemcall, minimizewindow,
// versionstr and englishdialog.
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/menu_model.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"
#include "platform/sjis.h"
#include "save/system_action.h"
#include "app/command_registry.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

constexpr size_t kVersionLineBytes = 255;  // the version lines are 256-byte fields

// Cuts a Shift_JIS text to at most max bytes without splitting a two-byte character.
std::string CutSjis(const std::string& text, size_t max) {
  size_t end = 0;
  while (end < text.size()) {
    size_t n = (IsSjisLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size()) ? 2 : 1;
    if (end + n > max) break;
    end += n;
  }
  return text.substr(0, end);
}

void cmd_resetmenu(EngineState& s) {
  MenuState& m = s.menu;
  if (m.customised) FatalErrorf(s, "エラー", "resetmenuは一度だけしか使えません。");
  ListPendingFontItems(m);
  m.customised = 1;
  m.bar.clear();
  // The speed menu is gone: the "default" text speed is the slow entry from now on.
  s.waits.default_speed_flag = 1;
}

void cmd_insertmenu(EngineState& s) {
  std::string text, keyword;
  ReadStringExpression(s, text);
  ExpectComma(s);
  ReadWord(s, keyword);
  int32_t depth = 0;
  if (NextIsComma(s)) {
    ExpectComma(s);
    depth = ReadExpression(s);
  }
  MenuState& m = s.menu;
  if (!m.customised) FatalErrorf(s, "エラー", "resetmenuを使わないとメニューをカスタムできません。");
  ListPendingFontItems(m);
  std::string lower = SjisLowerAscii(keyword);
  MenuItem item;
  item.text_sjis = text;
  if (lower == "font") {
    item.is_submenu = true;
    MenuItem default_font;
    default_font.text_sjis = Sjis("デフォルト");
    default_font.id = kMenuDefaultFont;
    default_font.checked = true;
    item.items.push_back(default_font);
    InsertFontItems(m, item.items, InstalledFontFaces(), true);
    m.marked_font_item = kMenuDefaultFont;
  } else if (lower == "sub") {
    item.is_submenu = true;
  } else if (int32_t id = MenuKeywordId(keyword)) {
    item.id = id;
    if (id == kMenuTextSpeedDialog) m.has_text_speed_item = 1;
  } else {
    FatalErrorf(s, "エラー", "メニューカスタマイズ指定が間違っています。");
  }
  // Each insertion goes first, so a menu is written from its last entry to its first. A depth
  // descends into the first entry that many times; without a submenu there, nothing is inserted.
  std::vector<MenuItem>* list = &m.bar;
  for (int32_t i = 0; i < depth; ++i) {
    if (list->empty() || !list->front().is_submenu) return;
    list = &list->front().items;
  }
  list->insert(list->begin(), std::move(item));
}

void cmd_killmenu(EngineState& s) {
  int32_t position = ReadExpression(s);
  ListPendingFontItems(s.menu);
  std::vector<MenuItem>& bar = s.menu.bar;
  if (position < 0 || position >= static_cast<int32_t>(bar.size())) return;
  bar.erase(bar.begin() + position);
  PresentChrome(s);
}

void cmd_deletemenu(EngineState& s) {
  s.menu.deleted = 1;
  UpdateMenuStrip(s);
  PresentChrome(s);
}

// 50 rounds of message handling: 2 ms sleep, at most one message, 1 ms sleep (the CD-off item
// uses rounds of one message or a 5 ms sleep).
void LetMessagesPass(EngineState& s, bool cd_off_rounds) {
  for (int round = 0; round < 50; ++round) {
    if (cd_off_rounds) {
      PumpMessageOrSleep(s);
    } else {
      SleepMs(s, 2);
      PumpMessage(s);
      SleepMs(s, 1);
    }
  }
}

template <int32_t kId>
void cmd_menu_item(EngineState& s) {
  const bool cd_off = kId == kMenuCdOff;
  LetMessagesPass(s, cd_off);
  PostMenuCommand(s, kId);
  LetMessagesPass(s, cd_off);
}

void cmd_minimizewindow(EngineState& s) { s.platform->MinimizeWindow(); }

void cmd_versionstr(EngineState& s) {
  std::string first, second;
  ReadStringExpression(s, first);
  ExpectComma(s);
  ReadStringExpression(s, second);
  s.menu.version_line1 = CutSjis(first, kVersionLineBytes);
  s.menu.version_line2 = CutSjis(second, kVersionLineBytes);
}

void cmd_englishdialog(EngineState& s) {
  MenuState& m = s.menu;
  m.close_text = "quit?";
  m.close_caption = "quit";
  m.reset_text = "return to main menu?";
  m.reset_caption = "reset";
}

void cmd_systemcall(EngineState& s) {
  std::string word;
  ReadWord(s, word);
  RemovePendingMessages(s, MessageKind::LButtonUp);
  s.run.in_system_call = 1;
  const bool system_action = word == "rmenu" || word == "lookback" || word == "windowerase" || word == "reset" ||
                             word == "resetdlg" || word == "skip" || word == "load" || word == "save" ||
                             word == "loaddlg" || word == "savedlg";
  if (word == "automode") {
    PostMenuCommand(s, kMenuAutoMode);
  } else if (system_action && s.system_menu.right_click_action == kRightClickHistory) {
    // With the history as the right-click action, every system action opens it.
    if (word == "savedlg") {
      std::string unused;
      if (NextIsComma(s)) ExpectComma(s);
      ReadStringExpression(s, unused);
    }
    SystemAction(s, kSystemActionHistory);
  } else if (word == "lookback") {
    SystemAction(s, kSystemActionHistory);
  } else if (word == "windowerase") {
    SystemAction(s, kSystemActionHideWindow);
  } else if (word == "skip") {
    // TODO(save): through the system menu's dispatcher once it exists; its skip action is this
    // menu command followed by a redraw of the unchanged screen.
    RunMenuCommand(s, kMenuSkip);
  } else if (word == "rmenu" || word == "reset" || word == "resetdlg" ||
             word == "load" || word == "save" || word == "loaddlg" || word == "savedlg") {
    // TODO(save): the in-game system actions.
    s.run.in_system_call = 0;
    CommandNotAvailable(s, ("systemcall " + word).c_str());
  } else {
    s.run.in_system_call = 0;
    FatalErrorf(s, "エラー", "systemcall命令へのパラメータが間違っています。");
  }
  s.run.in_system_call = 0;
}

}  // namespace

void RegisterWindowCommands(CommandTable& t) {
  BindCommand(t, "resetmenu", cmd_resetmenu);
  BindCommand(t, "insertmenu", cmd_insertmenu);
  BindCommand(t, "killmenu", cmd_killmenu);
  BindCommand(t, "deletemenu", cmd_deletemenu);
  BindCommand(t, "menu_end", cmd_menu_item<kMenuEnd>);
  BindCommand(t, "menu_full", cmd_menu_item<kMenuFullScreen>);
  BindCommand(t, "menu_window", cmd_menu_item<kMenuWindow>);
  BindCommand(t, "menu_click_def", cmd_menu_item<kMenuClickDefault>);
  BindCommand(t, "menu_click_page", cmd_menu_item<kMenuClickPage>);
  BindCommand(t, "menu_automode", cmd_menu_item<kMenuAutoMode>);
  BindCommand(t, "menu_dwavvol", cmd_menu_item<kMenuVolume>);
  BindCommand(t, "menu_cd_on", cmd_menu_item<kMenuCdOn>);
  BindCommand(t, "menu_cd_off", cmd_menu_item<kMenuCdOff>);
  BindCommand(t, "minimizewindow", cmd_minimizewindow);
  BindCommand(t, "versionstr", cmd_versionstr);
  BindCommand(t, "englishdialog", cmd_englishdialog);
  BindCommand(t, "systemcall", cmd_systemcall);
}
