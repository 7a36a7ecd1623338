/*
 * Lays out, draws and tracks a menu bar with cascading submenus. The menu entries come from
 * s.menu, and MenuTracking holds the current selection as a top entry plus a path of rows.
 * Rectangles are not stored: drawing and hit testing both work them out again from those two, so
 * they agree on where an entry is. The two Track functions set up a MenuTracker, whose modal loop
 * turns mouse and key messages into changes of the selection and returns a command id or -1. Mouse
 * positions arrive in screen coordinates and need the strip height added before they are compared
 * with a rectangle.
 */
#include "app/menu_bar.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/menu_model.h"
#include "app/menu_state.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"

namespace {

constexpr uint32_t kBarColour = 0xF0F0F0;
constexpr uint32_t kBarLineColour = 0xC8C8C8;
constexpr uint32_t kPanelColour = 0xF8F8F8;
constexpr uint32_t kPanelFrameColour = 0x979797;
constexpr uint32_t kHighlightColour = 0x91C9F7;
constexpr uint32_t kTextColour = 0x000000;
constexpr int32_t kBarPadding = 5;     // left and right of a bar entry's text
constexpr int32_t kCheckColumn = 22;   // left of a menu row's text
constexpr int32_t kArrowColumn = 20;   // right of a menu row's text

int32_t TextTop(const UiRect& r) { return r.y + (r.h - kUiFontHeight) / 2; }

// Lays out one submenu with its top-left corner near (x, y), in columns when it is taller than the
// canvas, and moved inside the canvas.
MenuPanel LayOutPanel(const EngineState& s, const std::vector<MenuItem>& items, int32_t x, int32_t y,
                      int32_t avoid_left) {
  MenuPanel panel;
  // The panel borrows the entry list from the menu, so it must not outlive a change to that menu.
  panel.items = &items;
  int32_t text_w = 0;
  for (const MenuItem& item : items) text_w = std::max(text_w, UiTextWidth(item.text_sjis));
  const int32_t column_w = kCheckColumn + text_w + kArrowColumn;
  const int32_t canvas_w = CanvasWidth(s), canvas_h = CanvasHeight(s);
  // The 2 is the frame's top and bottom line. With a canvas 500 high, 498 / 20 gives 24 rows a
  // column; 30 entries then make (30 + 23) / 24 = 2 columns, and entry 24 starts the second one.
  const int32_t per_column = std::max<int32_t>(1, (canvas_h - 2) / kMenuRowHeight);
  // An empty submenu still gets a frame one row high, though it has no row rectangles.
  const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(items.size()));
  const int32_t columns = (count + per_column - 1) / per_column;
  const int32_t rows = std::min(count, per_column);
  panel.frame.w = columns * column_w + 2;
  panel.frame.h = rows * kMenuRowHeight + 2;
  // A submenu that would pass the right edge flips to the left side of its parent panel; a
  // top-level one (avoid_left -1) slides left until it fits. The clamp below then keeps the left
  // edge on the canvas, even if the panel covers its parent.
  if (x + panel.frame.w > canvas_w) x = avoid_left >= 0 ? avoid_left - panel.frame.w : canvas_w - panel.frame.w;
  panel.frame.x = std::max(0, x);
  panel.frame.y = std::max(0, std::min(y, canvas_h - panel.frame.h));
  for (int32_t i = 0; i < static_cast<int32_t>(items.size()); ++i) {
    panel.rows.push_back(UiRect{panel.frame.x + 1 + (i / per_column) * column_w,
                                panel.frame.y + 1 + (i % per_column) * kMenuRowHeight, column_w, kMenuRowHeight});
  }
  return panel;
}

void DrawPanel(const MenuPanel& panel, int32_t highlighted, UiImage& image) {
  FillUiRect(image, panel.frame, kPanelColour);
  FrameUiRect(image, panel.frame, kPanelFrameColour);
  for (size_t i = 0; i < panel.rows.size(); ++i) {
    const UiRect& row = panel.rows[i];
    const MenuItem& item = (*panel.items)[i];
    // The highlight is filled before the check mark, text and arrow, or it would paint over them.
    // A highlighted value of -1 matches no row.
    if (static_cast<int32_t>(i) == highlighted) FillUiRect(image, row, kHighlightColour);
    if (item.checked) DrawUiCheckMark(image, row.x + 5, row.y + (row.h - 12) / 2, kTextColour);
    DrawUiText(image, row.x + kCheckColumn, TextTop(row), item.text_sjis, kTextColour, row);
    if (item.is_submenu) DrawUiArrow(image, row.x + row.w - 14, row.y + (row.h - 8) / 2, kTextColour);
  }
}

