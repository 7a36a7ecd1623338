// The manual drawing commands: they draw straight into the ScreenBuffer, leaving the scene data
// alone, and draw shows the result. Also the copies between the window image and the
// ScreenBuffer (ofscpy, bgcpy) and blt, which stretches part of the button picture straight into
// the window.
#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/blit_plain.h"
#include "gfx/blit_transformed.h"
#include "gfx/fill_copy.h"
#include "gfx/window_image.h"
#include "text/text_window.h"
#include "app/command_registry.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

PixelRect Screen(const EngineState& s) { return FullRect(s.screen.width, s.screen.height); }

// Reads the arguments after the command word: n numbers separated by commas.
template <size_t N>
std::array<int32_t, N> ReadNumbers(EngineState& s) {
  std::array<int32_t, N> v{};
  for (size_t i = 0; i < N; ++i) {
    // A comma is expected just between the numbers, so whatever follows the last one is left
    // unread; blt relies on that for its optional pair.
    if (i > 0) ExpectComma(s);
    v[i] = ReadExpression(s);
  }
  return v;
}

// The sprite of a drawsp command with its cell and alpha set (cell held to the cells it has,
// alpha to 0 ... 255).
Sprite& SpriteForDrawing(EngineState& s, const char* command, int32_t number, int32_t cell, int32_t alpha) {
  // This has to come before the array access, as the number comes straight from the script.
  if (number < 0 || number >= kSpriteCount)
    FatalErrorf(s, "エラー", "%sのスプライト番号%dは範囲外です。", command, number);
  Sprite& sprite = s.sprites.first[static_cast<size_t>(number)];
  // With no cells the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; std::max holds it at 0. A sprite of 4 cells asked for cell 9 gets cell 3.
  sprite.picture.cell = std::clamp(cell, 0, std::max(sprite.picture.cells - 1, 0));
  // Written into the sprite itself, so the value outlasts the drawing unless the caller puts the
  // old one back.
  sprite.picture.alpha = std::clamp(alpha, 0, 255);
  return sprite;
}

void cmd_drawclear(EngineState& s) { FillSurfaceRect(s.scene.screen_buffer, Screen(s), 0x000000); }

void cmd_drawfill(EngineState& s) {
  const auto [red, green, blue] = ReadNumbers<3>(s);
  // Clamping before the shift keeps each part within its own 8 bits of 0xRRGGBB: 300, 128, -5
  // become 255, 128, 0 and so 0xFF8000.
  const uint32_t colour = (static_cast<uint32_t>(std::clamp(red, 0, 255)) << 16) |
                          (static_cast<uint32_t>(std::clamp(green, 0, 255)) << 8) |
                          static_cast<uint32_t>(std::clamp(blue, 0, 255));
  FillSurfaceRect(s.scene.screen_buffer, Screen(s), colour);
}

void cmd_drawbg(EngineState& s) {
  CopySurfaceRect(s.scene.screen_buffer, 0, 0, s.screen.width, s.screen.height, s.scene.background, 0, 0);
}

void cmd_drawbg2(EngineState& s) {
  const auto [x, y, scale_x, scale_y, angle] = ReadNumbers<5>(s);
  Surface& bg = s.scene.background;
  // Mode and alpha belong to the surface and are not arguments of the draw call, so they are set
  // for an opaque copy and put back afterwards; otherwise the background would keep the changed
  // settings.
  const TransMode mode = bg.trans_mode;
  const int32_t alpha = bg.alpha;
  bg.trans_mode = TransMode::COPY;
  bg.alpha = 255;
  DrawSurfaceRotated(bg, s.scene.screen_buffer, x, y, scale_x, scale_y, angle, 0);
  bg.trans_mode = mode;
  bg.alpha = alpha;
}

void cmd_drawsp(EngineState& s) {
  const auto [number, cell, alpha, x, y] = ReadNumbers<5>(s);
  Sprite& sprite = SpriteForDrawing(s, "drawsp", number, cell, alpha);
  // Cell and alpha stay in the sprite afterwards, while drawsp2 and drawsp3 restore the alpha.
  DrawSurface(s, sprite.picture, s.scene.screen_buffer, nullptr, x, y);
}

