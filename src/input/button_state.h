#pragma once
// The buttons' part of EngineState. For now only the button picture: the picture buttons are
// cut from it, and blt copies from it straight to the window.
#include <string>

#include "gfx/surface.h"

struct ButtonState {
  Surface picture;           // loaded by btndef
  std::string picture_name;  // its image specifier
};
