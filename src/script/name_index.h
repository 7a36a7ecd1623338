#pragma once
// NameIndex: names of labels and aliases to their positions. Open addressing over a power-of-two
// table kept at most half full, with the hash stored beside each slot, so a lookup costs one
// hash and about one probe however many names there are. The interface is the part of
// std::unordered_map the script engine uses.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class NameIndex {
 public:
  using value_type = std::pair<std::string, int32_t>;

  // The entry for a name, or end(). Pointers stay valid until the next insertion.
  const value_type* find(std::string_view name) const {
    if (slots_.empty()) return end();
    uint32_t h = Hash(name);
    for (size_t k = h & Mask();; k = (k + 1) & Mask()) {
      const Slot& slot = slots_[k];
      if (slot.item == 0) return end();
      if (slot.hash == h) {
        const value_type& item = items_[slot.item - 1];
        if (item.first == name) return &item;
      }
    }
  }
  const value_type* end() const { return nullptr; }
  size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
  size_t size() const { return items_.size(); }

  // Adds a name that is not in the index yet; a name already present keeps its value.
  void emplace(std::string_view name, int32_t value) {
    if (find(name) == end()) Insert(name, value);
  }
  int32_t& operator[](std::string_view name) {
    const value_type* found = find(name);
    if (found == end()) found = &Insert(name, 0);
    return items_[static_cast<size_t>(found - items_.data())].second;
  }
  void clear() {
    items_.clear();
    slots_.clear();
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t item = 0;  // position in items_ plus one; 0 for an empty slot
  };

  static uint32_t Hash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
  }
  size_t Mask() const { return slots_.size() - 1; }

  void Place(uint32_t hash, uint32_t item) {
    size_t k = hash & Mask();
    while (slots_[k].item != 0) k = (k + 1) & Mask();
    slots_[k] = {hash, item};
  }

  const value_type& Insert(std::string_view name, int32_t value) {
    if ((items_.size() + 1) * 2 > slots_.size()) {
      slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, Slot{});
      for (size_t i = 0; i < items_.size(); ++i) Place(Hash(items_[i].first), static_cast<uint32_t>(i + 1));
    }
    items_.emplace_back(std::string(name), value);
    Place(Hash(name), static_cast<uint32_t>(items_.size()));
    return items_.back();
  }

  std::vector<value_type> items_;  // in insertion order
  std::vector<Slot> slots_;
};
