#pragma once
// The platform back end: the one door through which the engine reaches windows, input, the clock
// and message boxes. Two implementations exist: the real one over SDL2 and a headless one with a
// virtual clock, injected input and scripted message-box answers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"

enum class MessageKind : int32_t {
  None = 0,
  Quit,          // the process should end (all windows gone)
  CloseRequest,  // the user asked to close the main window
  Paint,         // the window needs its contents again
  Timer,         // the 30 ms housekeeping timer (coalesced: at most one pending)
  MouseMove,     // x, y in client (screen-surface) coordinates
  LButtonDown,
  LButtonUp,
  RButtonDown,
  RButtonUp,
  MButtonDown,
  MButtonUp,
  MouseWheel,    // wheel: +1 away from the user, -1 towards
  KeyDown,       // key: Windows virtual-key code; lparam has kKeyAltContext while Alt is held
  KeyUp,
  Char,          // key: the character a key press typed (made by the message pump from KeyDown)
  MenuCommand,   // id: menu item id
  Restored,      // the window came back from being minimised
  ChildExited,   // a program started by winexec ended; id = its token, wparam = exit status (-1: failed start)
  Posted,        // id, wparam, lparam: a message posted by the engine itself
  TextInput,     // text: characters typed through the keyboard or the input method (UTF-8)
  TextEditing,   // text: the input method's unfinished composition (UTF-8); empty when it ends
  FocusOut,      // the main window lost the foreground
  FocusIn,       // the main window is the foreground window again
  JoypadDown,    // headless only: key = the button (JoypadButton) of the scripted controller
  JoypadUp,
};

// The controller's buttons in the order of JoypadState, for the headless runner's pad events.
enum JoypadButton : int32_t {
  kPadUp, kPadDown, kPadLeft, kPadRight, kPadSouth, kPadEast, kPadWest, kPadNorth, kPadBack, kPadStart,
  kPadButtonCount
};

// Bit 29 of a key message's lparam, the context code: Alt was held when the key went down or up
// (the Alt key's own down message included). Lets Alt+Enter be told from the message itself.
constexpr int32_t kKeyAltContext = 1 << 29;

struct PlatformMessage {
  MessageKind kind = MessageKind::None;
  int32_t x = 0, y = 0;
  int32_t key = 0;
  int32_t wheel = 0;
  int32_t id = 0;
  int32_t wparam = 0, lparam = 0;
  std::string text;  // TextInput, TextEditing
};

// The state of the first game controller: directions from the pad or the left stick, and the
// buttons in the controller's own layout (south, east, west, north, back, start).
struct JoypadState {
  bool connected = false;
  bool up = false, down = false, left = false, right = false;
  bool south = false, east = false, west = false, north = false, back = false, start = false;
};

// Message-box styles and answers, with the values of the original platform.
enum : int32_t {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNo = 0x4,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30,
  kMbIconInfo = 0x40,
};
enum : int32_t { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// A few Windows virtual-key codes used by the engine and by scripts.
enum : int32_t {
  kVkLButton = 0x01, kVkRButton = 0x02, kVkMButton = 0x04, kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D,
  kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12, kVkEscape = 0x1B, kVkSpace = 0x20,
  kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26,
  kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E, kVkF1 = 0x70, kVkF10 = 0x79,
};

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  virtual bool IsHeadless() const = 0;

  // The one millisecond clock (timeGetTime / GetTickCount). Wraps like a 32-bit tick count.
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // Called by a message pump that found no message: the virtual clock advances 1 ms so that
  // every polling wait ends; the real clock does nothing.
  virtual void IdleTick() = 0;

  // Takes the next input or window event that is due, if any.
  virtual bool PollEvent(PlatformMessage& out) = 0;
  // GetAsyncKeyState: is the key (virtual-key code, mouse buttons included) held down now.
  virtual bool IsKeyDown(int32_t vk) = 0;
  virtual void GetMousePosition(int32_t& x, int32_t& y) = 0;
  virtual void SetMousePosition(int32_t x, int32_t y) = 0;
  // Whether the main window is the foreground window (has the keyboard focus).
  virtual bool IsForeground() { return true; }

  // The mouse pointer over the window: hidden or shown, and its picture: rows top-down of B, G,
  // R, A bytes with the hot spot, or null for the standard arrow.
  virtual void SetPointerVisible(bool visible) { (void)visible; }
  virtual void SetPointerImage(const uint8_t* bgra, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) {
    (void)bgra, (void)width, (void)height, (void)hot_x, (void)hot_y;
  }

  // Text input for an edit field: while on, typed characters (and the input method's results)
  // arrive as TextInput messages; the rectangle (client coordinates) tells the input method
  // where the field is.
  virtual void StartTextInput(int32_t x, int32_t y, int32_t width, int32_t height) {
    (void)x, (void)y, (void)width, (void)height;
  }
  virtual void StopTextInput() {}

  // The clipboard's text (UTF-8; empty when it holds none) and replacing it.
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(const std::string& utf8) { (void)utf8; }

  // The first game controller, read now.
  virtual JoypadState ReadJoypad() { return {}; }