// Where a canvas position falls: a bar entry, a row of an open panel, or nothing.
struct MenuHit {
  int32_t bar = -1;
  int32_t level = -1;
  // Stays -1 with in_panel set when the position is on the frame line or in the unused part of the
  // last column.
  int32_t row = -1;
  bool in_panel = false;
};

MenuHit HitTest(const EngineState& s, const MenuTracking& t, int32_t cx, int32_t cy) {
  MenuHit hit;
  std::vector<MenuPanel> panels = OpenMenuPanels(s, t);
  // Deepest panel first: later panels are drawn over earlier ones, so the topmost one must win. A
  // hit returns before the bar is tested, because a panel may also cover bar entries.
  for (int32_t level = static_cast<int32_t>(panels.size()) - 1; level >= 0; --level) {
    const MenuPanel& p = panels[static_cast<size_t>(level)];
    if (!p.frame.Contains(cx, cy)) continue;
    hit.in_panel = true;
    hit.level = level;
    for (size_t r = 0; r < p.rows.size(); ++r)
      if (p.rows[r].Contains(cx, cy)) hit.row = static_cast<int32_t>(r);
    return hit;
  }
  std::vector<UiRect> bar = MenuBarItemRects(s);
  for (size_t i = 0; i < bar.size(); ++i)
    if (bar[i].Contains(cx, cy)) hit.bar = static_cast<int32_t>(i);
  return hit;
}

// The entries of the submenu at a level (0: the open top entry's submenu), or null.
const std::vector<MenuItem>* ListAt(const EngineState& s, const MenuTracking& t, size_t level) {
  if (!t.open || t.top < 0 || t.top >= static_cast<int32_t>(s.menu.bar.size())) return nullptr;
  const MenuItem* item = &s.menu.bar[static_cast<size_t>(t.top)];
  if (!item->is_submenu) return nullptr;
  // Each step goes down through one highlighted row. For level 2 and path {3, 1, 0} it takes row 3
  // of the top entry's list, then row 1 of that submenu, and returns the entries found there.
  for (size_t k = 0; k < level; ++k) {
    if (k >= t.path.size()) return nullptr;
    int32_t row = t.path[k];
    // A row can be -1, the mark for an open submenu with nothing highlighted.
    if (row < 0 || row >= static_cast<int32_t>(item->items.size())) return nullptr;
    item = &item->items[static_cast<size_t>(row)];
    if (!item->is_submenu) return nullptr;
  }
  return &item->items;
}

// The last path element is a row in the list at level path.size() - 1. The result is null when
// nothing is highlighted, which callers must check.
const MenuItem* HighlightedItem(const EngineState& s, const MenuTracking& t) {
  if (t.path.empty()) return nullptr;
  const std::vector<MenuItem>* list = ListAt(s, t, t.path.size() - 1);
  int32_t row = t.path.back();
  if (!list || row < 0 || row >= static_cast<int32_t>(list->size())) return nullptr;
  return &(*list)[static_cast<size_t>(row)];
}

// The modal loop of an open menu. Returns the chosen command id or -1.
class MenuTracker {
 public:
  explicit MenuTracker(EngineState& s) : s_(s) {}

  int32_t Run() {
    // The pointer refers to a member of this tracker, so it must be cleared before the tracker
    // goes away; Restore does that.
    s_.chrome.tracking = &t_;
    PresentChrome(s_);
    ModalInput modal;
    int32_t chosen = -1;
    // The destructor also runs when EngineExit unwinds through the loop. It drops the tracking
    // pointer first, so that the last redraw shows no open menu, and it skips that redraw once the
    // program has ended. Being declared after modal, it is destroyed while modal still exists.
    struct Restore {
      EngineState& s;
      ModalInput& modal;
      ~Restore() {
        s.chrome.tracking = nullptr;
        RestoreDeferredMessages(s, modal);
        if (!s.run.program_ended) PresentChrome(s);
      }
    } restore{s_, modal};
    while (!done_) {
      PlatformMessage m;
      bool leave = false;
      if (!NextModalInput(s_, modal, m, &leave)) {
        // Leaving this way returns -1, since a choice would have set done_ and ended the loop
        // already.
        if (leave) break;
        continue;
      }
      if (Handle(m, chosen)) PresentChrome(s_);
    }
    return chosen;
  }

