#pragma once
// The headless back end: no window, a virtual clock, scripted input and scripted message-box
// answers, so that a game runs unattended and the same way every time.
//
// Clock: NowMs() starts at kHeadlessClockStartMs (so that a time of 0 never looks like a real
// reading) and moves only when the engine waits: SleepMs(n) adds n at once; IdleTick() (an empty
// pump) adds 1 unless the clock has moved since the previous IdleTick, so a wait that sleeps
// between its polls lasts exactly its sleeps.
// The clock wraps like a 32-bit tick count; elapsed time is kept in 64 bits, so input timing is
// exact across a wrap.
//
// Input: a scripted input with at_ms = t is due once t milliseconds of virtual time have passed
// since the start (NowMs() - kHeadlessClockStartMs >= t). PollEvent returns the due inputs one
// at a time in their order; then a pending Paint. Button and wheel messages get the mouse
// position current at delivery; MouseMove updates that position. Key and button state
// (IsKeyDown) changes as the down and up messages are delivered, so a button is "held" from its
// down message to its up message. A release is not delivered before its key or button has been
// down for kHeadlessMinimumPressMs (one poll step of the waits), so no injected press is too
// short to be seen; the inputs after it wait behind it. Key messages delivered while Alt is held carry kKeyAltContext.
//
// Controller: there is one once a JoypadDown was delivered; its buttons are held from their
// down to their up message, like keys (the same minimum press).
// Focus: the window is the foreground window except between a delivered FocusOut and FocusIn.
// The pointer, text-input and clipboard calls only record what they were given; the clipboard
// is the back end's own string.
//
// Window: the calls only record the state (HeadlessWindowState). Showing the window, and
// resizing it or switching full-screen mode while it is shown, queues one Paint (coalesced), as
// a real window asks to be painted then. SetMousePosition moves the mouse and queues a MouseMove.
//
// Message boxes: caption, text and answer are printed to stderr in UTF-8. Each box takes the
// next answer of the list. An answer that the box does not offer is read by its sense (kIdOk and
// kIdYes agree, kIdCancel and kIdNo refuse); an MB_OK box always answers kIdOk. When the list is
// exhausted the cautious answer is given: kIdOk for MB_OK, kIdCancel for MB_OKCANCEL, kIdNo for
// MB_YESNO.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

constexpr uint32_t kHeadlessClockStartMs = 1000;
constexpr int64_t kHeadlessMinimumPressMs = 5;

// The last frame given to PresentFrame, rows bottom-up as given, packed (stride = width * 3).
struct HeadlessFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  int64_t present_count = 0;  // frames presented so far

  // The blue, green, red bytes of the pixel at (x, y), y counted from the top.
  const uint8_t* PixelAt(int32_t x, int32_t y) const {
    return pixels.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  }
};

// The last overlay given to PresentOverlay: B, G, R, A rows top-down.
struct HeadlessOverlay {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  int64_t present_count = 0;

  const uint8_t* PixelAt(int32_t x, int32_t y) const {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

struct HeadlessWindow {
  bool created = false;
  int32_t width = 0;
  int32_t height = 0;
  std::string title_sjis;
  bool shown = false;
  bool full_screen = false;
  bool minimised = false;
  int32_t menu_strip_height = 0;
  bool foreground = true;       // focus out / focus in
  bool pointer_visible = true;
  int32_t pointer_width = 0, pointer_height = 0;  // 0: the standard arrow
  int32_t pointer_hot_x = 0, pointer_hot_y = 0;
  bool text_input_on = false;
  int32_t text_input_x = 0, text_input_y = 0, text_input_w = 0, text_input_h = 0;
};

// Accessors for tests and for the headless runner; null when the back end is not headless.
const HeadlessFrame* HeadlessLastFrame(PlatformBackend& backend);
const HeadlessWindow* HeadlessWindowState(PlatformBackend& backend);
const HeadlessOverlay* HeadlessLastOverlay(PlatformBackend& backend);
// Virtual milliseconds since the start (64-bit, never wraps); -1 when not headless.
int64_t HeadlessElapsedMs(PlatformBackend& backend);
// Scripted inputs not yet delivered (-1 when not headless): lets a runner tell when input is done.
int64_t HeadlessPendingInputs(PlatformBackend& backend);
