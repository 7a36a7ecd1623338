// Kind 99: the effect handed to a module (gfx/effect_module_interface.h).
#include "gfx/effect_frames.h"
#include "gfx/effect_module_interface.h"

namespace {

// The view borrows the Surface's own bytes, so what the module writes through it lands in the
// picture with no copy back.
MorvSurfaceView ViewOf(Surface& surface) {
  return MorvSurfaceView{surface.dib.bits.data(), surface.dib.width, surface.dib.height, surface.dib.stride};
}

struct ModuleHostContext {
  EffectRun* run = nullptr;
  bool cut = false;  // once the pace has said stop, every later call says so too
};

uint32_t HostNow(void* context) { return static_cast<ModuleHostContext*>(context)->run->pace.now(); }

int32_t HostShow(void* context, const MorvEffectRect* changed) {
  auto* host = static_cast<ModuleHostContext*>(context);
  if (host->cut) return 0;
  PixelRect area = host->run->rect;
  // A null `changed` stands for the whole effect rectangle; anything else is cut to that
  // rectangle. When nothing is left, the pace is not asked and the answer is still 1: columns 0 to
  // 9 against an effect rectangle starting at column 100 show nothing.
  if (changed) area = IntersectRects(area, PixelRect{changed->x1, changed->y1, changed->x2, changed->y2});
  if (!IsEmptyRect(area) && !host->run->pace.show(area)) host->cut = true;
  return host->cut ? 0 : 1;
}

int32_t HostWaitUntil(void* context, uint32_t since, int32_t ms) {
  auto* host = static_cast<ModuleHostContext*>(context);
  if (host->cut) return 0;
  if (!host->run->pace.wait_until(since, ms)) host->cut = true;
  return host->cut ? 0 : 1;
}

}  // namespace

EffectEnd RunEffectModule(EffectRun& run, void* entry, const std::string& parameter) {
  const auto effect = reinterpret_cast<MorvEffectEntry>(entry);
  const MorvSurfaceView window = ViewOf(*run.window);
  const MorvSurfaceView old_frame = ViewOf(*run.old_frame);
  const MorvSurfaceView new_frame = ViewOf(*run.new_frame);
  const MorvEffectRect rect{run.rect.x1, run.rect.y1, run.rect.x2, run.rect.y2};
  // The context lives in this stack frame, so the host functions may be called only until `effect`
  // returns.
  ModuleHostContext context{&run, false};
  const MorvEffectHost host{&context, &HostNow, &HostShow, &HostWaitUntil};
  effect(&window, &old_frame, &new_frame, old_frame.pixels, new_frame.pixels, &rect, parameter.c_str(), run.duration,
         &host);
  // A module that ran on after being told 0 still counts as cut, since the flag is never cleared.
  return context.cut ? EffectEnd::Cut : EffectEnd::Completed;
}
