#pragma once
// The user's configuration folder for the engine: $XDG_CONFIG_HOME/morvane, else
// ~/.config/morvane ($HOME). Empty when neither variable gives an absolute path.
#include <string>

std::string UserConfigFolder();
