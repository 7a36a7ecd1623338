#include "gfx/compose.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/engine_state.h"
#include "gfx/blit_plain.h"
#include "gfx/blit_transformed.h"
#include "gfx/fill_copy.h"
#include "gfx/mul_table.h"
#include "input/bar_draw.h"
#include "text/text_window.h"

namespace {

// Rows of the CompositionBuffer composed together: a band of a wide screen and of each picture
// over it stays in the cache.
constexpr int32_t kComposeBandRows = 16;

bool DrawableDepth(const Surface& picture) {
  const DibImage& dib = picture.dib;
  if (dib.empty() || picture.cells <= 0) return false;
  return dib.bits_per_pixel() == 24 || (dib.bits_per_pixel() == 8 && dib.palette_count == 256);
}

bool CoversScreen(const ScreenSize& screen, const Surface& picture, int32_t x, int32_t y) {
  return x < 1 && y < 1 && int64_t{x} + VisibleCellWidth(picture) >= screen.width &&
         int64_t{y} + picture.dib.height >= screen.height;
}

bool SpriteIsHidden(const SceneState& scene, int32_t number) {
  return scene.hidden_lo <= number && number <= scene.hidden_hi;
}

// A first-family sprite that the composer draws (layer plug-ins included).
bool LeftOutWhileWindowHidden(const SceneState& scene) { return scene.tiro_mode && scene.window_hidden_by_player; }

bool SpriteIsDrawn(const SceneState& scene, const Sprite& sprite, int32_t number) {
  if (number <= 9 && LeftOutWhileWindowHidden(scene)) return false;
  return !sprite.specifier.empty() && sprite.visible != 0 && !SpriteIsHidden(scene, number);
}

bool StandingPicturesDrawn(const SceneState& scene) { return !scene.all_sprites_hidden || scene.noteraseman; }

void DrawBackground(EngineState& s, const PixelRect& area) {
  SceneState& scene = s.scene;
  Surface& target = scene.composition_buffer;
  if (!scene.alias.on()) {
    CopySurfaceRect(target, area.x1, area.y1, RectWidth(area), RectHeight(area), scene.background, area.x1, area.y1);
    return;
  }
  FillSurfaceRect(target, area, 0x000000);
  const BackgroundAlias& alias = scene.alias;
  const PixelRect part = IntersectRects(area, ClampedRect(alias.x, alias.y, int64_t{alias.x} + alias.width - 1,
                                                          int64_t{alias.y} + alias.height - 1));
  if (IsEmptyRect(part)) return;
  CopySurfaceRect(target, part.x1, part.y1, RectWidth(part), RectHeight(part), scene.background, part.x1 - alias.x,
                  part.y1 - alias.y);
}

// One picture the composer draws with the plain blit at its top-left corner.
struct PlacedPicture {
  Surface* picture;
  int32_t x;
  int32_t y;
};

// The first-family sprites numbered from down to to that are drawn, in drawing order.
void CollectSprites(EngineState& s, int32_t from, int32_t to, std::vector<PlacedPicture>& out) {
  SceneState& scene = s.scene;
  if (scene.all_sprites_hidden) return;
  from = std::min(from, kSpriteCount - 1);
  to = std::max(to, 0);
  for (int32_t n = from; n >= to; --n) {
    Sprite& sprite = s.sprites.first[static_cast<size_t>(n)];
    if (!SpriteIsDrawn(scene, sprite, n)) continue;
    if (IsLayerPluginSprite(sprite)) {
      // TODO(plugins): the layer plug-in's Draw entry with the CompositionBuffer and the area, in
      // this place of the order (and the area composed in one piece, not in bands, while one is
      // drawn).
      continue;
    }
    out.push_back({&sprite.picture, sprite.x, sprite.y});
  }
}

int32_t SlotOfLetter(char letter) {
  switch (letter) {
    case 'l': case 'L': return kStandingLeft;
    case 'c': case 'C': return kStandingCentre;
    case 'r': case 'R': return kStandingRight;
    default: return -1;
  }
}

void CollectStandingSlot(EngineState& s, int32_t slot, std::vector<PlacedPicture>& out) {
  StandingPicture& p = s.scene.standing[static_cast<size_t>(slot)];
  if (!p.specifier.empty()) out.push_back({&p.picture, p.x, p.y});
}

void CollectStandingPictures(EngineState& s, std::vector<PlacedPicture>& out) {
  const SceneState& scene = s.scene;
  if (!StandingPicturesDrawn(scene)) return;
  if (scene.humanorder.empty()) {
    for (int32_t slot = kStandingLeft; slot <= kStandingRight; ++slot) CollectStandingSlot(s, slot, out);
    return;
  }
  // The letters from the third to the first, so that the first ends on top.
  const int32_t letters = static_cast<int32_t>(std::min<size_t>(scene.humanorder.size(), 3));
  for (int32_t i = letters - 1; i >= 0; --i) {
    const int32_t slot = SlotOfLetter(scene.humanorder[static_cast<size_t>(i)]);
    if (slot >= 0) CollectStandingSlot(s, slot, out);
  }
}

// Drops the pictures that do not reach into the area, so that the bands of a small area (a moved
// sprite's) pass over its own few pictures rather than over every picture on the screen.
void KeepPicturesTouching(std::vector<PlacedPicture>& pictures, const PixelRect& area) {
  std::erase_if(pictures, [&area](const PlacedPicture& p) {
    return IsEmptyRect(IntersectRects(PictureDirtyRect(*p.picture, p.x, p.y), area));
  });
}

void DrawPictures(EngineState& s, const std::vector<PlacedPicture>& pictures, const PixelRect& area) {
  for (const PlacedPicture& p : pictures) DrawSurface(s, *p.picture, s.scene.composition_buffer, &area, p.x, p.y);
}

void DrawSecondFamily(EngineState& s, const PixelRect& area) {
  if (s.scene.second_family_hidden) return;
  for (int32_t n = kSprite2Count - 1; n >= 0; --n) {
    Sprite2& sp = s.sprites.second[static_cast<size_t>(n)];
    if (sp.specifier.empty() || sp.visible == 0) continue;
    DrawSurfaceRotated(sp.picture, s.scene.composition_buffer, sp.x, sp.y, sp.scale_x, sp.scale_y, sp.angle, sp.blend,
                       &area);
  }
}

void InvertBytes(uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(~p[i]);
}

void MonochromeRow(uint8_t* p, int32_t pixels, uint32_t red, uint32_t green, uint32_t blue) {
  for (int32_t i = 0; i < pixels; ++i, p += 3) {
    const uint32_t grey = (uint32_t{p[0]} + p[1] + p[2]) / 3;
    const uint8_t* row = kMulTable.data() + (grey << 8);  // row[tint] = T(grey, tint)
    p[0] = row[blue];
    p[1] = row[green];
    p[2] = row[red];
  }
}

// nega 1, then monocro, then nega 2, over the area; the whole screen is done in one pass over
// the picture memory.
void ApplyFilters(EngineState& s, const PixelRect& area) {
  const SceneState& scene = s.scene;
  if (scene.nega == 0 && !scene.monocro) return;
  DibImage& dib = s.scene.composition_buffer.dib;
  const bool whole = area == FullRect(dib.width, dib.height) && dib.stride == 3 * dib.width;
  const uint32_t red = static_cast<uint32_t>(scene.monocro_red) & 255;
  const uint32_t green = static_cast<uint32_t>(scene.monocro_green) & 255;
  const uint32_t blue = static_cast<uint32_t>(scene.monocro_blue) & 255;
  auto filter = [&](uint8_t* p, int32_t pixels) {
    const size_t bytes = 3 * static_cast<size_t>(pixels);
    if (scene.nega == 1) InvertBytes(p, bytes);
    if (scene.monocro) MonochromeRow(p, pixels, red, green, blue);
    if (scene.nega == 2) InvertBytes(p, bytes);
  };
  if (whole) {
    filter(dib.bits.data(), dib.width * dib.height);
    return;
  }
  for (int32_t y = area.y1; y <= area.y2; ++y) filter(dib.row(y) + 3 * static_cast<size_t>(area.x1), RectWidth(area));
}

void DrawBarsAndNumbers(EngineState& s, const PixelRect& area) {
  if (!LeftOutWhileWindowHidden(s.scene)) DrawBarsAndPrintedNumbers(s, area);
}

void DrawTextWindow(EngineState& s, const PixelRect& area) {
  if (IsTextWindowShown(s)) DrawTextWindowLayer(s, s.scene.composition_buffer, area);
}

}  // namespace

