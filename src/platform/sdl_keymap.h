#pragma once
// SDL key codes to the Windows virtual-key codes the engine and scripts use. Kept free of SDL
// types so that it can be tested without SDL headers.
#include <cstdint>
#include <vector>

// The virtual-key code of an SDL key code (SDL_Keycode), or -1 for a key the engine ignores.
int32_t VirtualKeyFromSdlKeycode(int32_t sdl_keycode);
// Every SDL key code that gives the virtual-key code (two for SHIFT, CONTROL and MENU; the
// keypad's Enter also gives RETURN).
std::vector<int32_t> SdlKeycodesForVirtualKey(int32_t vk);
