#pragma once
// The name logs' files, "Morvflog.dat" and "Morvllog.dat": the count in decimal digits and a
// line feed, then every name between double quotes with each byte scrambled by one value.
#include <cstdint>
#include <string>
#include <vector>

#include "text/name_logs.h"

struct EngineState;

// The byte every stored name byte is XOR-ed with. No byte of a normalised name maps to 0 or to
// the double quote: a normalised name holds neither '/' (it became '\') nor a carriage return.
constexpr unsigned char kNameLogScramble = 0x2F;

// The file's bytes for the names (each cut to kMaxLogNameBytes).
std::string FormatNameLogFile(const std::vector<std::string>& names);
// The names a file holds: as many as its count says (at most kMaxLogNames), each cut to
// kMaxLogNameBytes; an entry without its opening quote is empty.
std::vector<std::string> ParseNameLogFile(const std::string& bytes);

// Replaces the log's names with the file's; a missing file leaves the log as it is.
void LoadNameLog(NameLog& log, const std::string& path_sjis);
// Writes the log's file; a file that cannot be written is skipped.
void StoreNameLog(const NameLog& log, const std::string& path_sjis);

// After the define block: each log that filelog or labellog keeps is read from its file.
void LoadNameLogsForCycle(EngineState& s);
// With the global files: the file log's file, then the label log's, each when it is kept.
void StoreNameLogs(EngineState& s);
