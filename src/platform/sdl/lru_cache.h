// A bounded map that forgets what was used least recently, for textures made on demand (texts,
// pictures) whose number would otherwise grow with everything the game ever showed.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace engine::sdl {

template <class Key, class Value>
class LruCache {
 public:
  // Bounds on the number of entries and on the sum of their costs (bytes, say).
  LruCache(std::size_t maxEntries, std::size_t maxCost)
      : maxEntries_(maxEntries), maxCost_(maxCost) {}

  // The entry, now the most recently used; nullptr when absent.
  Value* Find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  // Stores (or replaces) an entry and evicts the least recently used others until both bounds
  // hold again; the entry just put is kept even when it alone exceeds the cost bound. The
  // returned reference stays valid until the next Put, Erase or Clear.
  Value& Put(const Key& key, Value value, std::size_t cost) {
    Erase(key);
    order_.push_front(Entry{key, std::move(value), cost});
    index_.emplace(key, order_.begin());
    cost_ += cost;
    while (order_.size() > 1 && (order_.size() > maxEntries_ || cost_ > maxCost_)) {
      cost_ -= order_.back().cost;
      index_.erase(order_.back().key);
      order_.pop_back();
    }
    return order_.front().value;
  }

  void Erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    cost_ -= it->second->cost;
    order_.erase(it->second);
    index_.erase(it);
  }

  void Clear() {
    index_.clear();
    order_.clear();
    cost_ = 0;
  }

  std::size_t Size() const { return order_.size(); }
  std::size_t Cost() const { return cost_; }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t cost;
  };
  std::size_t maxEntries_;
  std::size_t maxCost_;
  std::size_t cost_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace engine::sdl
