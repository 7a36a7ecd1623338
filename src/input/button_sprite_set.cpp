#include "input/button_sprite_set.h"

#include "app/engine_state.h"
#include "sound/sound_channels.h"
#include "app/message_pump.h"
#include "gfx/display_update.h"
#include "input/button_actions.h"
#include "input/button_wait.h"
#include "text/animation_tick.h"
#include "text/name_log_file.h"
#include "text/text_waits.h"

namespace {

struct KeyName {
  int32_t vk;
  const char* name;
};

// The keys in the order they are looked at after the letters and digits.
constexpr KeyName kNamedKeys[] = {
    {kVkSpace, "SPACE"}, {kVkReturn, "RETURN"}, {kVkControl, "CTRL"}, {kVkUp, "UP"},     {kVkDown, "DOWN"},
    {kVkLeft, "LEFT"},   {kVkRight, "RIGHT"},
};
constexpr KeyName kLastKeys[] = {
    {kVkPrior, "PAGEUP"}, {kVkNext, "PAGEDOWN"}, {kVkShift, "SHIFT"}, {kVkEscape, "ESC"}};

void Refresh(EngineState& s) { DisplayUpdate(s, EffectArgument{1, 0, std::string()}); }

bool PendingButtonRelease(EngineState& s) {
  FillMessageQueue(s);
  for (const PlatformMessage& m : s.messages.pending)
    if (m.kind == MessageKind::LButtonUp || m.kind == MessageKind::RButtonUp) return true;
  return false;
}

// The last entry whose sprite holds the point, edges included (one pixel past the right and
// bottom edge too); -1 when none.
int32_t HoveredEntry(EngineState& s, int32_t px, int32_t py) {
  const std::vector<SpriteButton>& entries = s.buttons.sprite_set.entries;
  for (size_t i = entries.size(); i-- > 0;) {
    const int32_t n = entries[i].sprite;
    if (n < 0 || n >= kSpriteCount) continue;
    const Sprite& sp = s.sprites.first[static_cast<size_t>(n)];
    if (sp.specifier.empty() || !HasPicture(sp.picture)) continue;
    const int64_t x2 = int64_t{sp.x} + VisibleCellWidth(sp.picture);
    const int64_t y2 = int64_t{sp.y} + sp.picture.dib.height;
    if (px >= sp.x && px <= x2 && py >= sp.y && py <= y2) return static_cast<int32_t>(i);
  }
  return -1;
}

std::string KeyDownName(EngineState& s) {
  for (int32_t c = 'A'; c <= 'Z'; ++c)
    if (ButtonKeyDown(s, c)) return std::string(1, static_cast<char>(c));
  for (int32_t c = '0'; c <= '9'; ++c)
    if (ButtonKeyDown(s, c)) return std::string(1, static_cast<char>(c));
  for (const KeyName& k : kNamedKeys)
    if (ButtonKeyDown(s, k.vk)) return k.name;
  for (int32_t f = 0; f < 12; ++f)
    if (ButtonKeyDown(s, kVkF1 + f)) return "F" + std::to_string(f + 1);
  for (const KeyName& k : kLastKeys)
    if (ButtonKeyDown(s, k.vk)) return k.name;
  return "";
}

}  // namespace

std::string RunSpriteButtonWait(EngineState& s) {
  SpriteButtonSet& set = s.buttons.sprite_set;
  if (PendingButtonRelease(s)) {
    s.waits.skip_mode = 0;
    s.waits.auto_mode = 0;
  }
  const uint32_t start = NowMs(s);
  if (set.timeout_start < 0) set.timeout_start = start;
  Refresh(s);
  s.input.click = 0;
  s.input.right_click = 0;
  s.input.middle_click = 0;
  s.input.wheel_delta = 0;
  s.app.last_wheel_delta = 0;

  // Unknown until the first look at the pointer, so that every entry starts in its off or on state.
  int32_t hovered = -2;
  bool globals_written = false;
  for (;;) {
    SleepThenPumpMessage(s);
    if (WaitGivenUp(s)) return "";
    if (!globals_written && NowMs(s) - start >= 1000) {
      globals_written = true;
      // TODO(save): the global variables and the read flags are written here, once a wait; the
      // name logs come after them.
      StoreNameLogs(s);
    }
    int32_t px = -1, py = -1;
    s.platform->GetMousePosition(px, py);
    const int32_t now_hovered = HoveredEntry(s, px, py);
    if (now_hovered != hovered) {
      hovered = now_hovered;
      // The strings are copied: an action string cannot change the set, but a copy costs little.
      const std::vector<SpriteButton> entries = set.entries;
      for (size_t i = 0; i < entries.size(); ++i)
        RunButtonActions(s, static_cast<int32_t>(i) == hovered ? entries[i].on : entries[i].off);
      if (hovered < 0) RunButtonActions(s, set.default_actions);
      Refresh(s);
    }
    if (s.input.click) {
      s.input.click = 0;
      if (hovered >= 0) {
        const SpriteButton entry = set.entries[static_cast<size_t>(hovered)];
        RunButtonActions(s, entry.press);
        Refresh(s);
        return "S" + std::to_string(entry.sprite);
      }
      return "LCLICK";
    }
    if (s.input.middle_click) {
      s.input.middle_click = 0;
      return "CCLICK";
    }
    if (s.input.right_click) {
      s.input.right_click = 0;
      return "RCLICK";
    }
    if (s.app.last_message == MessageKind::MouseWheel && s.app.last_wheel_delta != 0) {
      const int32_t delta = s.app.last_wheel_delta;
      s.app.last_wheel_delta = 0;
      return delta < 0 ? "WHEELDOWN" : "WHEELUP";
    }
    // With the wait-for-voice flag the time-out also waits until sound channel 0 is silent.
    if (set.timeout_ms >= 0 && int64_t{static_cast<int32_t>(NowMs(s) - static_cast<uint32_t>(set.timeout_start))} >=
                                   set.timeout_ms &&
        !(set.timeout_waits_for_voice && ChannelSounding(s, kVoiceChannel)))
      return "TIMEOUT";
    if (s.waits.skip_mode) {
      s.waits.skip_mode = 0;
      return "SKIP";
    }
    if (s.waits.auto_mode) {
      s.waits.auto_mode = 0;
      return "AUTO";
    }
    const std::string key = KeyDownName(s);
    if (!key.empty()) return key;
    RunAnimationTick(s);
  }
}
