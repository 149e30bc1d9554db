// The device's fixed-function programs by state key, at most `capacity` of
// them. A program that walks through ever new state combinations (light
// counts and types, stage set-ups, fog modes) would otherwise keep a GL
// program for each of them for as long as the device lives; when the cache
// is full, the program used least recently makes room. A steady set of
// states no larger than the capacity is built once and then only found.
//
// The keys have no cheap order or hash, so lookups scan the entries; the
// one found last is tried first, as consecutive draws mostly share a state.
#ifndef PELTO_PLATFORM_D3D9_PROGRAM_CACHE_H_
#define PELTO_PLATFORM_D3D9_PROGRAM_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pelto::d3d9 {

template <typename Key, typename Value>
class ProgramCache {
 public:
  explicit ProgramCache(std::size_t capacity) : capacity_(capacity) {}

  // The value held for `key`, marked as used now; null when none is.
  Value* Find(const Key& key) {
    if (last_ < entries_.size() && entries_[last_].key == key) return Use(last_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].key == key) return Use(i);
    }
    return nullptr;
  }

  // Holds `value` for `key` (not held yet) and returns where it is held.
  // When the cache is full, the entry used least recently gives way: its
  // value is moved to `*evicted` and true is returned there, for the caller
  // to let go of what it owns.
  Value* Add(const Key& key, Value value, Value* evicted, bool* did_evict) {
    *did_evict = false;
    std::size_t slot = entries_.size();
    if (entries_.size() < capacity_) {
      entries_.push_back({key, std::move(value), 0});
    } else {
      slot = 0;
      for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].used < entries_[slot].used) slot = i;
      }
      *evicted = std::move(entries_[slot].value);
      *did_evict = true;
      entries_[slot] = {key, std::move(value), 0};
    }
    ++added_;
    return Use(slot);
  }

  // The key of the entry holding `value` (compared by address), or null.
  const Key* KeyOf(const Value* value) const {
    for (const Entry& entry : entries_) {
      if (&entry.value == value) return &entry.key;
    }
    return nullptr;
  }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (Entry& entry : entries_) visit(entry.value);
  }

  std::size_t size() const { return entries_.size(); }
  std::size_t capacity() const { return capacity_; }
  // Values added over the cache's life (those evicted included).
  std::uint64_t added() const { return added_; }

 private:
  struct Entry {
    Key key;
    Value value;
    std::uint64_t used;
  };

  Value* Use(std::size_t i) {
    entries_[i].used = ++clock_;
    last_ = i;
    return &entries_[i].value;
  }

  std::size_t capacity_;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
  std::uint64_t added_ = 0;
  std::size_t last_ = 0;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_PROGRAM_CACHE_H_
