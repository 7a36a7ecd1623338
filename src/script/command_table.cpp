/*
 * Binds command names to handlers and finds a name's index quickly. Building fills a map by name,
 * lets the families bind through it, then builds a hashed slot table for lookups. Both structures
 * hold positions in kCommandNames, which also index the handlers.
 */
#include "script/command_table.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>


void BindCommand(CommandTable& t, const char* name, CommandHandler handler) {
  auto it = t.by_name.find(name);
  if (it == t.by_name.end()) {
    std::fprintf(stderr, "internal error: command %s is not in the command list\n", name);
    std::abort();
  }
  t.handlers[static_cast<size_t>(it->second)] = handler;
}

namespace {

// Being a power of two lets a mask replace the modulo when probing.
constexpr size_t kSlotCount = 2048;  // a power of two, over four times the number of names

inline uint32_t NameHash(std::string_view word) {
  uint32_t h = 2166136261u;
  for (char c : word) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

void BuildSlots(CommandTable& t) {
  t.slots.assign(kSlotCount, CommandTable::Slot{});
  for (int32_t i = 0; i < kCommandNameCount; ++i) {
    std::string_view name = kCommandNames[i].name;
    uint32_t h = NameHash(name);
    // On a collision the next free slot is taken, wrapping from 2047 to 0.
    size_t k = h & (kSlotCount - 1);
    while (t.slots[k].index >= 0) k = (k + 1) & (kSlotCount - 1);
    t.slots[k] = {i, h, name.size()};
  }
}

}  // namespace

int32_t FindCommandIndex(const CommandTable& t, std::string_view word) {
  uint32_t h = NameHash(word);
  for (size_t k = h & (kSlotCount - 1);; k = (k + 1) & (kSlotCount - 1)) {
    const CommandTable::Slot& slot = t.slots[k];
    // An empty slot ends the probe chain, so the table must never be full.
    if (slot.index < 0) return -1;
    // Equal length is required before memcmp, so "mov" cannot match the start of "mov3".
    if (slot.hash == h && slot.length == word.size() &&
        std::memcmp(kCommandNames[slot.index].name, word.data(), word.size()) == 0)
      return slot.index;
  }
}

CommandTable BuildCommandTable(void (*bind_families)(CommandTable& t)) {
  CommandTable t;
  t.handlers.assign(static_cast<size_t>(kCommandNameCount), nullptr);
  for (int32_t i = 0; i < kCommandNameCount; ++i) t.by_name.emplace(kCommandNames[i].name, i);
  // The handler array and the name map must be ready by now, since BindCommand uses both.
  bind_families(t);
  BuildSlots(t);
  return t;
}
