// The sprite commands of both families: loading, freeing, showing, moving, cells, queries,
// reloading, recolouring and button action strings. They only change the slots and the
// DirtyRect; the next display update shows the result.
#include <algorithm>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "gfx/cell_animation.h"
#include "gfx/load_picture.h"
#include "gfx/rgb_gradation.h"
#include "gfx/scene_state.h"
#include "gfx/sprite_area.h"
#include "input/button_actions.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/text_waits.h"
#include "text/text_window.h"

namespace {

// The text window goes first when the erase mode says so (HideTextWindow checks it).
void HideTextWindowForSpriteChange(EngineState& s) { HideTextWindow(s); }

// The sum is made in unsigned arithmetic, where overflow wraps modulo 2^32; adding the signed
// values directly would be undefined behaviour. 2147483647 + 1 gives -2147483648.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// An alpha after a change: a picture without translucency (-1) counts as 255; held to 0 ... 255.
int32_t ClampedAlpha(int64_t alpha) { return static_cast<int32_t>(std::clamp<int64_t>(alpha, 0, 255)); }
// The sum is taken in 64 bits so that a huge delta cannot overflow before it is clamped. An alpha
// of -1 with delta -55 gives 200; 200 with delta 100 gives 255.
int32_t ChangedAlpha(int32_t alpha, int32_t delta) { return ClampedAlpha(int64_t{alpha < 0 ? 255 : alpha} + delta); }

// Brought back into 0 ... 359 by one addition or subtraction of 360 (800 stays 440).
int32_t NormalisedAngle(int32_t angle) {
  if (angle >= 360) return angle - 360;
  if (angle < 0) return WrappingAdd(angle, 360);
  return angle;
}

// ---- first family

int32_t ReadSpriteNumber(EngineState& s) {
  // Valid numbers are 0 ... 999. Commands that also accept -1 read the expression themselves and
  // repeat this range check after testing for -1.
  const int32_t n = ReadExpression(s);
  if (n < 0 || n >= kSpriteCount) FatalErrorf(s, "エラー", "定義されていないスプライト%dを使おうとしました。", n);
  return n;
}

// Has no bounds check of its own: n must already have passed the range check.
Sprite& SpriteAt(EngineState& s, int32_t n) { return s.sprites.first[static_cast<size_t>(n)]; }
bool IsUsed(const Sprite& sprite) { return !sprite.specifier.empty(); }

// The sprite's area added to the DirtyRect (the whole screen for a layer plug-in), whether it is
// visible or not: for a sprite that appears or disappears.
void DirtyArea(EngineState& s, const Sprite& sprite) {
  if (IsLayerPluginSprite(sprite)) {
    AddDirtyScreen(s);
    return;
  }
  const PixelRect r = PictureDirtyRect(sprite.picture, sprite.x, sprite.y);
  AddDirty(s, r.x1, r.y1, r.x2, r.y2);
}

// Dirties a used, visible sprite.
void DirtySprite(EngineState& s, const Sprite& sprite) {
  if (IsUsed(sprite) && sprite.visible != 0) DirtyArea(s, sprite);
}

// Clears the specifier and the picture only; position and visible flag stay in the slot. Dirty the
// sprite before calling this, because DirtySprite ignores a slot whose specifier is empty.
void FreeSprite(Sprite& sprite) {
  sprite.specifier.clear();
  ResetSurface(sprite.picture);
}

// Script arguments: number, specifier, x, y and an optional alpha. They are read in step with the
// changes to the slot, so the order of the statements is also the syntax of the command.
void LoadSprite(EngineState& s, bool visible) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadSpriteNumber(s);
  Sprite& sprite = SpriteAt(s, n);
  // The old picture's area has to be marked while the slot still holds its old specifier, position
  // and picture; afterwards it could no longer be worked out.
  DirtySprite(s, sprite);
  ExpectComma(s);
  std::string specifier;
  ReadStringExpression(s, specifier);
  sprite.specifier = specifier;
  // A specifier that starts with "*" is not followed by coordinates in the script, so x and y keep
  // what the slot held before. An empty specifier is still followed by them.
  if (specifier.empty() || specifier[0] != '*') {
    ExpectComma(s);
    sprite.x = ReadExpression(s);
    ExpectComma(s);
    sprite.y = ReadExpression(s);
  }
  sprite.visible = visible ? 1 : 0;
  LoadPicture(s, sprite.picture, specifier);
  if (NextIsComma(s)) {
    ExpectComma(s);
    // Set after the load, so the script's value replaces whatever alpha the picture has by then.
    // It is stored as read, so -1 keeps its meaning of no translucency.
    sprite.picture.alpha = ReadExpression(s);
  }
  if (visible) DirtySprite(s, sprite);
}

