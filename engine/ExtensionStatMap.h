#pragma once
// The per-extension statistics: one record per lower-cased extension, in a
// standard hash map. The report's rows keep the order the class library's
// CMap of 17 buckets gave them, which follows from one rule: rows by
// HashKey(key) % 17 ascending, and within one bucket the newest key first.
// Each record points at the key of its bucket inserted before it, so the
// table is walked in that order with no memory of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/CString.h"

struct ExtensionStat {
  // 64-bit so that neither the count nor the total of a large drive wraps.
  std::uint64_t occurrences;
  float averageRatio;  // mean of compressed / uncompressed, kept in single precision
  std::uint64_t totalSize;
};

class ExtensionStatMap {
  struct Record {
    ExtensionStat value;
    // The key of the same bucket inserted just before this one.
    const std::pair<const std::u16string, Record>* older;
  };
  // Marked as cheap (it is noexcept and not the standard's own), so the map
  // keeps no copy of each key's hash: a node is smaller by a word.
  struct KeyHash {
    std::size_t operator()(const std::u16string& key) const noexcept;
  };
  using Table = std::unordered_map<std::u16string, Record, KeyHash>;

 public:
  static constexpr std::uint32_t kBucketCount = 17;
  // Keys per slot of the map before it grows, above the standard's 1: its
  // slot array, a word a slot, is a fifth smaller on average, for searches
  // a little longer.
  static constexpr float kMaxLoadFactor = 1.25f;

  // Where an iteration stands; nullptr is "no position".
  using Position = const Table::value_type*;

  ExtensionStatMap() { table_.max_load_factor(kMaxLoadFactor); }
  ExtensionStatMap(const ExtensionStatMap&) = delete;
  ExtensionStatMap& operator=(const ExtensionStatMap&) = delete;

  // The class library's HashKey for UTF-16 text: value * 33 + unit, wrapping.
  static std::uint32_t HashKey(const char16_t* key);

  int GetCount() const { return static_cast<int>(table_.size()); }
  bool IsEmpty() const { return table_.empty(); }

  // Empties the table and gives its memory back; it is as new (each scan
  // starts from an empty one).
  void RemoveAll();

  bool Lookup(const char16_t* key, ExtensionStat& value) const;
  // The record of the key, inserted all zero when absent. For tests that fill
  // a table by hand, which link its definition
  // (tests/support/ExtensionStatMapFilling.cpp): it ends the program when
  // memory runs out, where Update reports it.
  ExtensionStat& operator[](const char16_t* key);

  // Files one archive entry under its key. Both sizes are expected nonzero;
  // an entry with a zero size is not filed, since it has no ratio. False when
  // a new key found no memory: the entry is then not filed and the table
  // stays as it was, which the caller tells its scan.
  bool Update(const CString& key, std::uint64_t compressed, std::uint64_t uncompressed);

  // The first row; nullptr when the table is empty. The walk takes no memory.
  Position GetStartPosition() const;
  // The entry at position, and the position after it (nullptr after the last).
  void GetNextAssoc(Position& position, CString& key, ExtensionStat& value) const;

 private:
  // The key's record, inserted all zero when absent (`inserted` then true);
  // nullptr when a new key found no memory, the table then as it was.
  Record* Find(const std::u16string& key, bool& inserted);

  // The first row of the bucket or of the first one after it that has any;
  // nullptr past the last.
  Position FirstFrom(std::uint32_t bucket) const;

  Table table_;
  // Each bucket's newest key: the head of its rows.
  const Table::value_type* newest_[kBucketCount] = {};
};
