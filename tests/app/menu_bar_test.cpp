#include <gtest/gtest.h>

#include "app/dialog_kit.h"
#include "app/settings_dialogs.h"
#include "sound/sound_output.h"
#include "support/engine_harness.h"
#include "window_harness.h"

namespace {

constexpr int32_t kTextSpeedEntry = 3;  // 文字速度 on the standard bar

// Pixels lie in memory as blue, green, red, alpha; this packs them as 0xAARRGGBB. Shifting the
// result right by 24 leaves the alpha, where 0 means that the game shows through.
uint32_t OverlayColour(const WindowHarness& h, int32_t x, int32_t y) {
  const uint8_t* p = h.Overlay().PixelAt(x, y);
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

TEST(MenuBar, SitsInAStripAboveTheScreenInWindowMode) {
  WindowHarness h;
  EXPECT_EQ(h.Window().menu_strip_height, kMenuBarHeight);
  ASSERT_EQ(h.Overlay().width, 640);
  ASSERT_EQ(h.Overlay().height, 480 + kMenuBarHeight);
  EXPECT_EQ(OverlayColour(h, 639, 2), 0xFFF0F0F0u);  // the bar, right of its entries
  EXPECT_EQ(OverlayColour(h, 320, kMenuBarHeight + 100) >> 24, 0u);  // the screen area shows through
}

TEST(MenuBar, ANarrowScreenWrapsTheBarIntoRowsAndTheStripGrows) {
  WindowHarness h;
  h.s.screen.width = 320;
  h.s.screen.height = 240;
  // The harness has already laid out its window for the wider screen, so the strip must be worked
  // out again after the size is changed by hand.
  UpdateMenuStrip(h.s);
  std::vector<UiRect> rects = MenuBarItemRects(h.s);
  ASSERT_EQ(rects.size(), 10u);
  EXPECT_GT(MenuBarHeight(h.s), kMenuBarHeight);
  EXPECT_EQ(h.Window().menu_strip_height, MenuBarHeight(h.s));
  for (const UiRect& r : rects) EXPECT_LE(r.x + r.w, 320);
  EXPECT_GT(rects.back().y, rects.front().y);
  // A submenu of an entry on the second row drops down below that row.
  for (int32_t entry = 0; entry < 10; ++entry) {
    // Only an entry below the first row that has a submenu can show the drop position; the loop
    // ends at the first one found.
    if (rects[static_cast<size_t>(entry)].y == rects[0].y || !h.s.menu.bar[static_cast<size_t>(entry)].is_submenu) continue;
    MenuTracking t;
    t.top = entry;
    t.open = true;
    // The panel starts one bar height below the top of the entry's row, and the 1 taken off is the
    // entry's inset: an entry at y = 1 opens its panel at exactly kMenuBarHeight.
    EXPECT_EQ(OpenMenuPanels(h.s, t)[0].frame.y, rects[static_cast<size_t>(entry)].y - 1 + kMenuBarHeight);
    break;
  }
}

TEST(MenuBar, MouseOpensASubmenuAndChoosesAnItem) {
  // The input text must be complete before a harness is built, so a first harness supplies the
  // coordinates. Both have the same screen and menu, so the positions hold for the second.
  WindowHarness probe;
  std::string input = "0 " + probe.MoveToBarEntry(kTextSpeedEntry) + "\n1 click\n" + "20 " +
                      probe.MoveToRow(kTextSpeedEntry, 2) + "\n21 click\n";
  WindowHarness h(input);
  h.PumpUntil(60);
  EXPECT_EQ(h.s.waits.menu_speed_index, 2);
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuTextFast));
  EXPECT_FALSE(IsMenuChecked(h.s.menu, kMenuTextNormal));
  EXPECT_EQ(h.s.input.click, 0);  // the clicks were the menu's
  EXPECT_EQ(h.s.chrome.tracking, nullptr);
  EXPECT_EQ(OverlayColour(h, 320, kMenuBarHeight + 30) >> 24, 0u);  // the drop-down is gone
}