void cmd_lsp(EngineState& s) { LoadSprite(s, true); }
void cmd_lsph(EngineState& s) { LoadSprite(s, false); }

void cmd_csp(EngineState& s) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadExpression(s);
  // -1 means every slot, which is why the number is not read with ReadSpriteNumber: that would
  // treat -1 as an error.
  if (n == -1) {
    for (Sprite& sprite : s.sprites.first) {
      DirtySprite(s, sprite);
      if (IsUsed(sprite)) FreeSprite(sprite);
      // The -1 form moves free slots too, whereas freeing a single sprite leaves its position
      // alone. The move must follow DirtySprite, which needs the old position.
      sprite.x = -1000;
      sprite.y = -1000;
    }
    return;
  }
  if (n < 0 || n >= kSpriteCount) FatalErrorf(s, "エラー", "定義されていないスプライト%dを使おうとしました。", n);
  Sprite& sprite = SpriteAt(s, n);
  DirtySprite(s, sprite);
  if (IsUsed(sprite)) FreeSprite(sprite);
}

void cmd_vsp(EngineState& s) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadSpriteNumber(s);
  ExpectComma(s);
  const int32_t flag = ReadExpression(s);
  Sprite& sprite = SpriteAt(s, n);
  // The flags are compared as written, so going from 1 to 2 counts as a change and dirties the
  // area, although both values mean visible.
  if (!IsUsed(sprite) || sprite.visible == flag) return;
  sprite.visible = flag;
  // DirtySprite would not do here: after a change to 0 it would see a hidden sprite and leave the
  // old image on the screen.
  DirtyArea(s, sprite);
}

// Moving a free slot is a fatal error with the same message as a number out of range, while vsp
// and spreload quietly ignore a free slot.
Sprite& UsedSpriteForMove(EngineState& s, int32_t n) {
  Sprite& sprite = SpriteAt(s, n);
  if (!IsUsed(sprite)) FatalErrorf(s, "エラー", "定義されていないスプライト%dを使おうとしました。", n);
  return sprite;
}

void MoveSprite(EngineState& s, bool relative) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadSpriteNumber(s);
  ExpectComma(s);
  const int32_t x = ReadExpression(s);
  ExpectComma(s);
  const int32_t y = ReadExpression(s);
  bool alpha_given = false;
  int32_t alpha = 0;
  if (NextIsComma(s)) {
    ExpectComma(s);
    alpha = ReadExpression(s);
    alpha_given = true;
  }
  // The slot is looked up only once all arguments are read, so nothing in it changes before the
  // whole command has been parsed.
  Sprite& sprite = UsedSpriteForMove(s, n);
  // Marked once at the old position and again after the move, so that the place left behind is
  // redrawn as well as the new one.
  DirtySprite(s, sprite);
  sprite.x = relative ? WrappingAdd(sprite.x, x) : x;
  sprite.y = relative ? WrappingAdd(sprite.y, y) : y;
  // Without an alpha argument the old value stays. The relative form adds to it; the absolute form
  // replaces it, so 300 becomes 255 and -1 becomes 0, not "no translucency".
  if (alpha_given) sprite.picture.alpha = relative ? ChangedAlpha(sprite.picture.alpha, alpha) : ClampedAlpha(alpha);
  DirtySprite(s, sprite);
}