  // The main window. Sizes are the client size (the screen surface). The window starts hidden.
  // CreateMainWindow returns false when no window could be made (the reason is on stderr).
  virtual bool CreateMainWindow(int32_t width, int32_t height) = 0;
  virtual void ResizeMainWindow(int32_t width, int32_t height) = 0;
  virtual void SetWindowTitle(const std::string& title_sjis) = 0;
  virtual void ShowMainWindow(bool show) = 0;
  // Desktop full screen (no video-mode change; the frame is scaled to the display) or back to a
  // window centred on the desktop. False when the switch failed and nothing changed.
  virtual bool SetFullScreen(bool full) = 0;
  virtual void MinimizeWindow() = 0;
  // The strip above the screen area that holds the engine-drawn menu bar in window mode (0: no
  // strip). Mouse positions on it come with y < 0. In full-screen mode there is no strip: the bar
  // is drawn over the top of the screen area.
  virtual void SetMenuStripHeight(int32_t height) = 0;
  virtual void DestroyMainWindow() = 0;
  // Shows a frame: bottom-up rows of BGR24 pixels with the given stride in bytes.
  virtual void PresentFrame(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride) = 0;
  // Shows the engine's own drawing over the frame: the menu bar, open menus and dialogs. Rows
  // top-down of B, G, R, A bytes (A 0 = transparent), covering the strip and the screen area in
  // window mode, the screen area in full-screen mode. Null removes it.
  virtual void PresentOverlay(const uint8_t* bgra, int32_t width, int32_t height) = 0;
  // Whether anyone can see the overlay. When not, the engine skips drawing it (the menu bar's
  // text would otherwise load the installed fonts for nothing).
  virtual bool ShowsOverlay() const { return true; }
  // Refresh rate of the display showing the window, in Hz; frames are sent at most this often.
  virtual int32_t DisplayRefreshHz() { return 60; }

  // MessageBoxA: texts in Shift_JIS; returns kIdOk, kIdCancel, kIdYes or kIdNo.
  virtual int32_t MessageBox(const std::string& text_sjis, const std::string& caption_sjis, int32_t style) = 0;

  // Bits per pixel of the screen; the engine refuses palette screens (1, 4, 8).
  virtual int32_t ScreenBitsPerPixel() = 0;

  // The sound output device (platform/audio_device.h); null when there is none. The headless
  // back end has none: the engine renders its sound on the virtual clock.
  virtual std::unique_ptr<AudioDevice> OpenAudioDevice(AudioRenderFunction render, void* context, std::string* error) {
    if (error) *error = "no audio device";
    return nullptr;
  }
};

// One timed input event of the headless runner, in virtual milliseconds.
struct ScriptedInput {
  uint32_t at_ms = 0;
  PlatformMessage message;
};

// The headless back end is described in platform/headless_backend.h (clock start, input timing,
// message-box answers when the list runs out, the frame and window accessors for tests).
struct HeadlessOptions {
  std::vector<ScriptedInput> inputs;        // at_ms counts from the start of the run; stably sorted on use
  std::vector<int32_t> answers;             // message-box answers in order (kIdYes, ...)
  int32_t screen_bits_per_pixel = 32;       // test hook for the colour-depth check
  bool full_screen_unavailable = false;     // test hook: switching to full screen fails
  bool keeps_overlay = true;                // false: nothing reads the overlay (the headless runner)
};

std::unique_ptr<PlatformBackend> CreateHeadlessBackend(HeadlessOptions options);
// Initialises SDL's video subsystem; null (with the reason in *error when given) if that fails.
std::unique_ptr<PlatformBackend> CreateSdlBackend(std::string* error = nullptr);

// Parses the headless input file format: one event a line, "<ms> <event> [args]", where event is
// click, rclick, mclick, ldown, lup, move X Y, wheel N, key NAME [HOLD_MS], keydown NAME,
// keyup NAME, pad BUTTON [HOLD_MS], paddown BUTTON, padup BUTTON (a game controller's UP, DOWN,
// LEFT, RIGHT, SOUTH, EAST, WEST, NORTH, BACK, START), text TEXT (the rest of the line after one
// blank, UTF-8), focus out, focus in, close, menu ID; blank lines and lines starting with '#' are ignored. Event and key names are
// case-insensitive. click, rclick, mclick and key become two inputs (button or key down, then up,
// the key's up HOLD_MS later, default 0; the headless back end keeps every press down for at
// least one poll step); the button and wheel inputs carry no position: the headless back end
// gives them the mouse position current when they are delivered. The result is stably sorted by
// time. Returns false and sets error ("line N: ...") on a bad line.
bool ParseScriptedInput(const std::string& text, std::vector<ScriptedInput>& out, std::string& error);
// Maps a controller button name (UP ... START, case-insensitive) to its JoypadButton; -1 if unknown.
int32_t JoypadButtonFromName(const std::string& name);
// Maps a key name (RETURN, ESCAPE, SPACE, UP, A, F1, ...) to its virtual-key code; -1 if unknown.
int32_t VirtualKeyFromName(const std::string& name);
