#pragma once
// The key and mouse queries that scripts (checkkey) and plug-ins use: they read the key state and
// the pointer at the time of the call, apart from the message queue.
#include <cstdint>
#include <string>

struct EngineState;

// The virtual-key code of a key name, case-insensitive: one letter or digit, " " or "SPACE",
// "ESC", "CTRL", "SHIFT", "UP", "DOWN", "LEFT", "RIGHT", "F1" ... "F12", "RETURN" or "ENTER",
// "PAGEUP", "PAGEDOWN". -1 for any other name.
int32_t KeyQueryCode(const std::string& name);
// True when the main window is the foreground window and the named key is down.
bool KeyQuery(EngineState& s, const std::string& name);
// The pointer in client coordinates while the main window is the foreground window and the
// pointer lies on the screen, edges included (0 <= x <= width, 0 <= y <= height); else (-1, -1).
void MouseQuery(EngineState& s, int32_t& x, int32_t& y);
