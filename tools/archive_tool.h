#pragma once
// The authors' tool: packing a folder into an archive, listing and unpacking archives, and
// scrambling scripts into "morvtxt.dat" / "morvtxt.zat". Host paths are UTF-8; names inside
// archives are Shift_JIS with '\' separators.
#include <cstdint>
#include <string>
#include <vector>

enum class ArchiveKind { Mva, Mv2, Morvunarc };

// By extension: ".mva" -> Mva, ".mv2" -> Mv2, ".arc" -> Morvunarc; false for any other.
bool ArchiveKindFromName(const std::string& path, ArchiveKind& kind);

struct PackOptions {
  ArchiveKind kind = ArchiveKind::Mva;
  bool compress = false;  // MVA: LZSS for entries that shrink (not JPEG, PNG or Lua, read as stored)
  bool spb = false;       // MVA: 24-bit BMP pictures as SPB
  bool prefix_a = false;  // MVA: one prefix byte (games that use `mv2`)
  bool prefix_b = false;  // MVA: two prefix bytes (games that use `mv3`)
};

struct ToolEntry {
  std::string name;  // Shift_JIS as stored
  uint8_t compression = 0;
  uint64_t position = 0;  // first byte in the archive file
  uint32_t stored_size = 0;
  uint32_t unpacked_size = 0;
};

// An entry name (Shift_JIS) as UTF-8 for the terminal: control characters (C0, DEL, C1), which a
// hostile archive could use to send escape sequences, are written as \xNN.
std::string PrintableEntryName(const std::string& name_sjis);

// Packs every regular file under folder (symbolic links are skipped). BMP pictures in an MVA
// archive are always compressed, since the picture loader refuses stored ones. A file or an
// entry above the 1 GiB that the engine reads is refused. The archive is written as it is
// built: one file at a time is held in memory.
bool PackFolder(const std::string& folder, const std::string& archive_path, const PackOptions& options,
                std::vector<ToolEntry>& packed, std::string& error);
bool ListArchive(const std::string& archive_path, ArchiveKind kind, int32_t prefix_length, std::vector<ToolEntry>& entries,
                 std::string& error);
// Writes every entry under folder (made if missing). Names are checked before they become
// paths: no absolute names, no "." or ".." components; files are created new, never through a
// link. SPB entries are written as 24-bit BMP files.
bool UnpackArchive(const std::string& archive_path, ArchiveKind kind, int32_t prefix_length, const std::string& folder,
                   std::string& error);

// Scrambles a script: source is one text file or a game folder with numbered scripts (0.txt ...
// 99.txt, 00.txt ... 09.txt, joined in number order). CR LF is written as LF.
bool ScrambleScript(const std::string& source, const std::string& out_path, unsigned char key, std::string& error);
bool UnscrambleScript(const std::string& in_path, const std::string& out_path, unsigned char key, std::string& error);
// The key for a scrambled script's file name: ".zat" -> kScrambleKeyZat, otherwise kScrambleKeyDat.
unsigned char ScrambleKeyFor(const std::string& path);
