#pragma once
#include <cstdint>

struct EngineState;

// A menu command (WM_COMMAND): the items of the menu bar, the full-screen toggle, font items.
void RunMenuCommand(EngineState& s, int32_t id);
// Skip to the next choice (the skip item, typing "n"): skip mode on unless read-skip mode keeps
// it from unread text.
void StartSkipMode(EngineState& s);
