#pragma once
// The file log and the label log: names of files shown and labels passed, stored upper-cased
// with '/' taken as '\', once per distinct name. fchk/lchk and the string conditions read them.
// They belong to the player, not to one game: only savedir empties them, and filelog and
// labellog keep them in their files across runs.
#include <cstdint>
#include <string>
#include <vector>

#include "script/name_index.h"

struct EngineState;

constexpr int32_t kMaxLogNames = 10000;
constexpr size_t kMaxLogNameBytes = 511;  // a longer name is not recorded

struct NameLog {
  std::vector<std::string> names;  // in the order first recorded
  NameIndex index;                 // the same names, for lookup
  std::string path;                // its file (Shift_JIS), in the game folder or the save folder
};

struct NameLogs {
  NameLog file_log{{}, {}, "Morvflog.dat"};
  NameLog label_log{{}, {}, "Morvllog.dat"};
  int32_t file_log_enabled = 0;   // filelog: image names are recorded, and the log kept in its file
  int32_t label_log_enabled = 0;  // labellog: the log is kept in its file
};

// The key a name is stored under: every byte from 'a' to 'z' upper-cased and every '/' turned
// into '\', byte by byte (the second byte of a two-byte character too, as the stored files
// have it).
std::string NameLogKey(const std::string& name_sjis);
// Empties the log and gives it another file (savedir).
void SetNameLogPath(NameLog& log, const std::string& path_sjis);
// Replaces the names (already in key form, as a log file holds them).
void ReplaceNameLog(NameLog& log, const std::vector<std::string>& keys);
// Records a name once; stops recording when the log holds kMaxLogNames names.
void RecordName(NameLog& log, const std::string& name_sjis);
// The same for a name already in key form (NameLogKey), as the label index keeps them.
void RecordNameKey(NameLog& log, const std::string& key);
bool NameLogged(const NameLog& log, const std::string& name_sjis);