void cmd_msp(EngineState& s) { MoveSprite(s, true); }
void cmd_amsp(EngineState& s) { MoveSprite(s, false); }

// With 4 cells, a request for 7 is stored as 3 and -2 as 0. The inner max keeps the upper bound at
// 0 or more even for a cell count of 0, since std::clamp needs its bounds in order.
void cmd_cell(EngineState& s) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadSpriteNumber(s);
  ExpectComma(s);
  const int32_t cell = ReadExpression(s);
  Sprite& sprite = SpriteAt(s, n);
  // A cell outside the picture would be drawn as the last one; it is stored as that.
  sprite.picture.cell = std::clamp(cell, 0, std::max(sprite.picture.cells, 1) - 1);
  // Counts the new cell's delay from now rather than from the previous cell change.
  sprite.picture.animation_start = NowMs(s);
  DirtySprite(s, sprite);
}

void cmd_getspsize(EngineState& s) {
  const int32_t n = ReadSpriteNumber(s);
  ExpectComma(s);
  const int32_t w = ReadNumVarTarget(s, "getspsizeの第ニ引数は数字変数です。");
  ExpectComma(s);
  const int32_t h = ReadNumVarTarget(s, "getspsizeの第三引数は数字変数です。");
  // Marks the optional third target as not given; the value is tested again before the cell count
  // is written.
  int32_t cells = -1;
  if (NextIsComma(s)) {
    ExpectComma(s);
    cells = ReadNumVarTarget(s, "getspsizeの第四引数は数字変数です。");
  }
  const Surface& picture = SpriteAt(s, n).picture;
  // The size reported is that of one drawn cell, not of the whole picture. An ALPHA picture 400
  // wide with 2 cells has cells of 200, of which 100 are visible, so the variable gets 100.
  s.vars.num[w] = VisibleCellWidth(picture);
  s.vars.num[h] = picture.dib.height;
  if (cells >= 0) s.vars.num[cells] = picture.cells;
  ApplyIntLimits(s);
}

void cmd_getspmode(EngineState& s) {
  const int32_t v = ReadNumVarTarget(s, "getspmodeの第一引数は数字変数です。");
  ExpectComma(s);
  const int32_t n = ReadSpriteNumber(s);
  // Gives the stored flag as it is, not reduced to 0 or 1. Freeing a sprite does not clear the
  // flag, so a freed slot still reports its last value.
  s.vars.num[v] = SpriteAt(s, n).visible;
  ApplyIntLimits(s);
}

void cmd_spreload(EngineState& s) {
  const int32_t n = ReadExpression(s);
  if (n == -1) {
    ReloadTextWindowPicture(s);
    return;
  }
  if (n < 0 || n >= kSpriteCount) FatalErrorf(s, "エラー", "定義されていないスプライト%dを使おうとしました。", n);
  Sprite& sprite = SpriteAt(s, n);
  // Checked before the text window is hidden, so a call that has nothing to reload leaves the
  // screen alone.
  if (!IsUsed(sprite) || IsLayerPluginSprite(sprite)) return;
  HideTextWindowForSpriteChange(s);
  DirtySprite(s, sprite);
  // Kept across the load so that an alpha set earlier by a move command survives; the position and
  // the visible flag are not touched at all.
  const int32_t alpha = sprite.picture.alpha;
  sprite.picture.name.clear();  // read the file again, not the picture held
  LoadPicture(s, sprite.picture, sprite.specifier);
  sprite.picture.alpha = alpha;
  DirtySprite(s, sprite);
}

// One step of spwait: a 1 ms timed wait (its animation tick moves the cells on). False when
// the wait is given up (a reset, a return to the title or the close).
bool SpwaitStep(EngineState& s) {
  RunTimedWait(s, 1, false);
  return !WaitGivenUp(s);
}