  MenuTracking& tracking() { return t_; }

 private:
  int32_t BarCount() const { return static_cast<int32_t>(s_.menu.bar.size()); }

  void OpenTop(int32_t top, bool select_first) {
    t_.top = top;
    // An entry that is a plain command is highlighted without opening. The 0 put into path below
    // may point into an empty submenu; the readers of path check the range.
    t_.open = s_.menu.bar[static_cast<size_t>(top)].is_submenu;
    t_.path.clear();
    if (t_.open && select_first) t_.path.push_back(0);
  }

  // Returns true when something changed that must be drawn again.
  bool Handle(const PlatformMessage& m, int32_t& chosen) {
    const int32_t strip = MenuStripHeight(s_);
    // Converts to canvas coordinates: with a strip of 20, a message at y = -5 lies on the bar at
    // 15.
    const int32_t cx = m.x, cy = m.y + strip;
    switch (m.kind) {
      case MessageKind::MouseMove: return Hover(cx, cy);
      case MessageKind::LButtonDown:
      case MessageKind::RButtonDown: {
        MenuHit hit = HitTest(s_, t_, cx, cy);
        if (hit.bar >= 0) {
          if (t_.open && hit.bar == t_.top) {
            // The loop goes on until the button is released, so that the release is consumed here
            // as well.
            closing_ = true;  // a second press on the open entry closes the menu
          } else {
            OpenTop(hit.bar, false);
            // Remembered so that Hover can move along the bar with no submenu open, as after a
            // press on a plain command.
            pressed_bar_ = hit.bar;
          }
          return true;
        }
        // A press outside the menu closes it; its release goes with it, so the game sees no click.
        if (!hit.in_panel) closing_ = true;
        return false;
      }
      case MessageKind::LButtonUp:
      case MessageKind::RButtonUp: {
        // Tested before the hit test, so a closing press that is released over a command does not
        // choose it.
        if (closing_) {
          done_ = true;
          return false;
        }
        MenuHit hit = HitTest(s_, t_, cx, cy);
        if (hit.in_panel && hit.row >= 0) {
          // Brings the path to the row under the pointer first, as the release may come without a
          // mouse move before it. Releasing on a submenu row leaves the menu open.
          Hover(cx, cy);
          if (const MenuItem* item = HighlightedItem(s_, t_); item && !item->is_submenu) Choose(item->id, chosen);
          return true;
        }
        // A plain command on the bar is chosen by a release on the highlighted entry. For an entry
        // with a submenu the release does nothing, so a simple click leaves it dropped down.
        if (hit.bar >= 0 && hit.bar == t_.top && !s_.menu.bar[static_cast<size_t>(hit.bar)].is_submenu) {
          Choose(s_.menu.bar[static_cast<size_t>(hit.bar)].id, chosen);
        }
        return false;
      }
      case MessageKind::KeyDown: return Key(m.key, chosen);
      default: return false;
    }
  }

  bool Hover(int32_t cx, int32_t cy) {
    MenuHit hit = HitTest(s_, t_, cx, cy);
    if (hit.bar >= 0 && hit.bar != t_.top && (t_.open || pressed_bar_ >= 0)) {
      OpenTop(hit.bar, false);
      return true;
    }
    if (hit.in_panel && hit.row >= 0) {
      // Keeps the rows above the hit panel and replaces the rest, which closes deeper submenus:
      // with path {2, 4, 1}, pointing at row 3 of level 1 gives {2, 3}. Outside the rows the old
      // highlight stays.
      std::vector<int32_t> path(t_.path.begin(), t_.path.begin() + std::min<size_t>(t_.path.size(), static_cast<size_t>(hit.level)));
      path.resize(static_cast<size_t>(hit.level), 0);
      path.push_back(hit.row);
      if (path != t_.path) {
        t_.path = path;
        return true;
      }
    }
    return false;
  }

  void Choose(int32_t id, int32_t& chosen) {
    chosen = id;
    done_ = true;
  }

