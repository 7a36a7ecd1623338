/*
 * Turns key names into virtual-key codes and reads the live key and pointer state through
 * s.platform. KeyQuery depends on KeyQueryCode for the code, and both queries report nothing while
 * another window is in front.
 */
#include "input/key_query.h"

#include "app/engine_state.h"
#include "platform/sjis.h"

int32_t KeyQueryCode(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (key.size() == 1) {
    const char c = key[0];
    // Virtual-key codes of letters and digits equal their ASCII codes, so "a" gives 65 after the
    // upper-casing above.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    if (c == ' ') return kVkSpace;
    return -1;
  }
  // A lone "F" was already answered as a letter. "F12" gives kVkF1 + 11, while "F13" and "F1X"
  // give -1.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    int32_t n = key[1] - '0';
    if (key.size() == 3) {
      if (key[2] < '0' || key[2] > '9') return -1;
      n = n * 10 + (key[2] - '0');
    }
    return n >= 1 && n <= 12 ? kVkF1 + n - 1 : -1;
  }
  struct Named {
    const char* name;
    int32_t vk;
  };
  static constexpr Named kNames[] = {
      {"SPACE", kVkSpace}, {"ESC", kVkEscape},     {"CTRL", kVkControl}, {"UP", kVkUp},
      {"DOWN", kVkDown},   {"LEFT", kVkLeft},      {"RIGHT", kVkRight},  {"RETURN", kVkReturn},
      {"ENTER", kVkReturn}, {"PAGEUP", kVkPrior}, {"PAGEDOWN", kVkNext}, {"SHIFT", kVkShift},
  };
  for (const Named& n : kNames) {
    if (key == n.name) return n.vk;
  }
  return -1;
}

bool KeyQuery(EngineState& s, const std::string& name) {
  const int32_t vk = KeyQueryCode(name);
  return vk >= 0 && s.platform->IsForeground() && s.platform->IsKeyDown(vk);
}

void MouseQuery(EngineState& s, int32_t& x, int32_t& y) {
  // Set first, so that each early return leaves (-1, -1) and never half a position.
  x = y = -1;
  if (!s.platform->IsForeground()) return;
  int32_t px = 0, py = 0;
  s.platform->GetMousePosition(px, py);
  if (px < 0 || py < 0 || px > s.screen.width || py > s.screen.height) return;
  x = px;
  y = py;
}
