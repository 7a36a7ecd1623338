#pragma once
// Finding a resource by name: a loose file first, then the MV2 archives, then the MVA archives.
#include <cstdint>
#include <string>

struct EngineState;

// Where a resource was found.
enum class ResourceSource { None, Loose, Mv2, Mva };

// True when the resource exists loose or in an archive that is switched on.
bool ResourceExists(EngineState& s, const std::string& name_sjis);
// Reads the resource's bytes (unpacked) from the first place that has it; None if absent.
ResourceSource ReadResource(EngineState& s, const std::string& name_sjis, std::string& bytes);
// ExpandToTempFile: writes the resource's bytes to a new file in the private temporary folder
// and returns its host path (empty when the resource is not in an archive). The caller removes
// the file after use.
std::string ExpandToTempFile(EngineState& s, const std::string& name_sjis);
