/*
 * Simulates a platform for unattended runs: a clock moved by the engine's own waits, scripted
 * inputs and message-box answers, and records of what was shown. Time ties it together: SleepMs
 * and IdleTick raise elapsed_ms_, PollEvent compares it with the next input's due time, and a
 * delivered message updates the mouse, key, pad and focus state that the query calls read. Window
 * calls change a recorded state and may queue one Paint, which PollEvent hands out when no input
 * can be delivered. The free functions at the end find the concrete back end behind the general
 * interface, so that tests can read those records.
 */
#include "platform/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "platform/message_box_style.h"
#include "platform/sjis.h"

namespace {

class HeadlessBackend final : public PlatformBackend {
 public:
  explicit HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {
    // PollEvent looks only at the entry at next_input_, so an unsorted script would let a late
    // entry block earlier ones. The stable sort keeps entries with equal times in script order,
    // such as a down and an up both at 200.
    std::stable_sort(options_.inputs.begin(), options_.inputs.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.at_ms < b.at_ms; });
  }

  bool IsHeadless() const override { return true; }

  // The sum is made in 64 bits and then cut to 32. With 4294966296 ms elapsed it is 4294967296,
  // and the caller reads 0.
  uint32_t NowMs() override { return static_cast<uint32_t>(kHeadlessClockStartMs + elapsed_ms_); }
  void SleepMs(uint32_t ms) override { elapsed_ms_ += ms; }
  // An empty pump right after a sleep costs nothing, so a wait that sleeps between its polls
  // lasts exactly its sleeps; empty pumps in a row (a loop that does not sleep) cost 1 ms each,
  // so such a loop still sees time pass.
  void IdleTick() override {
    // Started at -1, last_idle_at_ makes the first tick at time 0 free; a second one finds 0 == 0
    // and moves the clock to 1. SleepMs(0) does not move the clock, so the tick after it still
    // costs 1 ms.
    if (elapsed_ms_ == last_idle_at_) ++elapsed_ms_;
    last_idle_at_ = elapsed_ms_;
  }

  bool PollEvent(PlatformMessage& out) override {
    // A held-back release fails this test like an input that is not yet due, so a pending Paint
    // can overtake it although later inputs cannot.
    if (next_input_ < options_.inputs.size() && options_.inputs[next_input_].at_ms <= elapsed_ms_ &&
        !HeldBack(options_.inputs[next_input_].message)) {
      // out is a copy, so the position and flags that Deliver writes into it leave the script
      // entry unchanged.
      out = options_.inputs[next_input_++].message;
      Deliver(out);
      return true;
    }
    if (paint_pending_) {
      paint_pending_ = false;
      out = PlatformMessage{};
      out.kind = MessageKind::Paint;
      return true;
    }
    return false;
  }

  bool IsKeyDown(int32_t vk) override { return held_.count(vk) != 0; }

  void GetMousePosition(int32_t& x, int32_t& y) override {
    x = mouse_x_;
    y = mouse_y_;
  }

  void SetMousePosition(int32_t x, int32_t y) override {
    // The position changes at once, before the queued message is delivered. A scripted MouseMove
    // already due still comes first and moves the mouse away until this one brings it back.
    mouse_x_ = x;
    mouse_y_ = y;
    // A moved cursor reports itself like a real one, behind the inputs already due.
    ScriptedInput move;
    // Past the 32-bit range the stamp stays at UINT32_MAX, which is still below the elapsed time,
    // so the move is due immediately.
    move.at_ms = static_cast<uint32_t>(std::min<int64_t>(elapsed_ms_, UINT32_MAX));
    move.message.kind = MessageKind::MouseMove;
    move.message.x = x;
    move.message.y = y;
    // The search starts at the first undelivered entry, so next_input_ stays correct after the
    // insertion. With 50 ms elapsed and inputs waiting at 40, 50 and 70, the move goes between 50
    // and 70 and the list stays sorted.
    auto due_end = options_.inputs.begin() + static_cast<std::ptrdiff_t>(next_input_);
    while (due_end != options_.inputs.end() && due_end->at_ms <= elapsed_ms_) ++due_end;
    options_.inputs.insert(due_end, move);
  }

