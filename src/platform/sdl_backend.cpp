// The real back end over SDL2: one window showing the engine's frame scaled to fit, SDL input
// translated to the engine's messages, SDL's millisecond clock and message boxes.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/engine_modules.h"
#include "platform/frame_convert.h"
#include "platform/letterbox.h"
#include "platform/message_box_style.h"
#include "platform/sdl_keymap.h"
#include "platform/sjis.h"

namespace {

// Shows the engine's picture in an SDL window and turns SDL events into engine messages.
// PresentFrame and PresentOverlay each update a texture, and RenderLastFrame composes both, so a
// resize or exposure can be redrawn without the engine. The picture and the menu strip above it
// form one canvas, which is letterboxed into the window; ToSurface applies the same layout
// backwards to mouse positions, so drawing and input must agree on canvas size and strip.
// PollEvent feeds Translate, which drops what the engine has no message for. The video subsystem
// must be running before an object is made, since the destructor shuts it down.
class SdlBackend final : public PlatformBackend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override {
    // The window and what hangs on it go first, because they need the video subsystem that is shut
    // down last.
    DestroyMainWindow();
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    if (controllers_on_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool IsHeadless() const override { return false; }

  // The cut to 32 bits wraps to 0 after 2^32 ms, about 49.7 days. Unsigned subtraction of two
  // readings still gives the right interval across the wrap.
  uint32_t NowMs() override { return static_cast<uint32_t>(SDL_GetTicks64()); }
  void SleepMs(uint32_t ms) override { SDL_Delay(ms); }
  void IdleTick() override {}

  bool PollEvent(PlatformMessage& out) override {
    SDL_Event event;
    // Events that Translate rejects are skipped, so false means the queue is empty and not merely
    // that one event was of no use. Translate resets `out` even for a rejected event.
    while (SDL_PollEvent(&event)) {
      if (Translate(event, out)) return true;
    }
    return false;
  }

  bool IsKeyDown(int32_t vk) override {
    uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    if (vk == kVkLButton) return (buttons & SDL_BUTTON_LMASK) != 0;
    if (vk == kVkRButton) return (buttons & SDL_BUTTON_RMASK) != 0;
    if (vk == kVkMButton) return (buttons & SDL_BUTTON_MMASK) != 0;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // One virtual key may stand for several SDL keys, and any of them being held counts. SDL's
    // state array is indexed by scancode, hence the conversion from keycode and the bound check
    // against `count`.
    for (int32_t keycode : SdlKeycodesForVirtualKey(vk)) {
      SDL_Scancode scancode = SDL_GetScancodeFromKey(keycode);
      if (scancode > SDL_SCANCODE_UNKNOWN && scancode < count && state[scancode]) return true;
    }
    return false;
  }

  void GetMousePosition(int32_t& x, int32_t& y) override {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    ToSurface(wx, wy, x, y);
  }

  void SetMousePosition(int32_t x, int32_t y) override {
    if (window_ == nullptr) return;
    int32_t wx = 0, wy = 0;
    int32_t cw = 0, ch = 0;
    CanvasSize(cw, ch);
    // The caller's y counts from the top of the screen area, but the canvas starts with the strip:
    // with a strip of 20, y = 0 is canvas row 20.
    SurfaceToWindow(WindowBox(), cw, ch, x, y + Strip(), wx, wy);
    SDL_WarpMouseInWindow(window_, wx, wy);
  }

  bool IsForeground() override {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }

  void SetPointerVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void SetPointerImage(const uint8_t* bgra, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) override {
    SDL_Cursor* made = nullptr;
    if (bgra != nullptr && width > 0 && height > 0) {
      // This surface only borrows the caller's pixels; the colour cursor made from it has its own
      // copy, so `bgra` need not outlive the call.
      SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bgra), width, height, 32,
                                                                width * 4, SDL_PIXELFORMAT_BGRA32);
      if (picture != nullptr) {
        made = SDL_CreateColorCursor(picture, hot_x, hot_y);
        SDL_FreeSurface(picture);
      }
    }
    // The new pointer is put in place before the old one is freed, so the cursor in use is never
    // the one being released. No image, or a failure to make one, brings back the default pointer.
    SDL_SetCursor(made != nullptr ? made : SDL_GetDefaultCursor());
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    cursor_ = made;
  }

