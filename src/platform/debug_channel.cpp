/*
 * The environment is read once, at the first call; the length is passed because a string_view need
 * not be null-terminated.
 */
#include "platform/debug_channel.h"

#include <cstdio>
#include <cstdlib>

void WriteDebugChannel(std::string_view line) {
  static const bool enabled = [] {
    const char* value = std::getenv("MORVANE_DEBUG_CHANNEL");
    return value != nullptr && *value != '\0';
  }();
  if (!enabled) return;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
