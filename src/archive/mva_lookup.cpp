/*
 * Finds an entry by name in the MVA archives in one of two ways. Once BuildMvaIndex has run,
 * FindInMva searches the hash buckets held in ArchiveState; until then ScanFolder rereads the
 * archive indices for each lookup. The additional folder is scanned directly when the first search
 * misses. Positions are passed on without the prefix length, which whoever seeks in the file has
 * to add.
 */
#include "archive/mva_lookup.h"

#include "app/engine_state.h"
#include "archive/archive_names.h"
#include "archive/mva_format.h"
#include "platform/files.h"
#include "platform/sjis.h"

int32_t MvaPrefixLength(const ArchiveState& a) { return (a.prefix_a ? 1 : 0) + (a.prefix_b ? 2 : 0); }

namespace {

// "arc.mva" or "arc%d.mva", inside folder when one is given.
std::string FolderArchiveName(const std::string& folder, int k) {
  std::string file = k == 0 ? "arc.mva" : "arc" + std::to_string(k) + ".mva";
  return folder.empty() ? file : folder + "\\" + file;
}

std::optional<std::string> ExistingArchive(const std::string& name) {
  // An empty name is how MvaArchiveName reports a refused or unset folder, so it counts as a
  // missing archive.
  if (name.empty() || !GameFileExists(name)) return std::nullopt;
  return ResolveGamePath(name);
}

MvaLocation LocationOf(const std::string& archive_name, const std::string& host_path, const MvaRawEntry& e) {
  return {archive_name, host_path, e.compression, e.position, e.stored_size, e.unpacked_size};
}

enum class FolderScan { NotFound, Found, Broken };

// Scans "arc.mva" ... "arc9.mva" of one folder, comparing names as stored. A refused folder holds
// nothing.
FolderScan ScanFolder(const ArchiveState& a, const std::string& folder, bool refused, const std::string& wanted,
                      MvaLocation& found) {
  if (refused) return FolderScan::NotFound;
  for (int k = 0; k <= 9; ++k) {
    std::string name = FolderArchiveName(folder, k);
    auto host = ExistingArchive(name);
    // The first gap ends the search: with arc.mva and arc2.mva but no arc1.mva, arc2.mva is not
    // opened.
    if (!host) return FolderScan::NotFound;
    FileByteSource source;
    if (!source.Open(*host)) return FolderScan::NotFound;
    bool hit = false;
    ScanEnd end = ScanMvaIndex(source, MvaPrefixLength(a), [&](const MvaRawEntry& e) {
      // Stored names are compared untouched here but lower-cased by BuildMvaIndex, so a stored
      // capital letter can make the two kinds of lookup differ. A match stops the scan, so damage
      // later in the same index goes unnoticed.
      if (e.name != wanted) return true;
      found = LocationOf(name, *host, e);
      hit = true;
      return false;
    });
    if (hit) return FolderScan::Found;
    // Kept apart from NotFound because FindInMva then gives up instead of trying the additional
    // folder.
    if (end == ScanEnd::Broken) return FolderScan::Broken;
  }
  return FolderScan::NotFound;
}

}  // namespace

std::string MvaArchiveName(const ArchiveState& a, int number) {
  if (number == kAdditionalMvaArchive)
    return a.add_mva_dir.empty() || a.add_mva_dir_refused ? std::string() : FolderArchiveName(a.add_mva_dir, 0);
  // An empty mva_dir is valid and gives plain "arc.mva", which is why refusal needs a flag of its
  // own.
  return a.mva_dir_refused ? std::string() : FolderArchiveName(a.mva_dir, number);
}

void BuildMvaIndex(ArchiveState& a) {
  // Set before reading, so lookups use the buckets even when the loop below stops early or finds
  // no archive at all.
  a.mva_index.built = true;
  for (int n = 0; n < kMvaArchiveCount; ++n) {
    auto host = ExistingArchive(MvaArchiveName(a, n));
    if (!host) return;
    FileByteSource source;
    if (!source.Open(*host)) return;
    ScanEnd end = ScanMvaIndex(source, MvaPrefixLength(a), [&](const MvaRawEntry& raw) {
      MvaEntry e;
      e.name = SjisLowerAscii(raw.name);  // lower-cased only: a stored "/" never matches a lookup
      e.archive = static_cast<uint8_t>(n);
      e.compression = raw.compression;
      e.position = raw.position;
      e.stored_size = raw.stored_size;
      e.unpacked_size = raw.unpacked_size;
      // Appending keeps archive order, and FindInMva takes the first match, so among duplicates
      // the lowest-numbered archive wins.
      a.mva_index.buckets[MvaBucketOf(e.name)].push_back(std::move(e));
      return true;
    });
    if (end == ScanEnd::Broken) return;
  }
}

std::optional<MvaLocation> FindInMva(EngineState& s, const std::string& name_sjis) {
  const ArchiveState& a = s.archives;
  if (name_sjis.size() > static_cast<size_t>(kMaxResourceNameBytes)) return std::nullopt;
  std::string wanted = NormaliseMvaName(name_sjis);
  MvaLocation found;
  if (a.mva_index.built) {
    for (const MvaEntry& e : a.mva_index.buckets[MvaBucketOf(wanted)]) {
      if (e.name != wanted) continue;
      std::string archive = MvaArchiveName(a, e.archive);
      auto host = ResolveGamePath(archive);
      return MvaLocation{archive, host ? *host : std::string(), e.compression, e.position, e.stored_size, e.unpacked_size};
    }
    // An index miss leads here even if BuildMvaIndex stopped at a broken archive.
    if (a.add_mva_dir.empty()) return std::nullopt;
    if (ScanFolder(a, a.add_mva_dir, a.add_mva_dir_refused, wanted, found) == FolderScan::Found) return found;
    return std::nullopt;
  }
  FolderScan primary = ScanFolder(a, a.mva_dir, a.mva_dir_refused, wanted, found);
  if (primary == FolderScan::Found) return found;
  if (primary == FolderScan::Broken || a.add_mva_dir.empty()) return std::nullopt;
  if (ScanFolder(a, a.add_mva_dir, a.add_mva_dir_refused, wanted, found) == FolderScan::Found) return found;
  return std::nullopt;
}
