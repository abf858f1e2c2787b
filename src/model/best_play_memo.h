// The memo of the best-play engine: an open-addressing table from a two-word key to a value,
// far cheaper per look-up than a node-based map for the millions of small entries a shoe
// needs. Values live in a deque, so a reference to one stays valid while others are added.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace VelModel {

// The shoe's packed counts and the rest of a position, packed by the engine.
struct BestPlayKey {
  std::uint64_t shoe;
  std::uint64_t rest;
  bool operator==(const BestPlayKey&) const = default;
};

template <class Value>
class BestPlayMemo {
 public:
  using Key = BestPlayKey;

  BestPlayMemo() { slots.resize(1 << 12); }

  const Value* Find(const Key& key) const {
    for (std::size_t i = Hash(key) & (slots.size() - 1);; i = (i + 1) & (slots.size() - 1)) {
      const Slot& slot = slots[i];
      if (slot.index == 0) return nullptr;
      if (slot.key == key) return &values[slot.index - 1];
    }
  }

  const Value& Insert(const Key& key, const Value& value) {
    // Grown at three quarters full: linear probing stays short, and the slots stay compact.
    if (4 * (values.size() + 1) > 3 * slots.size()) Grow();
    values.push_back(value);
    Place(key, static_cast<std::uint32_t>(values.size()));
    return values.back();
  }

  std::size_t Size() const { return values.size(); }
  // Forgets every entry and gives their memory back.
  void Clear() { *this = BestPlayMemo(); }

 private:
  struct Slot {
    Key key{};
    std::uint32_t index = 0;  // 1-based into values; 0 marks an empty slot
  };

  static std::size_t Hash(const Key& k) {
    std::uint64_t h = k.shoe * 0x9E3779B97F4A7C15ull ^ (k.rest + 0x632BE59BD9B4E019ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
  }

  void Place(const Key& key, std::uint32_t index) {
    std::size_t i = Hash(key) & (slots.size() - 1);
    while (slots[i].index != 0) i = (i + 1) & (slots.size() - 1);
    slots[i] = Slot{key, index};
  }

  void Grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    for (const Slot& slot : old)
      if (slot.index != 0) Place(slot.key, slot.index);
  }

  std::vector<Slot> slots;
  std::deque<Value> values;
};

}  // namespace VelModel