TEST(MenuBar, AnOpenMenuShowsItsPanelWithTheHighlightedRowAndTheCheckMark) {
  WindowHarness h;
  MenuTracking t;
  t.top = kTextSpeedEntry;
  t.open = true;
  t.path = {2};
  UiImage image;
  // The image covers the whole canvas, so the coordinates of panels and bar entries can be used on
  // it unchanged.
  image.Reset(CanvasWidth(h.s), CanvasHeight(h.s));
  DrawMenuBar(h.s, &t, image);
  std::vector<MenuPanel> panels = OpenMenuPanels(h.s, t);
  ASSERT_EQ(panels.size(), 1u);
  ASSERT_EQ(panels[0].rows.size(), 3u);
  EXPECT_EQ(panels[0].frame.y, kMenuBarHeight);
  auto colour = [&](int32_t x, int32_t y) {
    const uint8_t* p = image.PixelAt(x, y);
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  };
  const UiRect& slow = panels[0].rows[0];
  const UiRect& fast = panels[0].rows[2];
  // The sample lies 3 pixels from the right edge of the row, far from the check column at its
  // left, so it reads the plain row colour.
  EXPECT_EQ(colour(slow.x + slow.w - 3, slow.y + 2), 0xF8F8F8u);
  EXPECT_EQ(colour(fast.x + fast.w - 3, fast.y + 2), 0x91C9F7u);
  // 普通 carries the check mark: ink in the check column of its row only.
  auto ink_in_check_column = [&](const UiRect& r) {
    int ink = 0;
    // Only pure black counts as ink, which leaves out blended edges. The check below asks for more
    // than 10 such pixels rather than an exact number, so the mark's precise shape does not
    // matter.
    for (int32_t y = r.y; y < r.y + r.h; ++y)
      for (int32_t x = r.x + 2; x < r.x + 20; ++x) ink += colour(x, y) == 0 ? 1 : 0;
    return ink;
  };
  EXPECT_EQ(ink_in_check_column(slow), 0);
  EXPECT_GT(ink_in_check_column(panels[0].rows[1]), 10);
  // The open entry of the bar is highlighted.
  UiRect entry = MenuBarItemRects(h.s)[kTextSpeedEntry];
  EXPECT_EQ(colour(entry.x + 1, entry.y + 1), 0x91C9F7u);
}

TEST(MenuBar, LongMenusFlowIntoColumnsInsideTheCanvas) {
  WindowHarness h;
  std::vector<std::string> faces;
  // The 60 faces come to 61 rows with the one other row of this submenu, too many for a single
  // column of the canvas. The last row must therefore lie further right than the first.
  for (int i = 0; i < 60; ++i) faces.push_back("Face" + std::to_string(i));
  InsertFontItems(h.s.menu, *FontSubmenu(h.s.menu), faces, false);
  MenuTracking t;
  t.top = 1;
  t.open = true;
  MenuPanel panel = OpenMenuPanels(h.s, t)[0];
  ASSERT_EQ(panel.rows.size(), 61u);
  EXPECT_LE(panel.frame.y + panel.frame.h, CanvasHeight(h.s));
  EXPECT_LE(panel.frame.x + panel.frame.w, CanvasWidth(h.s));
  EXPECT_GT(panel.rows[60].x, panel.rows[0].x);
}

TEST(MenuBar, ClickOutsideClosesTheMenuWithoutChoosing) {
  WindowHarness probe;
  // The click at 21 ms falls outside the open panel and the one at 40 ms comes when no menu is
  // open. Looking at 30 and again at 60 tells them apart: the click count is 0, then 1.
  WindowHarness h("0 " + probe.MoveToBarEntry(kTextSpeedEntry) + "\n1 click\n20 move 600 400\n21 click\n40 click\n");
  h.PumpUntil(30);
  EXPECT_EQ(h.s.chrome.tracking, nullptr);
  EXPECT_EQ(h.s.waits.menu_speed_index, 1);
  EXPECT_EQ(h.s.input.click, 0);  // the click that closed the menu is the menu's
  h.PumpUntil(60);
  EXPECT_EQ(h.s.input.click, 1);
}