  bool Key(int32_t vk, int32_t& chosen) {
    const int32_t n = BarCount();
    // Without entries the remainders by n and the indexing of the bar below would be invalid.
    if (n == 0) {
      done_ = true;
      return false;
    }
    if (t_.top < 0) t_.top = 0;
    switch (vk) {
      case kVkEscape:
        // Escape goes back in stages: out of a nested submenu, then closing the dropped-down one
        // with its bar entry still highlighted, then leaving the menu.
        if (t_.path.size() > 1) {
          t_.path.pop_back();
        } else if (t_.open) {
          t_.open = false;
          t_.path.clear();
        } else {
          done_ = true;
        }
        return true;
      case kVkMenu:
      case kVkF10:
        done_ = true;
        return false;
      case kVkLeft:
        if (t_.path.size() > 1) {
          t_.path.pop_back();
        } else {
          const bool was_open = t_.open;
          // Adding n before the remainder keeps it from going negative: with 4 entries, 0 goes to
          // (0 + 3) % 4 = 3. OpenTop would drop the new entry's submenu, so a closed menu is
          // closed again on the next line.
          OpenTop((t_.top + n - 1) % n, was_open);
          if (!was_open) t_.open = false;
        }
        return true;
      case kVkRight: {
        const MenuItem* item = HighlightedItem(s_, t_);
        // The submenu of a highlighted row is already on show, so stepping into it just highlights
        // its first row. From other rows Right goes on to the next bar entry.
        if (item && item->is_submenu && !item->items.empty()) {
          t_.path.push_back(0);
        } else {
          const bool was_open = t_.open;
          OpenTop((t_.top + 1) % n, was_open);
          if (!was_open) t_.open = false;
        }
        return true;
      }
      case kVkUp:
      case kVkDown: {
        if (!t_.open) {
          OpenTop(t_.top, true);
          return true;
        }
        // Starts from "no row", so that Down reaches the first row and Up the last.
        if (t_.path.empty()) t_.path.push_back(-1);
        const std::vector<MenuItem>* list = ListAt(s_, t_, t_.path.size() - 1);
        if (!list || list->empty()) return false;
        const int32_t count = static_cast<int32_t>(list->size());
        int32_t& row = t_.path.back();
        // Wraps at both ends: with 5 rows, Down from 4 or -1 gives 0, and Up from 0 or -1 gives 4.
        row = vk == kVkDown ? (row + 1) % count : (row <= 0 ? count - 1 : row - 1);
        return true;
      }
      case kVkReturn:
      case kVkSpace: {
        const MenuItem& top = s_.menu.bar[static_cast<size_t>(t_.top)];
        if (!top.is_submenu) {
          Choose(top.id, chosen);
          return false;
        }
        if (!t_.open) {
          OpenTop(t_.top, true);
          return true;
        }
        const MenuItem* item = HighlightedItem(s_, t_);
        if (!item) return false;
        if (item->is_submenu) {
          if (!item->items.empty()) t_.path.push_back(0);
          return true;
        }
        Choose(item->id, chosen);
        return false;
      }
      default:
        return false;
    }
  }

  EngineState& s_;
  MenuTracking t_;
  bool done_ = false;
  bool closing_ = false;  // a press ended the menu: it ends with that button's release
  int32_t pressed_bar_ = -1;
};

}  // namespace

bool MenuBarVisible(const EngineState& s) {
  if (s.menu.deleted || !s.app.window_shown) return false;
  return !s.app.full_screen || !s.app.menu_hidden;
}

int32_t MenuBarHeight(const EngineState& s) {
  std::vector<UiRect> rects = MenuBarItemRects(s);
  // Takes the height from the last entry's row: rows start at y = 1, 21 and so on, so a bar of two
  // rows gives 21 - 1 + 20 = 40. An empty bar counts as one row.
  return rects.empty() ? kMenuBarHeight : rects.back().y - 1 + kMenuBarHeight;
}

int32_t MenuStripHeight(const EngineState& s) { return (s.menu.deleted || s.app.full_screen) ? 0 : MenuBarHeight(s); }

void UpdateMenuStrip(EngineState& s) { s.platform->SetMenuStripHeight(MenuStripHeight(s)); }

bool OnMenuBar(const EngineState& s, int32_t x, int32_t y) {
  if (!MenuBarVisible(s)) return false;
  // In window mode the bar has negative screen y; in full-screen mode the strip is 0 and the bar
  // covers the top of the screen area. The same sum serves both.
  const int32_t cy = y + MenuStripHeight(s);
  return cy >= 0 && cy < MenuBarHeight(s) && x >= 0 && x < s.screen.width;
}

// Must not depend on the strip height: that height comes from the bar's wrapping, which itself
// asks for this width.
int32_t CanvasWidth(const EngineState& s) { return s.screen.width; }
int32_t CanvasHeight(const EngineState& s) { return s.screen.height + MenuStripHeight(s); }

