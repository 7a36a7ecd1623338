/*
 * Reduces names to one key form before storing or looking them up, so spellings that differ in
 * ASCII case or slash direction share an entry.
 */
#include "text/name_logs.h"

#include "platform/sjis.h"

std::string NameLogKey(const std::string& name_sjis) {
  std::string key = name_sjis;
  for (size_t i = 0; i < key.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(key[i]);
    if (IsSjisLeadByte(b)) {
      // Shift_JIS trail bytes can have the values of ASCII letters, so they are passed over
      // unchanged.
      ++i;
      continue;
    }
    if (b >= 'a' && b <= 'z') key[i] = static_cast<char>(b - 32);
    else if (b == '/') key[i] = '\\';
  }
  return key;
}

void RecordName(NameLog& log, const std::string& name_sjis) {
  if (log.names.size() >= static_cast<size_t>(kMaxLogNames)) return;
  RecordNameKey(log, NameLogKey(name_sjis));
}

void RecordNameKey(NameLog& log, const std::string& key) {
  if (log.names.size() >= static_cast<size_t>(kMaxLogNames)) return;
  if (log.index.count(key)) return;
  // The size before push_back is the position the name will take.
  log.index.emplace(key, static_cast<int32_t>(log.names.size()));
  log.names.push_back(key);
}

bool NameLogged(const NameLog& log, const std::string& name_sjis) {
  return log.index.count(NameLogKey(name_sjis)) != 0;
}
