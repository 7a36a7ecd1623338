#pragma once
#include <string>

struct EngineState;

// Writes the numeric and string variables that are not at their defaults, one a line,
// "%N=value" then "$N=text" (UTF-8), each kind in ascending order.
std::string FormatStateDump(const EngineState& s);
// Writes the dump to host_path, or to standard output for kDumpToStandardOutput. False when it
// could not be written.
bool WriteStateDump(const EngineState& s, const std::string& host_path);

// The --dump-state value that names standard output.
inline constexpr char kDumpToStandardOutput[] = "-";
