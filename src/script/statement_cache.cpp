#include "script/statement_cache.h"

#include <algorithm>

namespace {

// Past these the kept words and programs are dropped with every entry and the cache starts again
// (entries overwritten by others leave theirs behind until then).
constexpr size_t kMaxKeptWords = 1u << 18;
constexpr size_t kMaxKeptInstructions = 1u << 22;

CacheSlot* SlotFor(StatementCache& c, int32_t offset, CacheKind kind) {
  if (!c.slots) {
    // Zeroed memory is an empty table; calloc leaves the pages untouched until they are used.
    c.slots.reset(static_cast<CacheSlot*>(std::calloc(kCacheSlotCount, sizeof(CacheSlot))));
    if (!c.slots) return nullptr;
  }
  return &c.slots[CacheSlotIndex(offset, kind)];
}

}  // namespace

void MarkSeenOnce(StatementCache& c, int32_t offset, CacheKind kind) {
  if (static_cast<uint32_t>(offset) >= static_cast<uint32_t>(kMaxCachedOffset)) return;
  CacheSlot* slot = SlotFor(c, offset, kind);
  if (slot) *slot = CacheSlot{CacheKey(offset, kind), kSeenOnce, 0, 0, nullptr};
}

void MarkNotStored(StatementCache& c, int32_t offset, CacheKind kind) {
  if (static_cast<uint32_t>(offset) >= static_cast<uint32_t>(kMaxCachedOffset)) return;
  CacheSlot* slot = SlotFor(c, offset, kind);
  if (slot) *slot = CacheSlot{CacheKey(offset, kind), kNotStored, 0, 0, nullptr};
}

CacheSlot* StoreSlot(StatementCache& c, int32_t offset, int32_t end, CacheKind kind) {
  if (static_cast<uint32_t>(offset) >= static_cast<uint32_t>(kMaxCachedOffset) || end < offset ||
      end - offset > kMaxCachedSpan)
    return nullptr;
  if (c.words.size() >= kMaxKeptWords || c.programs.size() >= kMaxKeptInstructions) ClearStatementCache(c);
  CacheSlot* slot = SlotFor(c, offset, kind);
  if (slot) *slot = CacheSlot{CacheKey(offset, kind), end, 0, 0, nullptr};
  return slot;
}

int32_t KeepWord(StatementCache& c, const std::string& text) {
  c.words.push_back(CachedWord{text});
  return static_cast<int32_t>(c.words.size() - 1);
}

int32_t KeepProgram(StatementCache& c, const TermInstr* code, size_t count) {
  int32_t first = static_cast<int32_t>(c.programs.size());
  c.programs.insert(c.programs.end(), code, code + count);
  return first;
}

void ClearStatementCache(StatementCache& c) {
  c.slots.reset();
  c.words.clear();
  c.programs.clear();
  c.label_hint = StatementCache::kNoHint;
}

void InvalidateCachedRange(StatementCache& c, int32_t first, int32_t last) {
  if (!c.slots || last < first) return;
  c.label_hint = StatementCache::kNoHint;
  // An entry that read a byte in the range starts at most kMaxCachedSpan + kCacheLookahead
  // bytes before it.
  int32_t from = std::max(0, first - kMaxCachedSpan - kCacheLookahead);
  int32_t to = std::min(last, kMaxCachedOffset - 1);
  for (int32_t offset = from; offset <= to; ++offset) {
    for (uint32_t k = 0; k < kCacheKindCount; ++k) {
      CacheKind kind = static_cast<CacheKind>(k);
      CacheSlot& slot = c.slots[CacheSlotIndex(offset, kind)];
      if (slot.key != CacheKey(offset, kind)) continue;
      // Marks have no end: drop them as well.
      int32_t read_end = slot.end < 0 ? last : slot.end + kCacheLookahead;
      if (read_end >= first) slot = CacheSlot{};
    }
  }
}
