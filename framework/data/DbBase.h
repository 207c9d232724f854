// Containers of the configuration tables: rows are shared, tables keep the order in which their
// keys were added (the document's order, then rows merged in at start-up).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db_d {

// Column types of list cells.
using Ints = std::vector<int>;
using Floats = std::vector<float>;
using Strings = std::vector<std::string>;

// Entry `index` of a list cell, or `fallback` past either end: "[0.5]" read at 1 gives 0.
template <class T>
T listAt(const std::vector<T>& list, int index, T fallback = T()) {
  if (index < 0 || index >= static_cast<int>(list.size())) return fallback;
  return list[static_cast<size_t>(index)];
}

// Base of every row type. Lookups hand out std::shared_ptr rows, so "no row" is a null pointer
// and callers test the result directly.
struct DbBase {};

// Key -> row, walked in insertion order. get() answers null for a missing key without logging.
template <class K, class V>
class MapBase {
 public:
  using Entry = std::pair<K, std::shared_ptr<V>>;

  std::shared_ptr<V> get(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second;
  }
  bool contains(const K& key) const { return index_.count(key) != 0; }

  // Appends a new key at the end; an existing key keeps its place and gets the new row.
  void set(const K& key, std::shared_ptr<V> row) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(row);
      return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(row));
  }

  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }

  std::vector<K> keys() const {
    std::vector<K> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
  }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, size_t> index_;
};

// A list of rows. get() answers null for an index below 0 or at or past the end.
template <class T>
class ArrBase {
 public:
  std::shared_ptr<T> get(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return rows_[static_cast<size_t>(index)];
  }
  void add(std::shared_ptr<T> row) { rows_.push_back(std::move(row)); }

  int size() const { return static_cast<int>(rows_.size()); }
  bool empty() const { return rows_.empty(); }

  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  std::vector<std::shared_ptr<T>> rows_;
};

}  // namespace db_d
