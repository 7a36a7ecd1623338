#include "script/labels.h"

#include <cstring>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/sjis.h"
#include "script/scanner.h"

void BuildLabelIndex(EngineState& s) {
  LabelTable& t = s.labels;
  // Kept label names refer to entries of the table by position.
  ClearStatementCache(s.script.cache);
  t.entries.clear();
  t.by_name.clear();
  const char* p = s.script.bytes.data();
  int32_t& cur = s.script.cursor;
  // A label is a '*' at the start of a line, after blanks and empty lines. Rather than visit
  // every line, the scan goes from one '*' to the next and looks back from it: only blanks up to
  // a line end, or up to where scanning resumed after the previous label (the rest of a label's
  // line is read as a line of its own), make it a label. The index ends at the first NUL (the
  // one after the text, or one inside it), where strchr stops too.
  const char* resume = p;
  std::string name;
  for (const char* q = p; (q = std::strchr(q, '*'));) {
    const char* b = q;
    while (b > resume && (b[-1] == ' ' || b[-1] == '\t')) --b;
    if (b > resume && b[-1] != '\n') {
      ++q;
      continue;
    }
    cur = static_cast<int32_t>(q - p) + 1;
    ReadWord(s, name);
    if (t.by_name.count(name)) FatalErrorf(s, "エラー", "ラベル*%sの多重定義です。", name.c_str());
    if (static_cast<int32_t>(t.entries.size()) >= kMaxLabels) FatalErrorf(s, "エラー", "ラベルが5000を超えました。");
    SkipBlanks(s);
    if (p[cur] == '\n') ++cur;
    t.by_name.emplace(name, static_cast<int32_t>(t.entries.size()));
    t.entries.push_back({cur, name, NameLogKey(name)});
    resume = q = p + cur;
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

namespace {

// The kept LabelName entry the name was just read from, or null.
CacheSlot* HintedLabelName(StatementCache& c, const std::string& name) {
  if (c.label_hint == StatementCache::kNoHint || !c.slots) return nullptr;
  CacheSlot& slot = c.slots[c.label_hint];
  const uint32_t kind = (slot.key - 1) & 7;
  if (slot.key == 0 || kind != static_cast<uint32_t>(CacheKind::LabelName) || slot.end < 0) return nullptr;
  return c.words[static_cast<size_t>(slot.a)].text == name ? &slot : nullptr;
}

}  // namespace

void JumpToLabel(EngineState& s, const std::string& name) {
  StatementCache& c = s.script.cache;
  int32_t i;
  if (CacheSlot* hinted = HintedLabelName(c, name)) {
    if (hinted->b < 0) hinted->b = FindLabel(s, name);
    i = hinted->b;
  } else {
    i = FindLabel(s, name);
  }
  c.label_hint = StatementCache::kNoHint;
  if (i < 0) FatalErrorf(s, "ラベルエラー", "ラベル*%sは存在しません", name.c_str());
  LabelEntry& e = s.labels.entries[static_cast<size_t>(i)];
  s.script.cursor = e.offset;
  if (!e.logged) {
    RecordNameKey(s.logs.label_log, e.log_key);
    e.logged = true;
  }
}
