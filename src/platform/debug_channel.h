#pragma once
// The debugger channel: trace lines meant for a developer watching the process, not for the
// player. They are written to standard error, one a line, only when the environment variable
// MORVANE_DEBUG_CHANNEL is set to a non-empty value; otherwise they are dropped.
#include <string_view>

void WriteDebugChannel(std::string_view line);