// Waits for the cell animation of sprite n to come round: to the last cell (loop modes 0 and 1)
// or back to cell 0 (loop mode 2), then for one more cell delay. A sprite that does not
// animate (free, hidden, one cell, no delay, loop mode 3 or another) ends the wait at once.
void cmd_spwait(EngineState& s) {
  const int32_t n = ReadSpriteNumber(s);
  Sprite& sprite = SpriteAt(s, n);
  Surface& picture = sprite.picture;
  // Evaluated again after each step, so a sprite that is freed, hidden or stops animating during
  // the wait ends it. The references stay valid because the slots live in a fixed array.
  auto animating = [&] {
    return IsUsed(sprite) && sprite.visible != 0 && !IsLayerPluginSprite(sprite) && CellAnimationRuns(picture);
  };
  const int32_t mode = picture.loop_mode;
  if (!animating() || mode < kLoopRepeat || mode > kLoopBounce) return;
  // The looping modes must first leave cell 0. In bounce mode cell 0 is also the goal, so without
  // this the next loop would end before the animation had moved.
  if (mode != kLoopOnce) {
    while (picture.cell == 0) {
      if (!SpwaitStep(s) || !animating()) return;
    }
  }
  // With 4 cells the goal is cell 3 in the repeat and once modes, and cell 0 in bounce mode.
  const int32_t goal = mode == kLoopBounce ? 0 : picture.cells - 1;
  while (picture.cell != goal) {
    if (!SpwaitStep(s) || !animating()) return;
  }
  // Must be read before cell_delay is overwritten below, as the delay of the current cell may
  // depend on that field.
  const int64_t delay = CurrentCellDelay(picture);
  const int32_t wait_ms = static_cast<int32_t>(std::clamp<int64_t>(delay, 0, INT32_MAX));
  if (mode == kLoopOnce) {
    RunTimedWait(s, wait_ms, false);
    return;
  }
  // The last cell (or cell 0) stays for its delay, then the animation goes on at once.
  const int32_t kept_delay = picture.cell_delay;
  // A long delay keeps the animation tick, which runs during the wait, from stepping past the goal
  // cell. It also displaces kPerCellDelays for that time, so the old value has to be put back
  // afterwards.
  picture.cell_delay = 99999;
  RunTimedWait(s, wait_ms, false);
  picture.cell_delay = kept_delay;
  picture.animation_start = 0;
}

void cmd_spstr(EngineState& s) {
  std::string actions;
  ReadStringExpression(s, actions);
  RunButtonActions(s, actions);
}

void cmd_sp_rgb_gradation(EngineState& s) {
  // The range check waits until the ten values are read, and -1 has to get past it.
  const int32_t n = ReadExpression(s);
  int32_t v[10];
  for (int32_t& value : v) {
    ExpectComma(s);
    value = ReadExpression(s);
  }
  if (n != -1 && (n < 0 || n >= kSpriteCount))
    FatalErrorf(s, "エラー", "定義されていないスプライト%dを使おうとしました。", n);
  // -1 is the text window's picture.
  Surface* picture = n == -1 ? TextWindowPicture(s) : &SpriteAt(s, n).picture;
  // The test for -1 comes before SpriteAt, so the array is never indexed with -1. A missing
  // picture or a free slot ends the command without an error.
  if (!picture || !HasPicture(*picture) || (n != -1 && !IsUsed(SpriteAt(s, n)))) return;
  // Not done for -1, where the text window itself is what gets recoloured.
  if (n != -1) HideTextWindowForSpriteChange(s);
  RgbGradation g;
  g.top_red = v[0], g.top_green = v[1], g.top_blue = v[2];
  g.bottom_red = v[3], g.bottom_green = v[4], g.bottom_blue = v[5];
  g.key_red = v[6], g.key_green = v[7], g.key_blue = v[8];
  g.mask = v[9];
  if (!ApplyRgbGradation(*picture, g)) FatalErrorf(s, "エラー", "sp_rgb_gradationは24ビットの画像にしか使えません。");
  if (n == -1) MarkTextWindow(s);
  else DirtySprite(s, SpriteAt(s, n));
}