  bool IsForeground() override { return window_.foreground; }

  void SetPointerVisible(bool visible) override { window_.pointer_visible = visible; }
  void SetPointerImage(const uint8_t* bgra, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) override {
    // A null image or an empty size records zeros, which stand for the standard arrow. Only size
    // and hot spot are kept, not the pixels.
    const bool image = bgra != nullptr && width > 0 && height > 0;
    window_.pointer_width = image ? width : 0;
    window_.pointer_height = image ? height : 0;
    window_.pointer_hot_x = image ? hot_x : 0;
    window_.pointer_hot_y = image ? hot_y : 0;
  }

  void StartTextInput(int32_t x, int32_t y, int32_t width, int32_t height) override {
    window_.text_input_on = true;
    window_.text_input_x = x;
    window_.text_input_y = y;
    window_.text_input_w = width;
    window_.text_input_h = height;
  }
  void StopTextInput() override { window_.text_input_on = false; }

  JoypadState ReadJoypad() override {
    JoypadState pad;
    pad.connected = pad_connected_;
    // The order of this table is the button numbering of the pad messages: a JoypadDown with key 4
    // is held as kPadKeyBase + 4 and read back here as south. Reordering it would remap scripted
    // buttons.
    bool* held[kPadButtonCount] = {&pad.up,   &pad.down, &pad.left,  &pad.right, &pad.south,
                                   &pad.east, &pad.west, &pad.north, &pad.back,  &pad.start};
    for (int32_t i = 0; i < kPadButtonCount; ++i) *held[i] = held_.count(kPadKeyBase + i) != 0;
    return pad;
  }

  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& utf8) override { clipboard_ = utf8; }

  bool CreateMainWindow(int32_t width, int32_t height) override {
    // Everything else returns to its default, including the pointer state and the shown flag, so
    // the next ShowMainWindow(true) queues a Paint.
    const bool foreground = window_.foreground;
    window_ = HeadlessWindow{};
    window_.foreground = foreground;
    window_.created = true;
    window_.width = width;
    window_.height = height;
    return true;
  }
  void ResizeMainWindow(int32_t width, int32_t height) override {
    window_.width = width;
    window_.height = height;
    // Queued even when the size is the same as before, unlike the full-screen and menu-strip
    // calls, which compare first.
    if (window_.shown) paint_pending_ = true;
  }
  void SetWindowTitle(const std::string& title_sjis) override { window_.title_sjis = title_sjis; }
  void ShowMainWindow(bool show) override {
    if (show && !window_.shown) paint_pending_ = true;
    window_.shown = show;
  }
  bool SetFullScreen(bool full) override {
    // A refusal leaves the recorded state untouched; switching back to a window is not refused.
    if (full && options_.full_screen_unavailable) return false;
    if (full != window_.full_screen && window_.shown) paint_pending_ = true;
    window_.full_screen = full;
    if (!full) window_.minimised = false;
    return true;
  }
  void MinimizeWindow() override { window_.minimised = true; }
  void SetMenuStripHeight(int32_t height) override {
    if (height != window_.menu_strip_height && window_.shown) paint_pending_ = true;
    window_.menu_strip_height = height;
  }
  void DestroyMainWindow() override {
    // The focus and the pointer are the desktop's, kept for the tests that look after the run.
    HeadlessWindow kept = window_;
    window_ = HeadlessWindow{};
    window_.foreground = kept.foreground;
    window_.pointer_visible = kept.pointer_visible;
    window_.pointer_width = kept.pointer_width;
    window_.pointer_height = kept.pointer_height;
    window_.pointer_hot_x = kept.pointer_hot_x;
    window_.pointer_hot_y = kept.pointer_hot_y;
    // A Paint left over from the destroyed window would otherwise still come out of PollEvent.
    paint_pending_ = false;
  }

  void PresentFrame(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride) override {
    // A rejected frame leaves the previous frame and its count as they were.
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width * 3) return;
    size_t row_bytes = static_cast<size_t>(width) * 3;
    frame_.width = width;
    frame_.height = height;
    frame_.pixels.resize(row_bytes * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
      // Drops the padding between rows. For width 5 and stride 16, row 2 is read at byte 32 and
      // stored at byte 30.
      std::memcpy(frame_.pixels.data() + row_bytes * static_cast<size_t>(row),
                  pixels + static_cast<size_t>(stride) * static_cast<size_t>(row), row_bytes);
    }
    ++frame_.present_count;
  }

  void PresentOverlay(const uint8_t* bgra, int32_t width, int32_t height) override {
    // Counted before the check, so a call that clears the overlay counts as a presentation too.
    ++overlay_.present_count;
    if (bgra == nullptr || width <= 0 || height <= 0) {
      overlay_.width = overlay_.height = 0;
      overlay_.pixels.clear();
      return;
    }
    overlay_.width = width;
    overlay_.height = height;
    overlay_.pixels.assign(bgra, bgra + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  }

  int32_t MessageBox(const std::string& text_sjis, const std::string& caption_sjis, int32_t style) override {
    MessageBoxButtons buttons = ButtonsOfStyle(style);
    int32_t answer;
    const char* source;
    if (next_answer_ < options_.answers.size()) {
      // The list entry is used up even when FitAnswer turns it into another answer.
      answer = FitAnswer(buttons, options_.answers[next_answer_++]);
      source = "scripted";
    } else {
      answer = CautiousAnswer(buttons);
      source = "no answers left";
    }
    std::fprintf(stderr, "[message box] %s\n%s\n[answer] %s (%s)\n", SjisToUtf8(caption_sjis).c_str(),
                 SjisToUtf8(text_sjis).c_str(), AnswerName(answer), source);
    return answer;
  }

  int32_t ScreenBitsPerPixel() override { return options_.screen_bits_per_pixel; }
  bool ShowsOverlay() const override { return options_.keeps_overlay; }

  const HeadlessFrame& frame() const { return frame_; }
  const HeadlessOverlay& overlay() const { return overlay_; }
  const HeadlessWindow& window() const { return window_; }
  int64_t elapsed_ms() const { return elapsed_ms_; }
  int64_t pending_inputs() const { return static_cast<int64_t>(options_.inputs.size() - next_input_); }

 private:
  // A release waits until its key or button has been down for kHeadlessMinimumPressMs, so that a
  // wait that polls the key state between messages sees every press. Later inputs wait behind it.
  bool HeldBack(const PlatformMessage& m) const {
    int32_t vk = 0;
    switch (m.kind) {
      case MessageKind::LButtonUp: vk = kVkLButton; break;
      case MessageKind::RButtonUp: vk = kVkRButton; break;
      case MessageKind::MButtonUp: vk = kVkMButton; break;
      case MessageKind::KeyUp: vk = m.key; break;
      case MessageKind::JoypadUp: vk = kPadKeyBase + m.key; break;
      default: return false;
    }
    // A press at 100 holds its release back until the clock reads 105. A release without a
    // recorded press passes at once. The clock must move between polls, or a waiting release stays
    // where it is.
    auto it = pressed_at_.find(vk);
    return it != pressed_at_.end() && elapsed_ms_ < it->second + kHeadlessMinimumPressMs;
  }

  // Applies what a delivered message does to the mouse and key state.
  void Deliver(PlatformMessage& m) {
    switch (m.kind) {
      case MessageKind::MouseMove:
        mouse_x_ = m.x;
        mouse_y_ = m.y;
        break;
      case MessageKind::LButtonDown:
      case MessageKind::LButtonUp:
      case MessageKind::RButtonDown:
      case MessageKind::RButtonUp:
      case MessageKind::MButtonDown:
      case MessageKind::MButtonUp:
      case MessageKind::MouseWheel:
        m.x = mouse_x_;
        m.y = mouse_y_;
        break;
      default:
        break;
    }
    auto press = [&](int32_t vk) {
      held_.insert(vk);
      // A repeated down message restarts the minimum press: downs at 100 and 103 keep the release
      // waiting until 108.
      pressed_at_[vk] = elapsed_ms_;
    };
    auto release = [&](int32_t vk) {
      held_.erase(vk);
      pressed_at_.erase(vk);
    };
    switch (m.kind) {
      // Losing the focus releases nothing; held keys stay down until their own up messages.
      case MessageKind::FocusOut: window_.foreground = false; break;
      case MessageKind::FocusIn: window_.foreground = true; break;
      case MessageKind::LButtonDown: press(kVkLButton); break;
      case MessageKind::LButtonUp: release(kVkLButton); break;
      case MessageKind::RButtonDown: press(kVkRButton); break;
      case MessageKind::RButtonUp: release(kVkRButton); break;
      case MessageKind::MButtonDown: press(kVkMButton); break;
      case MessageKind::MButtonUp: release(kVkMButton); break;
      case MessageKind::KeyDown: press(m.key); break;
      case MessageKind::KeyUp: release(m.key); break;
      case MessageKind::JoypadDown:
        pad_connected_ = true;
        press(kPadKeyBase + m.key);
        break;
      case MessageKind::JoypadUp: release(kPadKeyBase + m.key); break;
      default: break;
    }
    // Tested after the state change above, so Alt's own KeyDown carries the flag and its KeyUp
    // does not.
    if ((m.kind == MessageKind::KeyDown || m.kind == MessageKind::KeyUp) && held_.count(kVkMenu) != 0) {
      m.lparam |= kKeyAltContext;
    }
  }

  HeadlessOptions options_;
  // An index rather than an iterator, because SetMousePosition inserts into the list and may
  // reallocate it.
  size_t next_input_ = 0;
  size_t next_answer_ = 0;
  int64_t elapsed_ms_ = 0;
  int64_t last_idle_at_ = -1;  // elapsed time at the last IdleTick
  int32_t mouse_x_ = 0, mouse_y_ = 0;
  // Holds the same codes as pressed_at_; press and release change both together.
  std::set<int32_t> held_;
  std::map<int32_t, int64_t> pressed_at_;  // when each held key or button went down
  bool paint_pending_ = false;
  std::string clipboard_;
  // The scripted controller's buttons are held in held_ beside the keys, above every key code.
  static constexpr int32_t kPadKeyBase = 0x10000;
  bool pad_connected_ = false;  // a pad event was delivered
  HeadlessWindow window_;
  HeadlessFrame frame_;
  HeadlessOverlay overlay_;
};

