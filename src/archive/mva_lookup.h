#pragma once
// The MVA archives: "arc.mva", "arc1.mva" ... "arc9.mva" in the primary folder and "arc.mva" in
// the additional folder, looked up through MvaIndex once it is built, by scanning before.
#include <cstdint>
#include <optional>
#include <string>

struct EngineState;
struct ArchiveState;

struct MvaLocation {
  std::string archive_name;  // Shift_JIS game path of the archive, e.g. "data\arc1.mva"
  std::string host_path;
  uint8_t compression = 0;
  uint64_t position = 0;  // data offset + offset; add MvaPrefixLength before seeking
  uint32_t stored_size = 0;
  uint32_t unpacked_size = 0;
};

// 0 ... 3: the bytes before each MVA header (`mv2` adds 1, `mv3` adds 2).
int32_t MvaPrefixLength(const ArchiveState& a);
// The game path of archive number 0 ... 10 ("" for 10 when no additional folder is set).
std::string MvaArchiveName(const ArchiveState& a, int number);
// Builds MvaIndex from the archives in number order, stopping at the first missing one or at
// the first broken index (entries read so far stay).
void BuildMvaIndex(ArchiveState& a);
std::optional<MvaLocation> FindInMva(EngineState& s, const std::string& name_sjis);
