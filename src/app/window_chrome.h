#pragma once
// The engine's own drawing over the game's frame: the menu bar and, while one is open, a menu,
// a dialog or a message box. It is redrawn whenever one of them changes and handed to the back
// end as one overlay.
#include <deque>
#include <functional>
#include <vector>

#include "app/ui_image.h"
#include "platform/backend.h"

struct EngineState;
struct MenuTracking;

struct ChromeState {
  const MenuTracking* tracking = nullptr;  // the open menu, if any
  std::vector<std::function<void(UiImage&)>> layers;  // open dialogs and boxes, the newest on top
  bool overlay_shown = false;
  UiImage image;
};

// Redraws the overlay and hands it to the back end (or removes it when nothing is to be shown).
void PresentChrome(EngineState& s);

// A dialog or box drawn over everything while the object lives.
class ChromeLayer {
 public:
  ChromeLayer(EngineState& s, std::function<void(UiImage&)> draw);
  ~ChromeLayer();
  ChromeLayer(const ChromeLayer&) = delete;
  ChromeLayer& operator=(const ChromeLayer&) = delete;

 private:
  EngineState& s_;
};

// The message source of a modal loop (menu, dialog, box). Returns true with the next input
// message (mouse, keys) for the loop. Returns false when there is none yet, after sleeping 5 ms,
// or when a menu must end (*leave set): a close request or a posted menu command. The timer and paints are handled as usual; other messages wait in `deferred` and
// go back to the front of the queue when the loop ends (RestoreDeferredMessages).
struct ModalInput {
  std::deque<PlatformMessage> deferred;
  bool leave_on_close = true;  // menus end on a close request; dialogs and boxes keep it queued
};
bool NextModalInput(EngineState& s, ModalInput& modal, PlatformMessage& out, bool* leave);
void RestoreDeferredMessages(EngineState& s, ModalInput& modal);

// Whether the window's own dialogs and boxes are drawn by the engine (a real, shown window) or
// left to the back end (headless runs, before the window is shown).
bool EngineDrawsDialogs(EngineState& s);
