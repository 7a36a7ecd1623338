/*
 * Maps SDL key codes to Windows virtual-key codes and back, without keeping state. Letters and
 * digits are converted by arithmetic, function keys by their index and the remaining keys by a
 * table. Both directions read the same tables, so a new entry works for key events and held-key
 * checks alike.
 */
#include "platform/sdl_keymap.h"

#include <SDL.h>

#include "platform/backend.h"

namespace {

struct KeyPair {
  SDL_Keycode sdl;
  int32_t vk;
};

constexpr KeyPair kNamedKeys[] = {
    {SDLK_RETURN, kVkReturn},  {SDLK_KP_ENTER, kVkReturn}, {SDLK_ESCAPE, kVkEscape},
    {SDLK_SPACE, kVkSpace},    {SDLK_TAB, kVkTab},         {SDLK_BACKSPACE, kVkBack},
    {SDLK_LSHIFT, kVkShift},   {SDLK_RSHIFT, kVkShift},    {SDLK_LCTRL, kVkControl},
    {SDLK_RCTRL, kVkControl},  {SDLK_LALT, kVkMenu},       {SDLK_RALT, kVkMenu},
    {SDLK_UP, kVkUp},          {SDLK_DOWN, kVkDown},       {SDLK_LEFT, kVkLeft},
    {SDLK_RIGHT, kVkRight},    {SDLK_INSERT, kVkInsert},   {SDLK_DELETE, kVkDelete},
    {SDLK_HOME, kVkHome},      {SDLK_END, kVkEnd},         {SDLK_PAGEUP, kVkPrior},
    {SDLK_PAGEDOWN, kVkNext},
};

// The order matters: index 4 is F5 and pairs with kVkF1 + 4.
constexpr SDL_Keycode kFunctionKeys[12] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                           SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};

}  // namespace

int32_t VirtualKeyFromSdlKeycode(int32_t sdl_keycode) {
  // SDL's letter codes are lower-case ASCII and virtual keys are upper-case, so SDLK_c gives 'A' +
  // 2, which is 'C'.
  if (sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z) return 'A' + (sdl_keycode - SDLK_a);
  if (sdl_keycode >= SDLK_0 && sdl_keycode <= SDLK_9) return '0' + (sdl_keycode - SDLK_0);
  for (int i = 0; i < 12; ++i) {
    if (sdl_keycode == kFunctionKeys[i]) return kVkF1 + i;
  }
  for (const KeyPair& pair : kNamedKeys) {
    if (pair.sdl == sdl_keycode) return pair.vk;
  }
  return -1;
}

std::vector<int32_t> SdlKeycodesForVirtualKey(int32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return {SDLK_a + (vk - 'A')};
  if (vk >= '0' && vk <= '9') return {SDLK_0 + (vk - '0')};
  if (vk >= kVkF1 && vk < kVkF1 + 12) return {kFunctionKeys[vk - kVkF1]};
  std::vector<int32_t> codes;
  for (const KeyPair& pair : kNamedKeys) {
    // The search goes on after a match to collect each key sharing the code; an unknown code gives
    // an empty list.
    if (pair.vk == vk) codes.push_back(pair.sdl);
  }
  return codes;
}
