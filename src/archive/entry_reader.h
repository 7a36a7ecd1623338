#pragma once
// Reading one archive entry's bytes, checked against the archive file in 64 bits. A broken entry
// (bytes outside the file, an impossible size, an LZSS stream that overruns its buffer, an
// unknown compression) ends the program with the broken-archive report.
#include <cstdint>
#include <string>

#include "archive/byte_source.h"

struct EngineState;
struct MvaLocation;
struct Mv2Location;
class ExclusiveFile;

// The most bytes read into memory for one resource.
constexpr uint64_t kMaxResourceBytes = uint64_t{1} << 30;

enum class EntryForm {
  Stored,    // the bytes as they lie in the archive
  Unpacked,  // LZSS entries decoded; stored and SPB entries as they lie
};

// The MVA entry at file_position (prefix included). False when the entry is broken.
bool ReadMvaEntryFrom(const ByteSource& archive, uint8_t compression, uint64_t file_position, uint32_t stored_size,
                      uint32_t unpacked_size, EntryForm form, std::string& bytes);

void ReadMvaEntry(EngineState& s, const MvaLocation& at, EntryForm form, std::string& bytes);
void ReadMv2Entry(EngineState& s, const Mv2Location& at, std::string& bytes);

// Copies [position, position + size) of source into file in chunks; false when the range is not
// inside the source or a read or write fails.
bool CopyRangeToFile(const ByteSource& source, uint64_t position, uint64_t size, ExclusiveFile& file);

// The broken-archive report: caption "ロードエラー", naming the archive.
[[noreturn]] void BrokenArchive(EngineState& s, const std::string& archive_name_sjis);
