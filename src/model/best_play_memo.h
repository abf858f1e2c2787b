// The memo of the best-play engine: an open-addressing table from a two-word key to a value,
// far cheaper per look-up than a node-based map for the millions of small entries a shoe
// needs. A slot is eight bytes, an entry's number and 32 more bits of its key's hash, so a probe
// reads an entry only when those match; entries sit densely in blocks that never move, so a
// reference to one stays valid while others are added.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

  BestPlayMemo() : slots(kFirstSlots) {}

  const Value* Find(const Key& key) const {
    const std::uint64_t hash = Hash(key);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots[i];
      if (slot.entry == 0) return nullptr;
      if (slot.tag == tag) {
        const Entry& entry = At(slot.entry - 1);
        if (entry.key == key) return &entry.value;
      }
    }
  }

  const Value& Insert(const Key& key, const Value& value) {
    // Grown at three quarters full: linear probing stays short, and the slots stay compact.
    if (4 * (count + 1) > 3 * slots.size()) Grow();
    if (count / kBlock == blocks.size()) blocks.push_back(std::make_unique<Entry[]>(kBlock));
    Entry& entry = blocks[count / kBlock][count % kBlock];
    entry = Entry{key, value};
    ++count;
    Place(Hash(key), static_cast<std::uint32_t>(count));
    return entry.value;
  }

  std::size_t Size() const { return count; }
  // Forgets every entry and keeps the room for as many again (a memo let go of past a bound
  // fills up to it again).
  void Clear() {
    std::fill(slots.begin(), slots.end(), Slot{});
    count = 0;
  }

 private:
  static constexpr std::size_t kFirstSlots = 1 << 12;
  static constexpr std::size_t kBlock = 1 << 12;

  struct Slot {
    std::uint32_t entry = 0;  // 1-based entry number; 0 marks an empty slot
    std::uint32_t tag = 0;    // the high half of the key's hash
  };
  struct Entry {
    Key key;
    Value value;
  };

  static std::uint64_t Hash(const Key& k) {
    std::uint64_t h = k.shoe * 0x9E3779B97F4A7C15ull ^ (k.rest + 0x632BE59BD9B4E019ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
  }

  const Entry& At(std::size_t index) const { return blocks[index / kBlock][index % kBlock]; }

  void Place(std::uint64_t hash, std::uint32_t entry) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i].entry != 0) i = (i + 1) & mask;
    slots[i] = Slot{entry, static_cast<std::uint32_t>(hash >> 32)};
  }

  void Grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    for (const Slot& slot : old)
      if (slot.entry != 0) Place(Hash(At(slot.entry - 1).key), slot.entry);
  }

  std::vector<Slot> slots;
  std::vector<std::unique_ptr<Entry[]>> blocks;
  std::size_t count = 0;
};

// A dealer's chances of each final total (0..21, and 22 for a bust), from the lowest total it
// can end on; those below it are zero and not stored.
struct BestPlayOutcome {
  const double* chances = nullptr;
  int lowest = 0;
  double operator[](int total) const { return chances[total - lowest]; }
};

// Dealer outcomes by key, each kept from its lowest total on: most end on 17 to a bust, six
// chances where a whole table of them holds twenty-three.
class BestPlayOutcomeMemo {
 public:
  const BestPlayOutcome* Find(const BestPlayKey& key) const { return memo.Find(key); }
  BestPlayOutcome Insert(const BestPlayKey& key, const std::array<double, 23>& chances,
                         int lowest) {
    const auto kept = static_cast<std::size_t>(23 - lowest);
    if (used + kept > kBlock) {
      ++block;
      used = 0;
    }
    if (block == blocks.size()) blocks.push_back(std::make_unique<double[]>(kBlock));
    double* stored = blocks[block].get() + used;
    for (std::size_t i = 0; i < kept; ++i)
      stored[i] = chances[static_cast<std::size_t>(lowest) + i];
    used += kept;
    return memo.Insert(key, BestPlayOutcome{stored, lowest});
  }
  std::size_t Size() const { return memo.Size(); }
  // Forgets every entry and keeps the room.
  void Clear() {
    memo.Clear();
    block = 0;
    used = 0;
  }

 private:
  static constexpr std::size_t kBlock = 1 << 14;

  BestPlayMemo<BestPlayOutcome> memo;
  std::vector<std::unique_ptr<double[]>> blocks;
  std::size_t block = 0;  // the block being filled
  std::size_t used = 0;   // doubles taken in it
};

}  // namespace VelModel
