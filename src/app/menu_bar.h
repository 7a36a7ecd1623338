#pragma once
// The engine-drawn menu bar: its place on the window, its drawing, and the tracking of the mouse
// and the keyboard while a menu is open. In window mode the bar fills a strip above the screen
// area; in full-screen mode it is drawn over the top of the screen area while it is revealed.
// All positions here are canvas coordinates: the screen area's coordinates plus the strip height.
#include <cstdint>
#include <vector>

#include "app/ui_image.h"

struct EngineState;
struct MenuItem;

constexpr int32_t kMenuBarHeight = 20;
constexpr int32_t kMenuRowHeight = 20;

// What is highlighted while a menu is being used.
struct MenuTracking {
  int32_t top = -1;           // the highlighted top-level entry, -1 none
  bool open = false;          // that entry's submenu has dropped down
  std::vector<int32_t> path;  // the highlighted row in each open submenu, outermost first (-1 none)
};

// One dropped-down submenu: its frame and one rectangle per entry.
struct MenuPanel {
  const std::vector<MenuItem>* items = nullptr;
  UiRect frame;
  std::vector<UiRect> rows;
};

bool MenuBarVisible(const EngineState& s);
// The bar's height: kMenuBarHeight a row; entries that do not fit the width wrap to more rows.
int32_t MenuBarHeight(const EngineState& s);
// The strip above the screen area: the bar's height in window mode with a menu, else 0.
int32_t MenuStripHeight(const EngineState& s);
// Tells the back end the strip height after the menu or the display mode changed.
void UpdateMenuStrip(EngineState& s);
// Whether a mouse position (screen coordinates, as messages carry them) is on the bar.
bool OnMenuBar(const EngineState& s, int32_t x, int32_t y);
// The canvas: the screen area and the strip above it.
int32_t CanvasWidth(const EngineState& s);
int32_t CanvasHeight(const EngineState& s);

std::vector<UiRect> MenuBarItemRects(const EngineState& s);
std::vector<MenuPanel> OpenMenuPanels(const EngineState& s, const MenuTracking& tracking);
void DrawMenuBar(const EngineState& s, const MenuTracking* tracking, UiImage& image);

// Runs the menu until an item is chosen or the menu is left; returns the chosen command id, or
// -1. Started by a button press on the bar at (x, y) (screen coordinates), or from the keyboard
// (F10 or Alt) with the first entry highlighted. Messages that are not for the menu are handled
// as a modal menu does: the timer and paints go on, a close or a posted command ends the menu
// and stays queued.
int32_t TrackMenuWithMouse(EngineState& s, int32_t x, int32_t y);
int32_t TrackMenuWithKeyboard(EngineState& s);