  void StartTextInput(int32_t x, int32_t y, int32_t width, int32_t height) override {
    int32_t cw = 0, ch = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    CanvasSize(cw, ch);
    SurfaceToWindow(WindowBox(), cw, ch, x, y + Strip(), x1, y1);
    // Both corners are mapped, rather than the size alone, so that the rectangle follows the
    // window's scaling. SDL uses it to place the input method's windows near the edit field.
    SurfaceToWindow(WindowBox(), cw, ch, x + width, y + height + Strip(), x2, y2);
    SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
  }
  void StopTextInput() override { SDL_StopTextInput(); }

  std::string ClipboardText() override {
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    // SDL hands over ownership of the string, which has to go back through SDL_free once it is
    // copied.
    SDL_free(text);
    return out;
  }
  void SetClipboardText(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }

  JoypadState ReadJoypad() override {
    JoypadState pad;
    // The subsystem starts on the first read. If that fails the flag stays false, so each later
    // read tries again and meanwhile reports an unconnected pad.
    if (!controllers_on_) {
      controllers_on_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
      if (!controllers_on_) return pad;
    }
    SDL_GameControllerUpdate();
    // A controller that was unplugged is closed before the search below, so another one can take
    // over within the same call.
    if (controller_ != nullptr && !SDL_GameControllerGetAttached(controller_)) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    // The first device that opens as a game controller is kept until it is detached; others are
    // ignored meanwhile.
    for (int i = 0; controller_ == nullptr && i < SDL_NumJoysticks(); ++i) {
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
    if (controller_ == nullptr) return pad;
    auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(controller_, b) != 0; };
    // The left stick counts as a direction past half of its travel.
    constexpr int kHalf = 16384;
    const int sx = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    const int sy = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
    pad.connected = true;
    pad.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP) || sy <= -kHalf;
    pad.down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || sy >= kHalf;
    pad.left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || sx <= -kHalf;
    pad.right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || sx >= kHalf;
    pad.south = button(SDL_CONTROLLER_BUTTON_A);
    pad.east = button(SDL_CONTROLLER_BUTTON_B);
    pad.west = button(SDL_CONTROLLER_BUTTON_X);
    pad.north = button(SDL_CONTROLLER_BUTTON_Y);
    pad.back = button(SDL_CONTROLLER_BUTTON_BACK);
    pad.start = button(SDL_CONTROLLER_BUTTON_START);
    return pad;
  }

  bool CreateMainWindow(int32_t width, int32_t height) override {
    DestroyMainWindow();
    client_w_ = width;
    client_h_ = height;
    // SDL reads this hint when a texture is created, so it has to be set before the first frame or
    // overlay arrives.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    full_screen_ = false;
    // The window starts hidden until ShowMainWindow. The strip is added to the client height, so
    // the engine's own area keeps the size it asked for.
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height + strip_,
                               SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
      std::fprintf(stderr, "cannot create the window: %s\n", SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // When no default renderer can be had, the software one is tried before giving up. If that
    // fails too, the window is destroyed again, so failure leaves nothing half made.
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
      std::fprintf(stderr, "cannot create a renderer for the window: %s\n", SDL_GetError());
      DestroyMainWindow();
      return false;
    }
    // Typed text is wanted only while an edit field is open (StartTextInput).
    SDL_StopTextInput();
    return true;
  }

  void ResizeMainWindow(int32_t width, int32_t height) override {
    client_w_ = width;
    client_h_ = height;
    // In full-screen mode the new size is only remembered; SetFullScreen(false) applies it on the
    // way back.
    if (window_ == nullptr || full_screen_) return;
    SDL_SetWindowSize(window_, width, height + strip_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }

  void SetWindowTitle(const std::string& title_sjis) override {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, SjisToUtf8(title_sjis).c_str());
  }

  void ShowMainWindow(bool show) override {
    if (window_ == nullptr) return;
    if (show) {
      SDL_ShowWindow(window_);
    } else {
      SDL_HideWindow(window_);
    }
  }

  bool SetFullScreen(bool full) override {
    if (window_ == nullptr) return false;
    if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      std::fprintf(stderr, "cannot switch full-screen mode: %s\n", SDL_GetError());
      return false;
    }
    // Changed only after SDL has agreed, because Strip() and with it all coordinate mapping depend
    // on this flag.
    full_screen_ = full;
    if (!full) {
      SDL_SetWindowSize(window_, client_w_, client_h_ + strip_);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Entering or leaving full screen changes both the window size and the presence of the strip,
    // so the layout is drawn anew at once.
    RenderLastFrame();
    return true;
  }

  void MinimizeWindow() override {
    if (window_ != nullptr) SDL_MinimizeWindow(window_);
  }

  void SetMenuStripHeight(int32_t height) override {
    if (height == strip_) return;
    // The height is stored even without a window or in full-screen mode, for the next window or
    // the return to window mode.
    strip_ = height;
    if (window_ == nullptr || full_screen_) return;
    SDL_SetWindowSize(window_, client_w_, client_h_ + strip_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    RenderLastFrame();
  }

  void DestroyMainWindow() override {
    // Textures belong to the renderer and the renderer to the window, so they are destroyed in
    // that order. Every pointer is cleared, which makes a second call harmless: CreateMainWindow
    // and the destructor both call this without checking.
    if (overlay_ != nullptr) SDL_DestroyTexture(overlay_);
    overlay_ = nullptr;
    overlay_w_ = overlay_h_ = 0;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    texture_w_ = texture_h_ = 0;
  }

  void PresentFrame(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride) override {
    // A row holds three bytes a pixel, so a shorter stride would make the conversion read beyond
    // its row.
    if (renderer_ == nullptr || pixels == nullptr || width <= 0 || height <= 0 || stride < width * 3) return;
    // The texture is kept from frame to frame and made anew only when the frame size changes.
    if (texture_ == nullptr || texture_w_ != width || texture_h_ != height) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
      texture_w_ = texture_ ? width : 0;
      texture_h_ = texture_ ? height : 0;
      if (texture_ == nullptr) {
        std::fprintf(stderr, "cannot create the frame texture: %s\n", SDL_GetError());
        return;
      }
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &locked, &pitch) != 0) {
      std::fprintf(stderr, "cannot update the frame texture: %s\n", SDL_GetError());
      return;
    }
    // Locked texture memory is for writing only and need not hold the previous frame, so the whole
    // picture is written each time. Its rows may be longer than width * 4, which is why `pitch` is
    // passed on.
    ConvertBottomUpBgr24ToXrgb32(pixels, width, height, stride, static_cast<uint8_t*>(locked), pitch);
    SDL_UnlockTexture(texture_);
    RenderLastFrame();
  }

  void PresentOverlay(const uint8_t* bgra, int32_t width, int32_t height) override {
    if (renderer_ == nullptr) return;
    if (bgra == nullptr || width <= 0 || height <= 0) {
      // Hiding keeps the texture, so showing an overlay of the same size again needs no new one.
      overlay_shown_ = false;
      RenderLastFrame();
      return;
    }
    if (overlay_ == nullptr || overlay_w_ != width || overlay_h_ != height) {
      if (overlay_ != nullptr) SDL_DestroyTexture(overlay_);
      // B, G, R, A bytes in memory are the 32-bit ARGB format on a little-endian machine.
      overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
      overlay_w_ = overlay_ ? width : 0;
      overlay_h_ = overlay_ ? height : 0;
      if (overlay_ == nullptr) {
        std::fprintf(stderr, "cannot create the overlay texture: %s\n", SDL_GetError());
        return;
      }
      SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(overlay_, nullptr, bgra, width * 4);
    overlay_shown_ = true;
    // Found once for each new overlay, so that repeated redraws of the same one need not search
    // its pixels.
    overlay_bounds_ = OpaqueBounds(bgra, width, height);
    RenderLastFrame();
  }

  // The button ids are the engine's own answer codes, so the pressed id can be returned as it is.
  // In the two-button sets Return picks the agreeing button and Escape the refusing one; a lone OK
  // button takes both keys.
  int32_t MessageBox(const std::string& text_sjis, const std::string& caption_sjis, int32_t style) override {
    MessageBoxButtons buttons = ButtonsOfStyle(style);
    std::vector<SDL_MessageBoxButtonData> button_data;
    const int both_keys = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (buttons) {
      case MessageBoxButtons::Ok:
        button_data = {{static_cast<Uint32>(both_keys), kIdOk, "OK"}};
        break;
      case MessageBoxButtons::OkCancel:
        button_data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdOk, "OK"},
                       {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdCancel, "キャンセル"}};
        break;
      case MessageBoxButtons::YesNo:
        button_data = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdYes, "はい"},
                       {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdNo, "いいえ"}};
        break;
    }
    // These strings must live until the box is closed, because the message data holds only
    // pointers into them.
    std::string text = SjisToUtf8(text_sjis);
    std::string caption = SjisToUtf8(caption_sjis);
    SDL_MessageBoxData data{};
    // The icon is chosen by bits 4 to 7 of the style, apart from the low four bits that choose the
    // buttons.
    switch (style & 0xF0) {
      case kMbIconError: data.flags = SDL_MESSAGEBOX_ERROR; break;
      case kMbIconWarning: data.flags = SDL_MESSAGEBOX_WARNING; break;
      default: data.flags = SDL_MESSAGEBOX_INFORMATION; break;
    }
    data.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // The box is attached to the main window only while that is visible; otherwise it stands
    // alone.
    bool shown = window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
    data.window = shown ? window_ : nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(button_data.size());
    data.buttons = button_data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
      // No way to ask: say what would have been asked and take the answer that changes nothing.
      int32_t answer = CautiousAnswer(buttons);
      std::fprintf(stderr, "[message box] %s\n%s\n[answer] %s (cannot show a message box: %s)\n", caption.c_str(),
                   text.c_str(), AnswerName(answer), SDL_GetError());
      return answer;
    }
    if (pressed < 0) return CautiousAnswer(buttons);  // closed without choosing
    return pressed;
  }

  int32_t DisplayRefreshHz() override {
    int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_DisplayMode mode{};
    // 60 stands in when the display cannot be queried or reports no rate, so the result is always
    // positive.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
  }

  int32_t ScreenBitsPerPixel() override {
    int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.format == SDL_PIXELFORMAT_UNKNOWN) return 32;
    int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return bits > 0 ? bits : 32;
  }

  std::unique_ptr<AudioDevice> OpenAudioDevice(AudioRenderFunction render, void* context, std::string* error) override {
    return OpenSdlAudioDevice(render, context, error);
  }

 private:
  // The size of what is shown: the last frame, or the client size before the first frame.
  void SurfaceSize(int32_t& w, int32_t& h) const {
    w = texture_ != nullptr ? texture_w_ : client_w_;
    h = texture_ != nullptr ? texture_h_ : client_h_;
  }

  // The menu strip above the screen area: there in window mode only.
  int32_t Strip() const { return full_screen_ ? 0 : strip_; }

  // What is scaled into the window: the strip and the screen area below it.
  void CanvasSize(int32_t& w, int32_t& h) const {
    SurfaceSize(w, h);
    h += Strip();
  }

  // The letterbox of the canvas in window coordinates (those of mouse events).
  LetterboxRect WindowBox() const {
    int ww = 0, wh = 0;
    // Without a window both sizes stay 0; FitLetterbox then returns an empty box instead of
    // dividing by zero.
    if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
    int32_t cw = 0, ch = 0;
    CanvasSize(cw, ch);
    return FitLetterbox(cw, ch, ww, wh);
  }

  // A window position to screen-area coordinates; the strip has y < 0.
  void ToSurface(int32_t wx, int32_t wy, int32_t& sx, int32_t& sy) const {
    int32_t cw = 0, ch = 0;
    CanvasSize(cw, ch);
    WindowToSurface(WindowBox(), cw, ch, wx, wy, sx, sy);
    // The mapping clamps to the canvas, strip included. With a strip of 20, canvas row 5 becomes y
    // = -15 and row 20 becomes y = 0.
    sy -= Strip();
  }

  // Draws the frame held in the texture below the strip and the overlay over both, scaled into
  // the window's drawable area with bars.
  void RenderLastFrame() {
    if (renderer_ == nullptr) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole picture is rebuilt each time, because the back buffer's content is not kept after
    // a present; the clear also paints the black bars.
    SDL_RenderClear(renderer_);
    int ow = 0, oh = 0;
    // The renderer's output size is in pixels and may differ from the window size that mouse
    // positions use, so the box is worked out here and not taken from WindowBox.
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    int32_t cw = 0, ch = 0;
    CanvasSize(cw, ch);
    LetterboxRect box = FitLetterbox(cw, ch, ow, oh);
    if (texture_ != nullptr && ch > 0) {
      // The strip's share of the scaled height: a strip of 20 in a canvas 620 high, shown at 1240,
      // takes 40 and leaves 1200 for the frame. The product is made in 64 bits so that it cannot
      // overflow.
      int32_t top = static_cast<int32_t>(int64_t{Strip()} * box.height / ch);
      SDL_Rect dest{box.x, box.y + top, box.width, box.height - top};
      SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    }
    if (overlay_ != nullptr && overlay_shown_ && overlay_bounds_.width > 0 && overlay_w_ > 0 && overlay_h_ > 0) {
      // Only the part that holds something (the bar, an open menu or dialog) is blended. One
      // transparent pixel around it keeps the scaled edges as a full-size copy draws them.
      const PixelBounds& b = overlay_bounds_;
      const int32_t x1 = std::max(b.x - 1, 0), y1 = std::max(b.y - 1, 0);
      // x2 and y2 lie one past the last column and row, and the limits keep the added border
      // inside the texture.
      const int32_t x2 = std::min(b.x + b.width + 1, overlay_w_), y2 = std::min(b.y + b.height + 1, overlay_h_);
      auto scale_x = [&](int32_t x) { return box.x + static_cast<int32_t>(int64_t{x} * box.width / overlay_w_); };
      auto scale_y = [&](int32_t y) { return box.y + static_cast<int32_t>(int64_t{y} * box.height / overlay_h_); };
      SDL_Rect source{x1, y1, x2 - x1, y2 - y1};
      // The size is the difference of two scaled edges, not a scaled size, so rounding matches a
      // full-size copy. With 3 overlay pixels over 5 window pixels, column 1 runs from 1 to 3 and
      // is 2 wide, where scaling its width alone would give 1.
      SDL_Rect dest{scale_x(x1), scale_y(y1), scale_x(x2) - scale_x(x1), scale_y(y2) - scale_y(y1)};
      SDL_RenderCopy(renderer_, overlay_, &source, &dest);
    }
    SDL_RenderPresent(renderer_);
  }

  bool IsOurWindow(uint32_t window_id) const {
    return window_ != nullptr && window_id == SDL_GetWindowID(window_);
  }

  bool Translate(const SDL_Event& event, PlatformMessage& out) {
    // A fresh message keeps fields of an earlier event, such as text or a key, out of this one.
    out = PlatformMessage{};
    switch (event.type) {
      case SDL_QUIT:
        // Also what closing the only window produces; the window's own close event is ignored so
        // that one click on the close box asks once.
        out.kind = MessageKind::CloseRequest;
        return true;
      case SDL_WINDOWEVENT:
        if (!IsOurWindow(event.window.windowID)) return false;
        // The last frame is drawn again right away, and the engine still gets a Paint message.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          RenderLastFrame();
          out.kind = MessageKind::Paint;
          return true;
        }
        // Only a window that was minimised reports coming back: the display-mode switches send
        // restore events of their own, which must not look like the player restoring it.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          out.kind = event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? MessageKind::FocusOut : MessageKind::FocusIn;
          return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
        if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
          minimised_ = false;
          out.kind = MessageKind::Restored;
          return true;
        }
        return false;
      case SDL_MOUSEMOTION:
        if (!IsOurWindow(event.motion.windowID)) return false;
        out.kind = MessageKind::MouseMove;
        ToSurface(event.motion.x, event.motion.y, out.x, out.y);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (!IsOurWindow(event.button.windowID)) return false;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) {
          out.kind = down ? MessageKind::LButtonDown : MessageKind::LButtonUp;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
          out.kind = down ? MessageKind::RButtonDown : MessageKind::RButtonUp;
        } else if (event.button.button == SDL_BUTTON_MIDDLE) {
          out.kind = down ? MessageKind::MButtonDown : MessageKind::MButtonUp;
        } else {
          return false;
        }
        ToSurface(event.button.x, event.button.y, out.x, out.y);
        return true;
      }
      case SDL_MOUSEWHEEL: {
        if (!IsOurWindow(event.wheel.windowID)) return false;
        int32_t steps = event.wheel.y;
        // A flipped wheel reports its steps with the opposite sign, so turning them back keeps one
        // meaning for positive steps.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps == 0) return false;  // horizontal scrolling only
        out.kind = MessageKind::MouseWheel;
        out.wheel = steps;
        int wx = 0, wy = 0;
        // The step count comes from the event but the position from the current mouse state, which
        // is in window coordinates and needs the same mapping as other mouse messages.
        SDL_GetMouseState(&wx, &wy);
        ToSurface(wx, wy, out.x, out.y);
        return true;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int32_t vk = VirtualKeyFromSdlKeycode(event.key.keysym.sym);
        // Keys without a virtual key are dropped here.
        if (vk < 0) return false;
        out.kind = event.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp;
        out.key = vk;
        // Tells the engine that Alt was held during the key event, as a flag beside the key code.
        if ((event.key.keysym.mod & KMOD_ALT) != 0) out.lparam = kKeyAltContext;
        return true;
      }
      case SDL_TEXTINPUT:
        if (!IsOurWindow(event.text.windowID)) return false;
        out.kind = MessageKind::TextInput;
        // SDL delivers UTF-8, and the text is copied because the event's buffer is reused by later
        // polls.
        out.text = event.text.text;
        return true;
      case SDL_TEXTEDITING:
        if (!IsOurWindow(event.edit.windowID)) return false;
        out.kind = MessageKind::TextEditing;
        out.text = event.edit.text;
        return true;
      default:
        return false;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int32_t texture_w_ = 0, texture_h_ = 0;
  // The size the engine asked for, without the strip. It is kept through full-screen mode to
  // restore the window, and stands for the frame size while there is no texture.
  int32_t client_w_ = 0, client_h_ = 0;
  SDL_Texture* overlay_ = nullptr;
  int32_t overlay_w_ = 0, overlay_h_ = 0;
  bool overlay_shown_ = false;
  PixelBounds overlay_bounds_;  // where the overlay is not transparent
  // The requested strip height; layout code goes through Strip(), which gives 0 in full-screen
  // mode.
  int32_t strip_ = 0;
  bool full_screen_ = false;
  bool minimised_ = false;
  SDL_Cursor* cursor_ = nullptr;            // the custom pointer, if any
  bool controllers_on_ = false;             // the game-controller subsystem, started on first use
  SDL_GameController* controller_ = nullptr;
};

}  // namespace

// The entry of the SDL module (platform/engine_modules.h); CreateSdlBackend calls it.
MORVANE_MODULE_ENTRY PlatformBackend* MorvaneCreateSdlBackend(std::string* error) {
  // The engine handles termination signals itself (platform/termination.h); SDL would turn them
  // into a quit event that nothing reads while a script computes.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // This start is balanced by the destructor of SdlBackend, so the object is made only once it has
  // succeeded. On failure the result is null, with SDL's reason in `error` if the caller passed
  // one.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error != nullptr) *error = SDL_GetError();
    return nullptr;
  }
  // The caller owns the returned object and ends the back end by deleting it.
  return new SdlBackend();
}
