#pragma once
// Finding a resource by name: a loose file first, then the MV2 archives, then the MVA archives.
#include <cstdint>
#include <string>

struct EngineState;

// Where a resource was found.
enum class ResourceSource { None, Loose, Mv2, Mva };

struct ResourceLocation {
  ResourceSource source = ResourceSource::None;
  std::string host_path;      // the loose file or the archive file
  std::string archive_name;   // Shift_JIS game path of the archive ("" for a loose file)
  uint8_t compression = 0;    // MVA entries: 0 stored, 1 SPB picture, 2 LZSS
  uint64_t position = 0;      // first byte of the entry in the archive file (MVA prefix included)
  uint32_t stored_size = 0;   // bytes in the archive
  uint32_t unpacked_size = 0; // bytes after decoding
};

// The first place that has the resource, in the lookup order; source None when absent.
// look_loose false: only the archives are asked (a name that may not become a loose file).
ResourceLocation LocateResource(EngineState& s, const std::string& name_sjis, bool look_loose = true);
// True when the resource exists loose or in an archive that is switched on.
bool ResourceExists(EngineState& s, const std::string& name_sjis, bool look_loose = true);
// Reads the resource's bytes (LZSS entries decoded; an SPB picture entry comes back as its SPB
// stream) from the first place that has it; None if absent. A broken archive entry is fatal.
ResourceSource ReadResource(EngineState& s, const std::string& name_sjis, std::string& bytes,
                            ResourceLocation* where = nullptr);
// ExpandToTempFile: writes the resource's bytes to a new file in the private temporary folder
// and returns its host path (empty when no archive or archive plug-in has it). The file gets a
// generated name keeping only the resource's extension. The caller removes the file after use
// (RemoveHostFile in platform/exclusive_file.h).
//
// With a limit, an entry whose size the archive gives as larger than limit->max_bytes is not
// copied: limit->exceeded is set and the result is empty.
struct ExpandLimit {
  uint64_t max_bytes = UINT64_MAX;
  bool exceeded = false;
};
std::string ExpandToTempFile(EngineState& s, const std::string& name_sjis, ExpandLimit* limit = nullptr);
