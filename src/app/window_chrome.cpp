/*
 * Composes the menu bar, any open menu and the stacked dialog layers into one overlay image, and
 * feeds modal loops their input. Such a loop pulls messages through NextModalInput, which sets
 * aside those it must not handle. RestoreDeferredMessages has to follow the loop, or they are lost
 * with the ModalInput.
 */
#include "app/window_chrome.h"

#include "app/engine_state.h"
#include "app/menu_bar.h"
#include "app/message_pump.h"
#include "app/window_proc.h"
#include "platform/headless_backend.h"

void PresentChrome(EngineState& s) {
  ChromeState& c = s.chrome;
  if (!s.platform->ShowsOverlay()) return;
  const bool bar = MenuBarVisible(s);
  if (!bar && c.layers.empty() && c.tracking == nullptr) {
    // The flag makes the removal happen once; later calls with nothing to draw leave the back end
    // alone.
    if (c.overlay_shown) s.platform->PresentOverlay(nullptr, 0, 0);
    c.overlay_shown = false;
    return;
  }
  c.image.Reset(CanvasWidth(s), CanvasHeight(s));
  if (bar || c.tracking) DrawMenuBar(s, c.tracking, c.image);
  for (const auto& layer : c.layers) layer(c.image);
  s.platform->PresentOverlay(c.image.bgra.data(), c.image.width, c.image.height);
  c.overlay_shown = true;
}

// Only registers the drawing; it appears at the next PresentChrome.
ChromeLayer::ChromeLayer(EngineState& s, std::function<void(UiImage&)> draw) : s_(s) {
  s_.chrome.layers.push_back(std::move(draw));
}

ChromeLayer::~ChromeLayer() {
  // Drops the newest layer, whichever object added it, so layers must be destroyed in reverse
  // order of creation.
  s_.chrome.layers.pop_back();
  if (!s_.run.program_ended) PresentChrome(s_);
}

bool NextModalInput(EngineState& s, ModalInput& modal, PlatformMessage& out, bool* leave) {
  *leave = false;
  PlatformMessage m;
  while (TakeMessage(s, m)) {
    switch (m.kind) {
      case MessageKind::Timer:
      case MessageKind::Paint:
        WindowProcedure(s, m);
        continue;
      case MessageKind::MouseMove:
      case MessageKind::LButtonDown:
      case MessageKind::LButtonUp:
      case MessageKind::RButtonDown:
      case MessageKind::RButtonUp:
      case MessageKind::MButtonDown:
      case MessageKind::MButtonUp:
      case MessageKind::MouseWheel:
      case MessageKind::KeyDown:
      case MessageKind::KeyUp:
        out = m;
        return true;
      case MessageKind::Char:
        continue;  // modal loops read keys, not characters
      case MessageKind::CloseRequest:
      case MessageKind::Quit:
      case MessageKind::MenuCommand:
        // Queued even when the loop leaves, so the request still takes effect after the restore.
        modal.deferred.push_back(m);
        if (modal.leave_on_close) {
          *leave = true;
          return false;
        }
        continue;
      default:
        modal.deferred.push_back(m);
        continue;
    }
  }
  SleepMs(s, 5);
  return false;
}

void RestoreDeferredMessages(EngineState& s, ModalInput& modal) {
  auto& q = s.messages.pending;
  // Inserted as one block to keep arrival order: deferred 1, 2 before pending 3 gives 1, 2, 3.
  q.insert(q.begin(), modal.deferred.begin(), modal.deferred.end());
  modal.deferred.clear();
}

bool EngineDrawsDialogs(EngineState& s) {
  if (s.platform->IsHeadless() || s.run.program_ended) return false;
  return s.app.window_shown != 0;
}