TEST(MenuBar, KeyboardWalksTheBarFromF10AndFromAlt) {
  // F10, three entries right to 文字速度, down opens it on 低速, Enter chooses it.
  WindowHarness h("1 key F10\n10 key RIGHT\n20 key RIGHT\n30 key RIGHT\n40 key DOWN\n50 key RETURN\n");
  h.PumpUntil(80);
  EXPECT_EQ(h.s.waits.menu_speed_index, 0);
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuTextSlow));
  // Alt alone opens the bar; the last entry (終了) asks to close, answered No.
  WindowHarness alt("1 key ALT\n10 key LEFT\n20 key RETURN\n", {kIdNo});
  // The question leaves its text on standard error, so the capture has to start before the pump
  // that brings it up.
  testing::internal::CaptureStderr();
  alt.PumpUntil(60);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("終了確認"), std::string::npos) << log;
  // Alt as a modifier (Alt+Enter) does not open the menu; the function keys can belong to the script.
  WindowHarness modifier("1 keydown ALT\n2 key RETURN\n10 keyup ALT\n");
  modifier.PumpUntil(30);
  EXPECT_EQ(modifier.s.app.full_screen, 1);
  EXPECT_EQ(modifier.s.chrome.tracking, nullptr);
  WindowHarness reserved("1 key F10\n10 key DOWN\n");
  // Set before the first pump, so that the F10 at 1 ms already finds the function keys reserved.
  reserved.s.input.function_keys_reserved = 1;
  reserved.PumpUntil(30);
  EXPECT_EQ(reserved.s.chrome.tracking, nullptr);
}

TEST(MenuBar, ACloseRequestEndsTheMenuAndIsHandledAfterIt) {
  WindowHarness h("1 key F10\n10 close\n", {kIdNo});
  testing::internal::CaptureStderr();
  h.PumpUntil(40);
  std::string log = testing::internal::GetCapturedStderr();
  // Both checks are needed: the null tracking shows that the menu ended, and the question in the
  // log shows that the close request was not lost with it.
  EXPECT_EQ(h.s.chrome.tracking, nullptr);
  EXPECT_NE(log.find("終了しますか？"), std::string::npos);
}

TEST(FullScreen, AltEnterTogglesAndTheBarShowsOnlyAtTheTopEdge) {
  WindowHarness h("1 keydown ALT\n2 key RETURN\n3 keyup ALT\n"
                  "20 move 100 200\n"
                  "40 move 100 5\n"
                  "60 move 100 300\n"
                  "80 key ALT\n90 key ESCAPE\n"
                  "120 keydown ALT\n121 key RETURN\n122 keyup ALT\n");
  // Each pump stops between two groups of input, so every block of checks sees one step: the
  // switch by 10 ms, the mouse in the middle by 30, at the top edge by 50 and away again by 70.
  h.PumpUntil(10);
  EXPECT_EQ(h.s.app.full_screen, 1);
  EXPECT_TRUE(h.Window().full_screen);
  EXPECT_EQ(h.Window().menu_strip_height, 0);
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuFullScreen));
  EXPECT_FALSE(IsMenuChecked(h.s.menu, kMenuWindow));
  // Right after the switch the window reports the mouse at (0, 1): the bar shows until it leaves.
  EXPECT_EQ(h.s.app.menu_hidden, 0);
  h.PumpUntil(30);
  EXPECT_EQ(h.s.app.menu_hidden, 1);
  EXPECT_EQ(h.Overlay().width, 0);  // nothing drawn over the game
  h.PumpUntil(50);
  EXPECT_EQ(h.s.app.menu_hidden, 0);
  // In full screen the bar is drawn over the game's own 480 lines; the canvas is not made taller
  // as it is in window mode.
  ASSERT_EQ(h.Overlay().height, 480);
  EXPECT_EQ(OverlayColour(h, 639, 2), 0xFFF0F0F0u);
  h.PumpUntil(70);
  EXPECT_EQ(h.s.app.menu_hidden, 1);
  h.PumpUntil(100);  // releasing Alt revealed the bar and opened it; Escape closed it again
  EXPECT_EQ(h.s.app.menu_hidden, 0);
  EXPECT_EQ(h.s.chrome.tracking, nullptr);
  h.PumpUntil(140);
  EXPECT_EQ(h.s.app.full_screen, 0);
  EXPECT_FALSE(h.Window().full_screen);
  EXPECT_EQ(h.Window().menu_strip_height, kMenuBarHeight);
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuWindow));
}