// ---- second family

int32_t ReadSprite2Number(EngineState& s) {
  const int32_t n = ReadExpression(s);
  if (n < 0 || n >= kSprite2Count) FatalErrorf(s, "エラー", "定義されていないスプライト２%dを使おうとしました。", n);
  return n;
}

Sprite2& Sprite2At(EngineState& s, int32_t n) { return s.sprites.second[static_cast<size_t>(n)]; }

// The angle is not passed on because the square covers every rotation; turning a sprite without
// moving or scaling it marks the same area again.
void DirtyArea2(EngineState& s, const Sprite2& sprite) {
  const PixelRect r = RotatedSpriteArea(sprite.picture, sprite.x, sprite.y, sprite.scale_x, sprite.scale_y);
  AddDirty(s, r.x1, r.y1, r.x2, r.y2);
}

void DirtySprite2(EngineState& s, const Sprite2& sprite) {
  if (!sprite.specifier.empty() && sprite.visible != 0) DirtyArea2(s, sprite);
}

// Shared by the six second-family load commands, which differ only in blend and visibility. The
// five values after the specifier are all required: x, y, horizontal scale, vertical scale and
// angle.
void LoadSprite2(EngineState& s, int32_t blend, bool visible) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadSprite2Number(s);
  Sprite2& sprite = Sprite2At(s, n);
  DirtySprite2(s, sprite);
  ExpectComma(s);
  std::string specifier;
  ReadStringExpression(s, specifier);
  int32_t v[5];
  for (int32_t& value : v) {
    ExpectComma(s);
    value = ReadExpression(s);
  }
  // An omitted alpha means 255 here, while the first family then leaves the picture's alpha as it
  // is after the load.
  int32_t alpha = 255;
  if (NextIsComma(s)) {
    ExpectComma(s);
    alpha = ClampedAlpha(ReadExpression(s));
  }
  sprite.blend = blend;
  sprite.x = v[0];
  sprite.y = v[1];
  sprite.scale_x = v[2];
  sprite.scale_y = v[3];
  // Stored as written; only the move commands bring the angle back towards 0 ... 359.
  sprite.angle = v[4];
  sprite.specifier = specifier;
  LoadPicture(s, sprite.picture, specifier);
  // Follows the load so that the command's alpha is the one that stays.
  sprite.picture.alpha = alpha;
  sprite.visible = visible ? 1 : 0;
  DirtySprite2(s, sprite);
}

void cmd_lsp2(EngineState& s) { LoadSprite2(s, 0, true); }
void cmd_lsp2add(EngineState& s) { LoadSprite2(s, 1, true); }
void cmd_lsp2sub(EngineState& s) { LoadSprite2(s, 2, true); }
void cmd_lsph2(EngineState& s) { LoadSprite2(s, 0, false); }
void cmd_lsph2add(EngineState& s) { LoadSprite2(s, 1, false); }
void cmd_lsph2sub(EngineState& s) { LoadSprite2(s, 2, false); }

void cmd_csp2(EngineState& s) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadExpression(s);
  auto free_sprite = [&](Sprite2& sprite) {
    // Must come before the specifier is cleared, since DirtySprite2 skips a slot with an empty
    // one.
    DirtySprite2(s, sprite);
    if (sprite.specifier.empty()) return;
    sprite.specifier.clear();
    ResetSurface(sprite.picture);
  };
  if (n == -1) {
    for (Sprite2& sprite : s.sprites.second) {
      free_sprite(sprite);
      sprite.x = -1000;
      sprite.y = -1000;
    }
    return;
  }
  if (n < 0 || n >= kSprite2Count) FatalErrorf(s, "エラー", "定義されていないスプライト２%dを使おうとしました。", n);
  free_sprite(Sprite2At(s, n));
}

