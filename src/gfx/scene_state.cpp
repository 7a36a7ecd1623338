#include "gfx/scene_state.h"

#include <cstring>

#include "app/engine_state.h"
#include "gfx/fill_copy.h"
#include "gfx/window_image.h"

namespace {

void RecreateScreenSurface(EngineState& s, Surface& surface) {
  ResetSurface(surface);
  // A fresh picture is zero-filled, which is black.
  CreateSurface(surface, s.screen.width, s.screen.height, 24);
}

void ClearStandingPictures(SceneState& scene) {
  // Assigning a fresh record resets the position as well as the picture and specifier.
  for (StandingPicture& p : scene.standing) p = StandingPicture{};
}

void ClearGameScene(SceneState& scene) {
  ClearStandingPictures(scene);
  scene.humanorder.clear();
  scene.hidden_lo = 9999;
  scene.hidden_hi = -9999;
  scene.all_sprites_hidden = false;
  scene.second_family_hidden = false;
  scene.monocro = false;
  scene.monocro_red = scene.monocro_green = scene.monocro_blue = 0;
  scene.nega = 0;
  scene.dirty = DirtyRect{};
}

bool AllBytesZero(const PixelBytes& bytes) {
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if (word != 0) return false;
  }
  for (; n > 0; ++p, --n)
    if (*p != 0) return false;
  return true;
}

// A picture that is black already is left alone: the screen pictures are new at every reset
// cycle, and reading their untouched pages costs far less than writing them.
void FillBlack(Surface& surface) {
  if (surface.dib.empty() || AllBytesZero(surface.dib.bits)) return;
  FillSurfaceRect(surface, FullRect(surface.dib.width, surface.dib.height), 0x000000);
}

}  // namespace

void ResetSceneForCycle(EngineState& s) {
  SceneState& scene = s.scene;
  RecreateScreenSurface(s, scene.screen_buffer);
  RecreateScreenSurface(s, scene.composition_buffer);
  RecreateScreenSurface(s, scene.background);
  RecreateScreenSurface(s, scene.scratch_surface);
  ClearGameScene(scene);
  scene.background_name.clear();
  scene.centre_x = {s.screen.width / 4, s.screen.width / 2, (s.screen.width / 4) * 3};
  scene.baseline = s.screen.height;
  scene.humanz = 499;
  scene.noteraseman = false;
  scene.windowback = false;
  scene.tiro_mode = false;
  scene.window_hidden_by_player = false;
  scene.alias = BackgroundAlias{};
  ResetWindowImage(s);
}

void ResetSceneForExecution(EngineState& s) {
  SceneState& scene = s.scene;
  ClearGameScene(scene);
  scene.background_name = "black";
  FillBlack(scene.screen_buffer);
  FillBlack(scene.composition_buffer);
  FillBlack(scene.background);
  FillBlack(scene.scratch_surface);
  ShowScreenBufferArea(s, FullRect(s.screen.width, s.screen.height));
}

void AddDirty(EngineState& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Cutting the new rectangle to the screen before uniting gives the same result as cutting the
  // union, and leaves a rectangle wholly off the screen out.
  const PixelRect part = IntersectRects(PixelRect{x1, y1, x2, y2}, FullRect(s.screen.width, s.screen.height));
  if (IsEmptyRect(part)) return;
  DirtyRect& dirty = s.scene.dirty;
  // The first part replaces the rectangle, since the coordinates of an empty one mean nothing.
  // Later parts widen it, gaps included: (10, 10)-(20, 20) and (100, 5)-(110, 15) become (10,
  // 5)-(110, 20).
  dirty.rect = dirty.empty ? part : UniteRects(dirty.rect, part);
  dirty.empty = false;
}

void AddDirtyScreen(EngineState& s) { AddDirty(s, 0, 0, s.screen.width - 1, s.screen.height - 1); }

PixelRect PictureDirtyRect(const Surface& picture, int32_t x, int32_t y) {
  // The sums are made in 64 bits, so a position near the 32-bit limit cannot overflow before it is
  // clamped.
  return ClampedRect(x, y, int64_t{x} + VisibleCellWidth(picture) + 1, int64_t{y} + picture.dib.height + 1);
}
