#pragma once
// The file log and the label log: names of files shown and labels passed, stored upper-cased
// with '/' taken as '\', once per distinct name. fchk/lchk and the string conditions read them.
#include <cstdint>
#include <string>
#include <vector>

#include "script/name_index.h"

struct EngineState;

constexpr int32_t kMaxLogNames = 10000;

struct NameLog {
  std::vector<std::string> names;  // in the order first recorded
  NameIndex index;                 // the same names, for lookup
};

struct NameLogs {
  NameLog file_log;
  NameLog label_log;
  int32_t file_log_enabled = 0;   // filelog
  int32_t label_log_enabled = 0;  // labellog
};

// The key a name is stored under: upper-cased ASCII letters, '/' turned into '\'.
std::string NameLogKey(const std::string& name_sjis);
// Records a name once; stops recording when the log holds kMaxLogNames names.
void RecordName(NameLog& log, const std::string& name_sjis);
// The same for a name already in key form (NameLogKey), as the label index keeps them.
void RecordNameKey(NameLog& log, const std::string& key);
bool NameLogged(const NameLog& log, const std::string& name_sjis);