// The pointer form of dynamic_cast gives null for another back end, which the accessors below pass
// on as null or -1.
HeadlessBackend* AsHeadless(PlatformBackend& backend) { return dynamic_cast<HeadlessBackend*>(&backend); }

}  // namespace

std::unique_ptr<PlatformBackend> CreateHeadlessBackend(HeadlessOptions options) {
  return std::make_unique<HeadlessBackend>(std::move(options));
}

// The pointer leads into the back end itself: it is valid only while that lives, and the next
// accepted PresentFrame changes what it shows.
const HeadlessFrame* HeadlessLastFrame(PlatformBackend& backend) {
  HeadlessBackend* headless = AsHeadless(backend);
  return headless ? &headless->frame() : nullptr;
}

const HeadlessOverlay* HeadlessLastOverlay(PlatformBackend& backend) {
  HeadlessBackend* headless = AsHeadless(backend);
  return headless ? &headless->overlay() : nullptr;
}

const HeadlessWindow* HeadlessWindowState(PlatformBackend& backend) {
  HeadlessBackend* headless = AsHeadless(backend);
  return headless ? &headless->window() : nullptr;
}

int64_t HeadlessElapsedMs(PlatformBackend& backend) {
  HeadlessBackend* headless = AsHeadless(backend);
  return headless ? headless->elapsed_ms() : -1;
}

// Counts inputs not yet due as well as waiting ones, and also the moves queued by
// SetMousePosition.
int64_t HeadlessPendingInputs(PlatformBackend& backend) {
  HeadlessBackend* headless = AsHeadless(backend);
  return headless ? headless->pending_inputs() : -1;
}
