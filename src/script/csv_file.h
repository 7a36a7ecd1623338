#pragma once
// CsvFile: the one CSV file a script may have open, for reading or for writing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/staged_file.h"

struct EngineState;

// Every byte of a scrambled CSV file is XORed with this key, on writing and on reading.
constexpr unsigned char kCsvScrambleKey = 0x9D;

struct CsvFile {
  std::string name;            // as opened (Shift_JIS) or the temporary copy's path; empty: none open
  int32_t reading = 0;         // 1 = opened for reading; kept from one csvopen to the next
  int32_t scrambled = 0;       // kept from one csvopen to the next
  int32_t first_record = 0;    // 1 after opening for writing, until the first csvwrite
  int32_t temporary = 0;       // the open file is a temporary copy taken out of an archive
  std::string temporary_path;  // host path of that copy

  // Reading: the file, read in pieces through a buffer (so a file of any size is never held in
  // memory whole), and the end-of-file indicator (set by a read that found no more bytes, as a
  // stream's is).
  ReadOnlyFile input;
  std::string input_buffer;
  size_t buffer_position = 0;
  int64_t file_position = 0;  // of the byte after the buffer
  bool at_end = false;

  // Writing: the records are staged beside the target, which they replace when the file is
  // closed; until then the target keeps its old contents.
  StagedFile output;
};

// Closes the open CSV file, if any: a file being written takes its place, a temporary copy is
// deleted, the name becomes empty and the temporary flag 0. The reading and scrambled settings
// stay. Used by csvclose, by every reset and by the end of the program.
void CloseCsvFile(EngineState& s);
// Closes the open CSV file as CloseCsvFile does, except that a file being written is discarded:
// its target keeps what it held before csvopen. A fatal error ends the program this way, as a
// run cut short by a limit does.
void DiscardCsvFile(EngineState& s);
