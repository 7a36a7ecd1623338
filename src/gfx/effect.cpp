// PerformEffect: the steps common to every transition around the routines of
// gfx/effect_frames.h, which get the engine's clock and message pump as their pace.
#include "gfx/effect.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "gfx/effect_frames.h"
#include "gfx/fill_copy.h"
#include "gfx/load_picture.h"
#include "gfx/window_image.h"
#include "input/traps.h"
#include "text/text_waits.h"

namespace {

bool IsKnownKind(int32_t kind) { return (kind >= 1 && kind <= 18) || kind == 90 || kind == 99; }

// A reset from the menu or the end of the program: every wait gives up, the flags stay set.
bool RunMustEnd(const EngineState& s) { return s.run.restart_request != 0 || s.run.quitting != 0; }

// What ends a running effect at once: a click with the click cut on (the click is used up), or a
// reset or quit request.
bool EffectMustEnd(EngineState& s) {
  if (RunMustEnd(s)) return true;
  if (s.waits.effect_skip && s.input.click) {
    // A click trap gets the click too: it stays pending for the trap.
    if (!ClickTrapSet(s)) s.input.click = 0;
    return true;
  }
  return false;
}

// Sleeps in short slices, pumping messages between them, until `ms` have passed since `since`.
bool WaitPumping(EngineState& s, uint32_t since, int64_t ms, bool (*must_end)(EngineState&)) {
  for (;;) {
    if (must_end(s)) return false;
    const int64_t elapsed = static_cast<uint32_t>(NowMs(s) - since);
    if (elapsed >= ms) return true;
    if (PumpMessage(s)) continue;
    const int64_t left = ms - static_cast<uint32_t>(NowMs(s) - since);
    if (left > 0) SleepMs(s, static_cast<uint32_t>(std::min<int64_t>(left, 5)));
  }
}

bool RunMustEndPredicate(EngineState& s) { return RunMustEnd(s); }

EffectPace EnginePace(EngineState& s) {
  EffectPace pace;
  pace.now = [&s] { return NowMs(s); };
  pace.show = [&s](const PixelRect& changed) {
    ShowWindowArea(s, changed);
    PumpMessage(s);
    return !EffectMustEnd(s);
  };
  pace.wait_until = [&s](uint32_t since, int64_t ms) { return WaitPumping(s, since, ms, &EffectMustEnd); };
  return pace;
}

EffectRun EngineRun(EngineState& s, const PixelRect& rect, int32_t duration) {
  EffectRun run;
  run.old_frame = &s.scene.screen_buffer;
  run.new_frame = &s.scene.composition_buffer;
  run.scratch = &s.scene.scratch_surface;
  run.window = &s.window_image.image;
  run.rect = rect;
  run.duration = duration;
  run.screen_width = s.screen.width;
  run.screen_height = s.screen.height;
  run.pace = EnginePace(s);
  return run;
}

void Pause(EngineState& s) {
  if (s.effects.pause_ms > 0) WaitPumping(s, NowMs(s), s.effects.pause_ms, &RunMustEndPredicate);
}

// True when the four screen-sized pictures are there at the screen size, as the effects need.
// (A harness that runs commands without a scene has none.)
bool EffectPicturesReady(const EngineState& s) {
  for (const Surface* p : {&s.scene.screen_buffer, &s.scene.composition_buffer, &s.scene.scratch_surface,
                           &s.window_image.image}) {
    const DibImage& dib = p->dib;
    if (dib.empty() || dib.bits_per_pixel() != 24 || dib.width != s.screen.width || dib.height != s.screen.height)
      return false;
  }
  return true;
}

// The end of every effect that shows the new frame: the rectangle of the CompositionBuffer into
// the ScreenBuffer and the window.
void ShowNewFrame(EngineState& s, const PixelRect& rect) {
  CopySurfaceRect(s.scene.screen_buffer, rect.x1, rect.y1, RectWidth(rect), RectHeight(rect),
                  s.scene.composition_buffer, rect.x1, rect.y1);
  ShowScreenBufferArea(s, rect);
}

// The mask of kinds 15 and 18 tiled over the ScratchSurface; false when there is no mask to use
// (a picture with no pixels, or none loaded because load errors are off).
bool PrepareMask(EngineState& s, const std::string& specifier) {
  Surface mask;
  LoadPicture(s, mask, specifier);
  mask.trans_mode = TransMode::COPY;
  return TileMask(mask, s.scene.scratch_surface);
}

void PerformModuleEffect(EngineState& s, const EffectArgument& effect, const PixelRect& area, bool skipping) {
  const size_t slash = effect.image.find('/');
  const std::string path = effect.image.substr(0, slash);
  const std::string parameter = slash == std::string::npos ? std::string() : effect.image.substr(slash + 1);
  void* entry = path.empty() ? nullptr : DllCacheResolve(s.dlls, path, "Effect");
  if (!entry) FatalErrorf(s, "エラー", "エフェクトに指定したDLLが不正です");
  int64_t duration = effect.duration;
  if (s.effects.speed == 1) duration /= 2;
  if (skipping) duration /= 8;
  s.scene.dirty = DirtyRect{};
  if (IsEmptyRect(area)) return;
  // A duration that has come down to nothing makes the effect instant, as for the other kinds.
  const bool animated = duration > 0 && EffectPicturesReady(s);
  if (animated) {
    EffectRun run = EngineRun(s, area, static_cast<int32_t>(std::min<int64_t>(duration, INT32_MAX)));
    RunEffectModule(run, entry, parameter);
  }
  ShowNewFrame(s, area);
  s.scene.dirty = DirtyRect{};
  if (animated && !RunMustEnd(s)) Pause(s);
}

}  // namespace