// Alt held for Alt+Enter is a modifier: its release opens no menu, also when it comes before the
// Enter key's release (or that release is lost while the window switches).
TEST(FullScreen, AltOfAltEnterReleasedFirstOpensNoMenu) {
  WindowHarness h("1 keydown ALT\n2 keydown RETURN\n10 move 100 300\n20 keyup ALT\n30 keyup RETURN\n"
                  "60 key ESCAPE\n");
  h.PumpUntil(80);
  EXPECT_EQ(h.s.app.full_screen, 1);
  EXPECT_EQ(h.s.app.menu_hidden, 1);  // a menu opened by the release would have revealed the bar
}

TEST(FullScreen, AFailedSwitchLeavesWindowModeAndItsCheckMarks) {
  WindowHarness h;
  HeadlessOptions options;
  options.inputs.push_back({1, PlatformMessage{MessageKind::MenuCommand, 0, 0, 0, 0, kMenuFullScreen}});
  options.full_screen_unavailable = true;
  // The new back end replaces the harness's own, so it needs its window created again. Its input
  // and the failure flag must be set before this line, which moves the options away.
  h.s.platform = CreateHeadlessBackend(std::move(options));
  h.s.platform->CreateMainWindow(640, 480);
  h.PumpUntil(10);
  EXPECT_EQ(h.s.app.full_screen, 0);
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuWindow));
  EXPECT_FALSE(IsMenuChecked(h.s.menu, kMenuFullScreen));
}

TEST(FullScreen, DeletedMenuIsNeverShown) {
  WindowHarness h("1 menu 40002\n10 move 10 2\n20 key ALT\n");
  // Marked as deleted before any input is pumped, so neither the mouse at the top edge nor Alt can
  // bring the bar up. The menu command at 1 ms still switches to full screen.
  h.s.menu.deleted = 1;
  UpdateMenuStrip(h.s);
  h.PumpUntil(40);
  EXPECT_EQ(h.s.app.full_screen, 1);
  EXPECT_EQ(h.Overlay().width, 0);
  EXPECT_EQ(h.s.chrome.tracking, nullptr);
}

TEST(CloseConfirmation, YesEndsTheProgramAndNoKeepsTheWindow) {
  WindowHarness no("1 close\n", {kIdNo});
  // PumpUntil returns -1 when the time runs out with the program still going, and otherwise the
  // exit code.
  EXPECT_EQ(no.PumpUntil(20), -1);
  EXPECT_TRUE(no.s.messages.timer_on);
  WindowHarness yes("1 close\n", {kIdYes});
  // Switched on first, so that the check after the exit can see it being cleared.
  yes.s.waits.auto_mode = 1;
  EXPECT_EQ(yes.PumpUntil(20), kExitNormal);
  EXPECT_EQ(yes.s.run.quitting, 1);
  EXPECT_EQ(yes.s.waits.auto_mode, 0);
  EXPECT_FALSE(yes.Window().created);
}

