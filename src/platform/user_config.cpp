#include "platform/user_config.h"

#include <cstdlib>

std::string UserConfigFolder() {
  // Relative values are not valid for these variables and are ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/morvane";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/morvane";
  return std::string();
}
