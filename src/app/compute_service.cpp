/*
 * Keeps the window responsive while a script computes, by taking paint, close and quit messages
 * out of the pending queue at a limited rate.
 */
#include "app/compute_service.h"

#include "app/close_sequence.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "app/termination.h"
#include "app/window_paint.h"
#include "gfx/present_pacing.h"

void ServiceWindowBetweenStatements(EngineState& s) {
  ComputeService& service = s.compute_service;
  service.countdown = kStatementsPerServiceCheck;
  CheckTermination(s);
  if (s.platform->IsHeadless()) return;
  const uint32_t now = s.platform->NowMs();
  // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFFE to 3 it gives 5, so the
  // service runs.
  if (now - service.last_service_ms < kServiceIntervalMs) return;
  service.last_service_ms = now;
  PresentWindowIfDueAtPump(s);
  FillMessageQueue(s);
  // The loop only notes what it removes; acting afterwards means no handler runs while the
  // iterator is live, and several paints become one.
  bool paint = false, close = false, quit = false;
  auto& q = s.messages.pending;
  for (auto it = q.begin(); it != q.end();) {
    if (it->kind == MessageKind::Paint || it->kind == MessageKind::CloseRequest || it->kind == MessageKind::Quit) {
      paint |= it->kind == MessageKind::Paint;
      close |= it->kind == MessageKind::CloseRequest;
      quit |= it->kind == MessageKind::Quit;
      it = q.erase(it);
    } else {
      ++it;
    }
  }
  if (paint) PaintWindow(s);
  if (quit) EndProgram(s, kExitNormal);
  if (close) CloseMainWindow(s);
}
