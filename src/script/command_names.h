/*
 * Declares the list of command names, whose positions serve as command indexes.
 */
#pragma once
#include <cstdint>

enum class CommandPhase : uint8_t { Both, DefineOnly };

struct CommandName {
  const char* name;
  CommandPhase phase;
};

extern const CommandName kCommandNames[];
extern const int32_t kCommandNameCount;
