#pragma once
// The per-extension statistics: one record per lower-cased extension, in a
// standard hash map. The report's rows keep the order the class library's
// CMap of 17 buckets gave them, which follows from one rule: rows by
// HashKey(key) % 17 ascending, and within one bucket the newest key first.
// Each record keeps its bucket and how many keys that bucket had before it,
// and the order is laid out from them when the table is walked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
    std::uint32_t earlierInBucket;  // keys of the same bucket inserted before this one
    std::uint8_t bucket;
  };
  // Marked as cheap (it is noexcept and not the standard's own), so the map
  // keeps no copy of each key's hash: a node is smaller by a word.
  struct KeyHash {
    std::size_t operator()(const std::u16string& key) const noexcept;
  };
  using Table = std::unordered_map<std::u16string, Record, KeyHash>;

 public:
  static constexpr std::uint32_t kBucketCount = 17;

  // Where an iteration stands; nullptr is "no position".
  using Position = const Table::value_type* const*;

  ExtensionStatMap() = default;
  ExtensionStatMap(const ExtensionStatMap&) = delete;
  ExtensionStatMap& operator=(const ExtensionStatMap&) = delete;

  // The class library's HashKey for UTF-16 text: value * 33 + unit, wrapping.
  static std::uint32_t HashKey(const char16_t* key);

  int GetCount() const { return static_cast<int>(table_.size()); }
  bool IsEmpty() const { return table_.empty(); }

  // Empties the table and gives its memory back; it is as new, short of
  // nothing (each scan starts from an empty one).
  void RemoveAll();

  bool Lookup(const char16_t* key, ExtensionStat& value) const;
  // The record of the key, inserted all zero when absent. For tests that fill
  // a table by hand, which link its definition
  // (tests/support/ExtensionStatMapFilling.cpp): it ends the program when
  // memory runs out, where Update reports it.
  ExtensionStat& operator[](const char16_t* key);

  // Files one archive entry under its key. Both sizes are expected nonzero;
  // an entry with a zero size is not filed, since it has no ratio. False when
  // a new key found no memory: the entry is then not filed, the table stays
  // as it was, the shortage is noted (platform/MemoryShortage.h), and
  // OutOfMemory() is true from then on.
  bool Update(const CString& key, std::uint64_t compressed, std::uint64_t uncompressed);
  // Whether an entry was ever left out for want of memory: the table is short
  // of it for good.
  bool OutOfMemory() const { return outOfMemory_; }

  // The first row; nullptr when the table is empty, or when the order found
  // no memory (the shortage is then noted). Lays the rows out anew, so a key
  // inserted since an earlier walk is in its place.
  Position GetStartPosition() const;
  // The entry at position, and the position after it (nullptr after the last).
  void GetNextAssoc(Position& position, CString& key, ExtensionStat& value) const;

 private:
  // The key's record, inserted all zero when absent (`inserted` then true);
  // nullptr when a new key found no memory, the table then as it was.
  Record* Find(const std::u16string& key, bool& inserted);

  Table table_;
  std::uint32_t keysInBucket_[kBucketCount] = {};
  // The rows of the latest walk; given back when a key is inserted.
  mutable std::vector<const Table::value_type*> order_;
  bool outOfMemory_ = false;
};