// Presses keys on a dialog as the player would and reads what they changed.
int32_t PressKeys(DialogBox& box, const std::vector<int32_t>& keys) {
  LayOutDialog(box, 640, 500);
  // This value stays when none of the keys ends the dialog, which sets it apart from the dialog's
  // own results.
  int32_t result = -99;
  for (int32_t key : keys) {
    PlatformMessage m;
    m.kind = MessageKind::KeyDown;
    m.key = key;
    if (HandleDialogInput(box, m, 0, 0, &result) == DialogInput::Ended) break;
  }
  return result;
}

TEST(SettingsDialogs, TextSpeedSliderRunsFromSlowToFast) {
  WindowHarness h;
  h.s.waits.text_speed_dialog_min = 0;
  h.s.waits.text_speed_dialog_max = 100;
  h.s.waits.text_speed = 300;  // clamped into the range
  DialogBox box = TextSpeedDialog(h.s);
  ASSERT_EQ(box.sliders.size(), 1u);
  EXPECT_EQ(box.sliders[0].value, 100);
  EXPECT_EQ(Utf8Of(box.caption_sjis), "文字表示設定");
  // The value is in ms per character, so faster means smaller: two steps of 5 take 100 to 90. The
  // box keeps its state between calls, and the Escape below works on the moved slider.
  PressKeys(box, {kVkRight, kVkRight});  // towards 速い
  EXPECT_EQ(box.sliders[0].value, 90);
  EXPECT_EQ(PressKeys(box, {kVkEscape}), box.cancel_result);
}

TEST(SettingsDialogs, TextSpeedDialogFromTheMenuStoresTheSpeedAndTheSlowEntry) {
  // The dialog opens with the slider focused; Left moves it towards 遅い, Enter presses OK.
  WindowHarness h("1 menu 40030\n30 key LEFT\n40 key RETURN\n");
  h.s.waits.text_speed = 50;
  h.PumpUntil(60);
  EXPECT_EQ(h.s.waits.text_speed, 55);
  // OK writes the speed to the slow entry of the menu as well, in place of its default of 40.
  EXPECT_EQ(h.s.waits.menu_speed_table[0], 55);
  EXPECT_TRUE(h.s.chrome.layers.empty());
}

TEST(SettingsDialogs, AutoSpeedIsStoredWhenTheDialogCloses) {
  WindowHarness h("1 menu 40031\n20 key RIGHT\n30 key ESCAPE\n");
  h.s.waits.automode_dialog_min = 0;
  h.s.waits.automode_dialog_max = 2000;
  h.s.waits.automode_time = 1000;
  h.PumpUntil(50);
  // Escape closes the dialog and the new value still counts. One step in the range of 2000 is 100,
  // so 1000 becomes 900.
  EXPECT_EQ(h.s.waits.automode_time, 900);
}

TEST(SettingsDialogs, VolumeDialogAppliesTheThreeLevels) {
  // Focus starts on the voice slider; Tab moves to the next control. Right is louder.
  WindowHarness h("1 menu 40024\n20 key LEFT\n30 key TAB\n40 key LEFT\n41 key LEFT\n50 key TAB\n60 key LEFT\n70 key RETURN\n");
  OpenSoundOutput(h.s);
  h.s.sound.effect_attenuation = 30;
  h.PumpUntil(100);
  // A key press moves a slider by 5.
  EXPECT_EQ(h.s.sound.voice_attenuation, 5);
  EXPECT_EQ(h.s.sound.effect_attenuation, 40);
  EXPECT_EQ(h.s.sound.bank.attenuation[197], 40);
  EXPECT_EQ(h.s.sound.bank.attenuation[198], 5);
  EXPECT_EQ(h.s.sound.bank.attenuation[0], 5);
  EXPECT_EQ(h.s.sound.music_attenuation, 5);
  EXPECT_EQ(h.s.sound.base_music_attenuation, 5);
  EXPECT_EQ(h.s.sound.bank.attenuation[199], 5);
  EXPECT_TRUE(h.s.chrome.layers.empty());
  WindowHarness removed;
  removed.s.sound.bgm_volume_removed = 1;
  EXPECT_FALSE(VolumeDialog(removed.s).sliders[2].enabled);
}

}  // namespace