void cmd_vsp2(EngineState& s) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadSprite2Number(s);
  ExpectComma(s);
  const int32_t flag = ReadExpression(s);
  Sprite2& sprite = Sprite2At(s, n);
  if (sprite.specifier.empty() || sprite.visible == flag) return;
  sprite.visible = flag;
  // Calls DirtyArea2 directly, because DirtySprite2 would skip a sprite that has just been hidden.
  DirtyArea2(s, sprite);
}

void MoveSprite2(EngineState& s, bool relative) {
  HideTextWindowForSpriteChange(s);
  const int32_t n = ReadSprite2Number(s);
  int32_t v[5];
  for (int32_t& value : v) {
    ExpectComma(s);
    value = ReadExpression(s);
  }
  bool alpha_given = false;
  int32_t alpha = 0;
  if (NextIsComma(s)) {
    ExpectComma(s);
    alpha = ReadExpression(s);
    alpha_given = true;
  }
  Sprite2& sprite = Sprite2At(s, n);
  if (sprite.specifier.empty())
    FatalErrorf(s, "エラー", "定義されていないスプライト２%dを使おうとしました。", n);
  DirtySprite2(s, sprite);
  // The order must match that of the script arguments, as v[i] is applied to fields[i].
  int32_t* fields[5] = {&sprite.x, &sprite.y, &sprite.scale_x, &sprite.scale_y, &sprite.angle};
  // Relative scales are added as percentage points: 100 moved by 50 gives 150, not half as much
  // again of the current scale.
  for (int i = 0; i < 5; ++i) *fields[i] = relative ? WrappingAdd(*fields[i], v[i]) : v[i];
  // Applies to both forms: 350 turned by 20 gives 370, stored as 10, and an absolute -90 is stored
  // as 270.
  sprite.angle = NormalisedAngle(sprite.angle);
  if (alpha_given) sprite.picture.alpha = relative ? ChangedAlpha(sprite.picture.alpha, alpha) : ClampedAlpha(alpha);
  DirtySprite2(s, sprite);
}

void cmd_msp2(EngineState& s) { MoveSprite2(s, true); }
void cmd_amsp2(EngineState& s) { MoveSprite2(s, false); }

}  // namespace

// The handlers above have internal linkage, so a new command can be reached by the script only
// once it is bound here under its name.
void RegisterSpriteCommands(CommandTable& t) {
  BindCommand(t, "lsp", cmd_lsp);
  BindCommand(t, "lsph", cmd_lsph);
  BindCommand(t, "csp", cmd_csp);
  BindCommand(t, "vsp", cmd_vsp);
  BindCommand(t, "msp", cmd_msp);
  BindCommand(t, "amsp", cmd_amsp);
  BindCommand(t, "cell", cmd_cell);
  BindCommand(t, "getspsize", cmd_getspsize);
  BindCommand(t, "getspmode", cmd_getspmode);
  BindCommand(t, "spreload", cmd_spreload);
  BindCommand(t, "spstr", cmd_spstr);
  BindCommand(t, "spwait", cmd_spwait);
  BindCommand(t, "sp_rgb_gradation", cmd_sp_rgb_gradation);
  BindCommand(t, "lsp2", cmd_lsp2);
  BindCommand(t, "lsp2add", cmd_lsp2add);
  BindCommand(t, "lsp2sub", cmd_lsp2sub);
  BindCommand(t, "lsph2", cmd_lsph2);
  BindCommand(t, "lsph2add", cmd_lsph2add);
  BindCommand(t, "lsph2sub", cmd_lsph2sub);
  BindCommand(t, "csp2", cmd_csp2);
  BindCommand(t, "vsp2", cmd_vsp2);
  BindCommand(t, "msp2", cmd_msp2);
  BindCommand(t, "amsp2", cmd_amsp2);
}
