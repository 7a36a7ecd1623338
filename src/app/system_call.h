#pragma once
#include <cstdint>
#include <string>

struct EngineState;

// MorvSystemCall, exported to plug-ins and used by the Lua bridge: "close", "end", "reset",
// "full", "window", "automode", "skip", "skipoff" (exact, case-sensitive). Returns 0.
int32_t MorvSystemCall(EngineState& s, const std::string& word);
