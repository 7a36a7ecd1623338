/*
 * Keeps each log as an ordered list of names plus an index for lookup. Recording and lookup both
 * pass names through NameLogKey, so differences of case or slash do not matter.
 */
#include "text/name_logs.h"

std::string NameLogKey(const std::string& name_sjis) {
  std::string key = name_sjis;
  for (char& c : key) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') c = static_cast<char>(b - 32);
    else if (b == '/') c = '\\';
  }
  return key;
}

void SetNameLogPath(NameLog& log, const std::string& path_sjis) {
  log.names.clear();
  log.index.clear();
  log.path = path_sjis;
}

void ReplaceNameLog(NameLog& log, const std::vector<std::string>& keys) {
  log.names = keys;
  log.index.clear();
  for (size_t i = 0; i < keys.size(); ++i) log.index.emplace(keys[i], static_cast<int32_t>(i));
}

void RecordName(NameLog& log, const std::string& name_sjis) {
  if (log.names.size() >= static_cast<size_t>(kMaxLogNames)) return;
  RecordNameKey(log, NameLogKey(name_sjis));
}

void RecordNameKey(NameLog& log, const std::string& key) {
  // A longer key would be cut when stored and no longer match after loading.
  if (log.names.size() >= static_cast<size_t>(kMaxLogNames) || key.size() > kMaxLogNameBytes) return;
  if (log.index.count(key)) return;
  // The size before the push is the new name's position, so the index is filled first.
  log.index.emplace(key, static_cast<int32_t>(log.names.size()));
  log.names.push_back(key);
}

bool NameLogged(const NameLog& log, const std::string& name_sjis) {
  return log.index.count(NameLogKey(name_sjis)) != 0;
}
