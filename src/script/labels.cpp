#include "script/labels.h"

#include <cstring>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/sjis.h"
#include "script/scanner.h"

void BuildLabelIndex(EngineState& s) {
  LabelTable& t = s.labels;
  t.entries.clear();
  t.by_name.clear();
  const char* p = s.script.bytes.data();
  int32_t& cur = s.script.cursor;
  cur = 0;
  std::string name;
  for (;;) {
    char c = p[cur];
    if (c == '\0') break;
    if (c == ' ' || c == '\t' || c == '\n') {
      ++cur;
      continue;
    }
    if (c != '*') {
      // The text ends in NUL at `length`; memchr over the rest finds the line end fast.
      const void* nl = std::memchr(p + cur, '\n', static_cast<size_t>(s.script.length - cur));
      int32_t line_end = nl ? static_cast<int32_t>(static_cast<const char*>(nl) - p) : s.script.length;
      const void* nul = std::memchr(p + cur, '\0', static_cast<size_t>(line_end - cur));
      cur = nul ? static_cast<int32_t>(static_cast<const char*>(nul) - p) : line_end;
      continue;
    }
    ++cur;
    ReadWord(s, name);
    if (t.by_name.count(name)) FatalErrorf(s, "エラー", "ラベル*%sの多重定義です。", name.c_str());
    if (static_cast<int32_t>(t.entries.size()) >= kMaxLabels) FatalErrorf(s, "エラー", "ラベルが5000を超えました。");
    SkipBlanks(s);
    if (p[cur] == '\n') ++cur;
    t.by_name.emplace(name, static_cast<int32_t>(t.entries.size()));
    t.entries.push_back({cur, name, NameLogKey(name)});
  }
  cur = 0;
}

int32_t FindLabel(const EngineState& s, const std::string& name) {
  // Names read with ReadLabelName's `*name` form are lower case already: no copy for those.
  bool has_upper = false;
  for (char c : name) has_upper |= (c >= 'A' && c <= 'Z');
  auto it = s.labels.by_name.find(has_upper ? SjisLowerAscii(name) : name);
  return it == s.labels.by_name.end() ? -1 : it->second;
}

void JumpToLabel(EngineState& s, const std::string& name) {
  int32_t i = FindLabel(s, name);
  if (i < 0) FatalErrorf(s, "ラベルエラー", "ラベル*%sは存在しません", name.c_str());
  const LabelEntry& e = s.labels.entries[i];
  s.script.cursor = e.offset;
  RecordNameKey(s.logs.label_log, e.log_key);
}
