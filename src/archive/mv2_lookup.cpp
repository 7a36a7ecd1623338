/*
 * Keeps one in-memory map from resource name to archive number, position and size. ReadMv2Indices
 * rebuilds it from the archives that exist, and FindInMv2 answers from it alone without opening an
 * archive, so the indices have to be read before any lookup.
 */
#include "archive/mv2_lookup.h"

#include <cstdio>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/mv2_format.h"
#include "platform/files.h"
#include "platform/sjis.h"

std::string Mv2ArchiveName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d.mv2", number);
  return name;
}

void ReadMv2Indices(EngineState& s) {
  ArchiveState& a = s.archives;
  a.mv2_index.clear();
  std::vector<Mv2RawEntry> entries;
  for (int n = 0; n < kMv2ArchiveCount; ++n) {
    std::string name = Mv2ArchiveName(n);
    // A gap in the numbering is only skipped: 07.mv2 is still read when 06.mv2 is absent.
    if (!GameFileExists(name)) continue;
    auto host = ResolveGamePath(name);
    FileByteSource source;
    if (!host || !source.Open(*host)) continue;
    if (!ParseMv2Index(source, entries)) FatalErrorf(s, "エラー", "アーカイブ\"%s\"が壊れています！", name.c_str());
    for (Mv2RawEntry& e : entries) a.mv2_index[std::move(e.name)] = Mv2Entry{static_cast<uint8_t>(n), e.position, e.size};
  }
}

std::optional<Mv2Location> FindInMv2(EngineState& s, const std::string& name_sjis) {
  const ArchiveState& a = s.archives;
  if (!a.mv2_on || name_sjis.size() > static_cast<size_t>(kMaxResourceNameBytes)) return std::nullopt;
  auto it = a.mv2_index.find(SjisLowerAscii(name_sjis));
  if (it == a.mv2_index.end()) return std::nullopt;
  std::string archive = Mv2ArchiveName(it->second.archive);
  auto host = ResolveGamePath(archive);
  // An archive that no longer resolves gives an empty host path, yet the entry still counts as
  // found.
  return Mv2Location{archive, host ? *host : std::string(), it->second.position, it->second.size};
}