void cmd_drawsp2(EngineState& s) {
  const auto [number, cell, alpha, x, y, scale_x, scale_y, angle] = ReadNumbers<8>(s);
  // Saved before SpriteForDrawing overwrites it. The number is still unchecked here, so the array
  // is read just for a valid one; the 0 is a filler for numbers that SpriteForDrawing reports as
  // an error.
  const int32_t own_alpha = (number >= 0 && number < kSpriteCount) ? s.sprites.first[number].picture.alpha : 0;
  Sprite& sprite = SpriteForDrawing(s, "drawsp2", number, cell, alpha);
  DrawSurfaceRotated(sprite.picture, s.scene.screen_buffer, x, y, scale_x, scale_y, angle, 0);
  // The alpha alone is restored; the cell chosen by the command remains.
  sprite.picture.alpha = own_alpha;
}

void cmd_drawsp3(EngineState& s) {
  const auto [number, cell, alpha, x, y, m11, m12, m21, m22] = ReadNumbers<9>(s);
  // As in drawsp2, the alpha must be read before SpriteForDrawing replaces it, and with the same
  // guard on the number.
  const int32_t own_alpha = (number >= 0 && number < kSpriteCount) ? s.sprites.first[number].picture.alpha : 0;
  Sprite& sprite = SpriteForDrawing(s, "drawsp3", number, cell, alpha);
  DrawSurfaceAffine(sprite.picture, s.scene.screen_buffer, x, y, m11, m12, m21, m22);
  sprite.picture.alpha = own_alpha;
}

void cmd_drawtext(EngineState& s) { DrawTextWindowLayer(s, s.scene.screen_buffer, Screen(s)); }

void cmd_draw(EngineState& s) { ShowScreenBufferArea(s, Screen(s)); }

void CopyWindowToScreenBuffer(EngineState& s) {
  CopySurfaceRect(s.scene.screen_buffer, 0, 0, s.screen.width, s.screen.height, s.window_image.image, 0, 0);
}

void cmd_ofscpy(EngineState& s) { CopyWindowToScreenBuffer(s); }

void cmd_bgcpy(EngineState& s) {
  // The window image reaches the background by way of the ScreenBuffer, so this command changes
  // the ScreenBuffer exactly as ofscpy does.
  CopyWindowToScreenBuffer(s);
  Surface& bg = s.scene.background;
  ResetSurface(bg);
  // If the surface can't be created, the copy is skipped, but the mode and the name below are set
  // all the same.
  if (CreateSurface(bg, s.screen.width, s.screen.height, 24))
    CopySurfaceRect(bg, 0, 0, s.screen.width, s.screen.height, s.scene.screen_buffer, 0, 0);
  bg.trans_mode = TransMode::COPY;
  s.scene.background_name = "*bgcpy";
}

void cmd_blt(EngineState& s) {
  const auto [x, y, w, h, sx, sy] = ReadNumbers<6>(s);
  // Without the optional pair the source is as large as the target and nothing is scaled. With w =
  // 200 and sw = 100 the width is doubled. Giving sw makes sh compulsory.
  int32_t sw = w, sh = h;
  if (NextIsComma(s)) {
    ExpectComma(s);
    sw = ReadExpression(s);
    ExpectComma(s);
    sh = ReadExpression(s);
  }
  StretchSurfaceRect(s.window_image.image, x, y, w, h, s.buttons.picture, sx, sy, sw, sh);
  // Rectangle edges are inclusive, hence the - 1: x = 10 and w = 5 end at 14. The sums use 64 bits
  // because script numbers near the int32_t limit would overflow.
  if (w > 0 && h > 0) ShowWindowArea(s, ClampedRect(x, y, int64_t{x} + w - 1, int64_t{y} + h - 1));
}

}  // namespace

void RegisterDrawCommands(CommandTable& t) {
  BindCommand(t, "drawclear", cmd_drawclear);
  BindCommand(t, "drawfill", cmd_drawfill);
  BindCommand(t, "drawbg", cmd_drawbg);
  BindCommand(t, "drawbg2", cmd_drawbg2);
  BindCommand(t, "drawsp", cmd_drawsp);
  BindCommand(t, "drawsp2", cmd_drawsp2);
  BindCommand(t, "drawsp3", cmd_drawsp3);
  BindCommand(t, "drawtext", cmd_drawtext);
  BindCommand(t, "draw", cmd_draw);
  BindCommand(t, "ofscpy", cmd_ofscpy);
  // Both spellings run the same handler, as do bgcpy and bgcopy below.
  BindCommand(t, "ofscopy", cmd_ofscpy);
  BindCommand(t, "bgcpy", cmd_bgcpy);
  BindCommand(t, "bgcopy", cmd_bgcpy);
  BindCommand(t, "blt", cmd_blt);
}
