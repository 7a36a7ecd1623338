#pragma once
// The sprite-button wait of bexec: the entries of bsp switch their sprites through their action
// strings as the pointer moves, and the wait returns a string naming what ended it: "S" and the
// sprite number of a clicked entry, "LCLICK", "CCLICK", "RCLICK", "WHEELUP", "WHEELDOWN",
// "TIMEOUT", "SKIP", "AUTO", or the name of a key that is down ("A" ... "Z", "0" ... "9",
// "SPACE", "RETURN", "CTRL", "UP", "DOWN", "LEFT", "RIGHT", "F1" ... "F12", "PAGEUP",
// "PAGEDOWN", "SHIFT", "ESC"). Empty when the wait was given up.
#include <string>

struct EngineState;

std::string RunSpriteButtonWait(EngineState& s);
