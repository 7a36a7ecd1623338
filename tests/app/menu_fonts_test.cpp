// The installed fonts are listed in the font submenu on the menu's first use after a define
// block: whatever uses the menu then sees it as an immediate listing would have left it.
#include <gtest/gtest.h>

#include "app/menu_commands.h"
#include "app/menu_model.h"
#include "app/window_chrome.h"
#include "platform/headless_backend.h"
#include "support/engine_harness.h"
#include "window_harness.h"

namespace {

size_t FontItemCount(MenuState& m) { return FontSubmenu(m) ? FontSubmenu(m)->size() : 0; }

TEST(MenuFonts, ListedOnFirstUseAsAnImmediateListingWould) {
  const std::vector<std::string> faces = InstalledFontFaces();
  if (faces.empty()) GTEST_SKIP() << "no installed Japanese fonts";

  // A font command after the define block chooses the first installed face.
  WindowHarness chosen;
  EnumerateFontsForCycle(chosen.s);
  RunMenuCommand(chosen.s, 0);
  EXPECT_EQ(chosen.s.menu.selected_face_sjis, faces[0]);
  EXPECT_EQ(FontItemCount(chosen.s.menu), faces.size() + 1);  // the default item and the faces
  EXPECT_TRUE(FindMenuItem(chosen.s.menu.bar, 0)->checked);
}

// Drawing the menu bar needs the installed fonts; a back end whose overlay nobody sees gets none.
TEST(MenuFonts, NoOverlayIsDrawnForABackEndThatShowsNone) {
  WindowHarness shown;
  EXPECT_EQ(shown.Overlay().present_count, 1);
  EXPECT_GT(shown.Overlay().width, 0);

  EngineState s;
  HeadlessOptions options;
  options.keeps_overlay = false;
  s.platform = CreateHeadlessBackend(std::move(options));
  s.platform->CreateMainWindow(s.screen.width, s.screen.height);
  InitialiseMenuState(s);
  ResetMenuForCycle(s);
  s.platform->ShowMainWindow(true);
  s.app.window_shown = 1;
  PresentChrome(s);
  EXPECT_EQ(HeadlessLastOverlay(*s.platform)->present_count, 0);
}

}  // namespace