bool EffectSkipHeld(EngineState& s) {
  // Without a back end (a script harness) no key can be held.
  return s.waits.skip_mode != 0 || (s.platform && SkipActive(s));
}

void PerformEffect(EngineState& s, const EffectArgument& effect, const PixelRect* rect) {
  int32_t kind = effect.kind;
  if (kind == 0) return;
  if (kind == kUndefinedEffectKind) FatalErrorf(s, "エラー", "未定義のエフェクトを使いました");
  const bool skipping = EffectSkipHeld(s);
  const PixelRect screen = FullRect(s.screen.width, s.screen.height);
  const PixelRect area = rect ? IntersectRects(*rect, screen) : screen;
  if (kind == 99 && (s.effects.speed == 2 || (skipping && s.effects.skip_cut))) kind = 1;
  if (kind == 99) {
    PerformModuleEffect(s, effect, area, skipping);
    return;
  }
  s.scene.dirty = DirtyRect{};
  int64_t duration = effect.duration;
  if (s.effects.speed == 1) duration /= 2;
  if (s.effects.speed == 2) kind = 1;
  if ((kind == 15 || kind == 18) && effect.image.empty())
    FatalErrorf(s, "エラー", "エフェクトの三番目の画像指定がありません。");
  if (skipping) {
    if (s.effects.skip_cut)
      kind = 1;
    else
      duration /= 8;
  }
  if (IsEmptyRect(area)) return;
  if (!IsKnownKind(kind)) FatalErrorf(s, "エラー", "不正なエフェクト番号です。EFFECT命令をチェックしてください。");
  // A duration that has come down to nothing (or was never above 0) makes the effect instant.
  if (duration <= 0 || !EffectPicturesReady(s)) kind = 1;

  EffectRun run = EngineRun(s, area, static_cast<int32_t>(std::min<int64_t>(duration, INT32_MAX)));
  switch (kind) {
    case 1: break;
    case 2: case 3: RunBlinds(run, false, kind == 3); break;
    case 4: case 5: RunBlinds(run, true, kind == 5); break;
    case 6: case 7: RunSweep(run, false, kind == 7); break;
    case 8: case 9: RunSweep(run, true, kind == 9); break;
    case 10: RunCrossfade(run); break;
    case 11: case 12: case 13: case 14: RunScroll(run, kind); break;
    case 15:
      if (PrepareMask(s, effect.image)) RunHardMaskWipe(run);
      break;
    case 18:
      if (PrepareMask(s, effect.image)) RunSoftMaskWipe(run);
      break;
    case 17: RunMosaic(run, true); break;
    case 16: case 90:
      // The old frame (mosaic, or as it was) stays; the new one waits for the next update.
      if (kind == 16) RunMosaic(run, false); else RunHold(run);
      if (!RunMustEnd(s)) Pause(s);
      AddDirtyScreen(s);
      return;
  }
  ShowNewFrame(s, area);
  if (kind != 1 && !RunMustEnd(s)) Pause(s);
}

void PerformFlushout(EngineState& s, int32_t duration) {
  if (!EffectPicturesReady(s)) return;
  EffectRun run = EngineRun(s, FullRect(s.screen.width, s.screen.height), duration);
  RunFlushout(run, s.scene.background);
}
