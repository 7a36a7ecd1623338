#pragma once
// The statement cache: what the interpreter and the argument readers decoded at a script offset
// (a command word and its handler, a label line, a label name and its table entry, a number term
// or an expression turned into a small program), kept for as long as the script bytes it was
// read from stay as they are.
//
// It changes nothing a script can see. A reader uses an entry only where reading the text again
// would give the same result and leave the cursor at the same place; wherever running an entry
// would raise an error it reads the text instead, so every error is raised by the text reader,
// with its message and its cursor position. An item is stored the second time it is read at an
// offset, so text run once costs no more than before.
//
// Everything that writes the script buffer goes through WriteScriptBytes (or clears the whole
// cache, as loading does), which drops the entries that read the bytes written.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

enum class CacheKind : uint8_t { Command, LabelLine, LabelName, NumberTerm, Expression };
constexpr uint32_t kCacheKindCount = 5;

// One step of a compiled number: a stack machine over 32-bit values.
enum class TermOp : uint8_t {
  Const,    // push value
  Var,      // pop a variable number, push the numeric variable
  Element,  // pop `value` indices and an array number, push the element
  Add,
  Sub,
  Mul,
  Div,
  Mod,
};
struct TermInstr {
  TermOp op;
  int32_t value;
};

// What an entry holds, by kind:
//   Command     a: built-in command index of the word (after a '_') with the kCommand... bits,
//               or -1; b: index into words; handler: the built-in's handler
//   LabelLine   a: index into words (the label log's key); b: 1 once the name was recorded
//   LabelName   a: index into words (the name); b: its LabelTable index, or -1 not looked up yet
//   NumberTerm, Expression
//               a: form (kTermConst, kTermVar, or kTermProgram + 4 * instruction count);
//               b: the constant, the variable number, or the program's first instruction
struct EngineState;
using CachedHandler = void (*)(EngineState& s);

struct CacheSlot {
  uint32_t key;  // CacheKey(offset, kind); 0 for an empty slot
  int32_t end;   // the cursor after the item; kSeenOnce while the item was read once only
  int32_t a;
  int32_t b;
  CachedHandler handler;  // Command: the built-in's handler, or null
};
constexpr int32_t kSeenOnce = -1;
constexpr int32_t kNotStored = -2;  // an item that cannot be kept: it is read from the text
constexpr int32_t kCommandUnderscore = 1 << 30;  // the word began with '_'
constexpr int32_t kCommandDefineOnly = 1 << 29;  // a command of the define block
constexpr int32_t kCommandIndexMask = kCommandDefineOnly - 1;
constexpr int32_t kTermConst = 0;
constexpr int32_t kTermVar = 1;
constexpr int32_t kTermProgram = 2;

struct CachedWord {
  std::string text;
  uint32_t defsub_count = 0;  // Command: the size of the defsub list when `defsub` was decided
  bool defsub = false;        // Command: the word names a user command
  bool checked = false;       // Command: `defsub` holds a decision
};

struct StatementCache {
  struct FreeSlots {
    void operator()(CacheSlot* p) const { std::free(p); }
  };
  std::unique_ptr<CacheSlot[], FreeSlots> slots;  // kCacheSlotCount slots, allocated zeroed on first use
  std::deque<CachedWord> words;                   // stable addresses: the dispatcher holds one
  std::vector<TermInstr> programs;
  std::vector<TermInstr> recording;  // the program of the number being read, while recording
  bool recording_on = false;
  // The LabelName entry the last ReadLabelName came from, for JumpToLabel; kNoHint otherwise.
  uint32_t label_hint = kNoHint;
  static constexpr uint32_t kNoHint = 0xFFFFFFFFu;
};

constexpr uint32_t kCacheSlotBits = 16;
constexpr uint32_t kCacheSlotCount = 1u << kCacheSlotBits;
// Entries are kept for offsets below this and for items of at most kMaxCachedSpan bytes.
constexpr int32_t kMaxCachedOffset = 1 << 28;
constexpr int32_t kMaxCachedSpan = 1024;
// A reader may look this many bytes past the cursor it leaves (the "mod" operator test).
constexpr int32_t kCacheLookahead = 4;

inline uint32_t CacheKey(int32_t offset, CacheKind kind) {
  return (static_cast<uint32_t>(offset) << 3 | static_cast<uint32_t>(kind)) + 1;
}
// Items of one kind at nearby offsets get neighbouring slots; the kinds are spread apart.
inline uint32_t CacheSlotIndex(int32_t offset, CacheKind kind) {
  return (static_cast<uint32_t>(offset) + static_cast<uint32_t>(kind) * (kCacheSlotCount / kCacheKindCount)) &
         (kCacheSlotCount - 1);
}

// The entry for (offset, kind), stored or seen once, or null.
inline CacheSlot* FindCached(StatementCache& c, int32_t offset, CacheKind kind) {
  if (!c.slots || static_cast<uint32_t>(offset) >= static_cast<uint32_t>(kMaxCachedOffset)) return nullptr;
  CacheSlot* slot = &c.slots[CacheSlotIndex(offset, kind)];
  return slot->key == CacheKey(offset, kind) ? slot : nullptr;
}

// Marks an item read once at `offset`: the next reading there stores it.
void MarkSeenOnce(StatementCache& c, int32_t offset, CacheKind kind);
// Marks an item that cannot be kept, so that it is no longer prepared for keeping.
void MarkNotStored(StatementCache& c, int32_t offset, CacheKind kind);
// The slot to fill for an item read from `offset` to `end`, with key and end set; null when the
// item is too long or too far into the buffer to be kept.
CacheSlot* StoreSlot(StatementCache& c, int32_t offset, int32_t end, CacheKind kind);
// A word or a program kept for the entry just stored (call after StoreSlot): its index.
int32_t KeepWord(StatementCache& c, const std::string& text);
int32_t KeepProgram(StatementCache& c, const TermInstr* code, size_t count);

void ClearStatementCache(StatementCache& c);
// Drops every entry that read any of the bytes first ... last.
void InvalidateCachedRange(StatementCache& c, int32_t first, int32_t last);