std::vector<UiRect> MenuBarItemRects(const EngineState& s) {
  std::vector<UiRect> rects;
  // Entries that do not fit on a row go on to the next one.
  int32_t x = 2, y = 1;
  for (const MenuItem& item : s.menu.bar) {
    const int32_t w = UiTextWidth(item.text_sjis) + 2 * kBarPadding;
    // With a width of 640 the limit is 638, so an entry 50 wide at x = 600 moves to the next row.
    // The test x > 2 keeps an entry wider than the canvas from leaving an empty row before it.
    if (x > 2 && x + w > CanvasWidth(s) - 2) {
      x = 2;
      y += kMenuBarHeight;
    }
    rects.push_back(UiRect{x, y, w, kMenuBarHeight - 2});
    x += w;
  }
  return rects;
}

std::vector<MenuPanel> OpenMenuPanels(const EngineState& s, const MenuTracking& t) {
  std::vector<MenuPanel> panels;
  // A list here also proves that t.top is a valid index, which the lookup in bar relies on.
  const std::vector<MenuItem>* list = ListAt(s, t, 0);
  if (!list) return panels;
  std::vector<UiRect> bar = MenuBarItemRects(s);
  const UiRect& entry = bar[static_cast<size_t>(t.top)];
  panels.push_back(LayOutPanel(s, *list, entry.x, entry.y - 1 + kMenuBarHeight, -1));
  // A highlighted submenu row opens its panel at once, so there can be one panel more than path
  // has rows.
  for (size_t level = 0; level < t.path.size(); ++level) {
    // Fetched anew on each pass, because push_back may move the panels and leave the old reference
    // dangling.
    const MenuPanel& parent = panels.back();
    const int32_t row = t.path[level];
    if (row < 0 || row >= static_cast<int32_t>(parent.items->size())) break;
    const MenuItem& item = (*parent.items)[static_cast<size_t>(row)];
    if (!item.is_submenu) break;
    const UiRect& r = parent.rows[static_cast<size_t>(row)];
    // One pixel up makes up for the child's frame line, so its first row lines up with the parent
    // row unless the canvas edge shifts it.
    panels.push_back(LayOutPanel(s, item.items, r.x + r.w, r.y - 1, parent.frame.x));
  }
  return panels;
}

void DrawMenuBar(const EngineState& s, const MenuTracking* tracking, UiImage& image) {
  const int32_t height = MenuBarHeight(s);
  FillUiRect(image, UiRect{0, 0, image.width, height}, kBarColour);
  FillUiRect(image, UiRect{0, height - 1, image.width, 1}, kBarLineColour);
  std::vector<UiRect> rects = MenuBarItemRects(s);
  for (size_t i = 0; i < rects.size(); ++i) {
    if (tracking && tracking->top == static_cast<int32_t>(i)) FillUiRect(image, rects[i], kHighlightColour);
    DrawUiText(image, rects[i].x + kBarPadding, TextTop(rects[i]), s.menu.bar[i].text_sjis, kTextColour, rects[i]);
  }
  if (!tracking) return;
  std::vector<MenuPanel> panels = OpenMenuPanels(s, *tracking);
  for (size_t level = 0; level < panels.size(); ++level) {
    // The innermost panel may have no path element yet; it is drawn without a highlight.
    int32_t highlighted = level < tracking->path.size() ? tracking->path[level] : -1;
    DrawPanel(panels[level], highlighted, image);
  }
}

int32_t TrackMenuWithMouse(EngineState& s, int32_t x, int32_t y) {
  // Called before the layout and the hit test, so that they work on the entries as it leaves them.
  ListPendingFontItems(s.menu);
  MenuTracker tracker(s);
  MenuHit hit = HitTest(s, tracker.tracking(), x, y + MenuStripHeight(s));
  // No submenu is open yet, so just the bar can be hit; a miss returns without entering the modal
  // loop.
  if (hit.bar < 0) return -1;
  MenuTracking& t = tracker.tracking();
  t.top = hit.bar;
  t.open = s.menu.bar[static_cast<size_t>(hit.bar)].is_submenu;
  return tracker.Run();
}

int32_t TrackMenuWithKeyboard(EngineState& s) {
  ListPendingFontItems(s.menu);
  if (s.menu.bar.empty()) return -1;
  MenuTracker tracker(s);
  // Leaves open false: the first entry is highlighted, and Up, Down, Enter or Space drops its
  // submenu.
  tracker.tracking().top = 0;
  return tracker.Run();
}
