// Feeds arbitrary bytes to the button action strings over a small scene with a few loaded
// sprites (one and three cells). A string either runs or ends in the engine's own error; any
// other outcome (a signal, a sanitizer report, a sprite left on a cell it does not have) is a
// fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/scene_state.h"
#include "input/button_actions.h"

namespace {

std::unique_ptr<EngineState> Scene() {
  auto s = std::make_unique<EngineState>();
  s->platform = CreateHeadlessBackend({});
  s->screen = {64, 48};
  ResetSceneForCycle(*s);
  for (int32_t n : {0, 1, 5, 999}) {
    Sprite& sp = s->sprites.first[static_cast<size_t>(n)];
    sp.specifier = "fuzz";
    sp.visible = 1;
    CreateSurface(sp.picture, n == 5 ? 12 : 4, 4, 24);
    sp.picture.cells = n == 5 ? 3 : 1;
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto s = Scene();
  const std::string actions(reinterpret_cast<const char*>(data), size);
  try {
    RunButtonActions(*s, actions);
  } catch (const EngineExit&) {
    return 0;
  }
  for (const Sprite& sp : s->sprites.first)
    if (!sp.specifier.empty() && (sp.picture.cell < 0 || sp.picture.cell >= sp.picture.cells)) std::abort();
  return 0;
}