bool BackgroundIsCovered(const EngineState& s) {
  const SceneState& scene = s.scene;
  if (!scene.all_sprites_hidden) {
    for (int32_t n = 0; n < kSpriteCount; ++n) {
      const Sprite& sprite = s.sprites.first[static_cast<size_t>(n)];
      if (!SpriteIsDrawn(scene, sprite, n) || IsLayerPluginSprite(sprite)) continue;
      const Surface& p = sprite.picture;
      if (p.trans_mode == TransMode::COPY && p.alpha == 255 && DrawableDepth(p) &&
          CoversScreen(s.screen, p, sprite.x, sprite.y))
        return true;
    }
  }
  if (StandingPicturesDrawn(scene)) {
    for (const StandingPicture& sp : scene.standing) {
      const Surface& p = sp.picture;
      // Only a picture drawn without translucency hides what lies beneath.
      const bool opaque = p.alpha < 0 || p.alpha >= 255;
      if (!sp.specifier.empty() && p.trans_mode == TransMode::COPY && opaque && DrawableDepth(p) &&
          CoversScreen(s.screen, p, sp.x, sp.y))
        return true;
    }
  }
  return false;
}

void ComposeFrame(EngineState& s, const PixelRect* requested) {
  SceneState& scene = s.scene;
  const DibImage& target = scene.composition_buffer.dib;
  if (target.empty()) return;
  const PixelRect screen = FullRect(std::min(s.screen.width, target.width), std::min(s.screen.height, target.height));
  const PixelRect area = requested ? IntersectRects(*requested, screen) : screen;
  if (IsEmptyRect(area)) return;

  // The background and the pictures drawn with the plain blit come first in the order; each of
  // them changes a pixel from that pixel alone, so they are drawn band by band, which keeps the
  // band of the CompositionBuffer in the cache while every layer passes over it.
  const bool background = !BackgroundIsCovered(s);
  std::vector<PlacedPicture> pictures;
  CollectSprites(s, kSpriteCount - 1, scene.humanz + 1, pictures);
  CollectStandingPictures(s, pictures);
  std::vector<PlacedPicture> front;
  CollectSprites(s, scene.humanz, 0, scene.windowback ? front : pictures);
  KeepPicturesTouching(pictures, area);
  for (int32_t top = area.y1; top <= area.y2; top += kComposeBandRows) {
    const PixelRect band{area.x1, top, area.x2, std::min(area.y2, top + kComposeBandRows - 1)};
    if (background) DrawBackground(s, band);
    DrawPictures(s, pictures, band);
  }
  if (scene.windowback) {
    ApplyFilters(s, area);
    DrawSecondFamily(s, area);
    DrawTextWindow(s, area);
    DrawPictures(s, front, area);
    DrawBarsAndNumbers(s, area);
  } else {
    DrawSecondFamily(s, area);
    ApplyFilters(s, area);
    DrawBarsAndNumbers(s, area);
    DrawTextWindow(s, area);
  }
}
