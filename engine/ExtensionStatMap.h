#pragma once
// The per-extension statistics: one record per lower-cased extension, kept in
// a hash table whose iteration order is the order of the report's rows. That
// order follows from the hash, the 17 buckets that never grow and a new key
// going to the head of its chain, so all three are kept as the class library's
// CMap has them. Lookups go through a second index of the same nodes, which
// grows with the keys, so that a drive of many distinct extensions does not
// walk chains of a seventeenth of them.
#include <cstddef>
#include <cstdint>

#include "platform/CString.h"

struct ExtensionStat {
  // 64-bit so that neither the count nor the total of a large drive wraps.
  std::uint64_t occurrences;
  float averageRatio;  // mean of compressed / uncompressed, kept in single precision
  std::uint64_t totalSize;
};

class ExtensionStatMap {
  struct Node;

 public:
  static constexpr std::uint32_t kBucketCount = 17;
  static constexpr int kBlockSize = 10;

  // Where an iteration stands; nullptr is "no position".
  using Position = const Node*;
  // Where the table's node blocks and index come from: nullptr when there is
  // no memory. Given back with ::operator delete.
  using Allocate = void* (*)(std::size_t bytes);

  ExtensionStatMap();
  explicit ExtensionStatMap(Allocate allocate);
  ~ExtensionStatMap();
  ExtensionStatMap(const ExtensionStatMap&) = delete;
  ExtensionStatMap& operator=(const ExtensionStatMap&) = delete;

  // The class library's HashKey for UTF-16 text: value * 33 + unit, wrapping.
  static std::uint32_t HashKey(const char16_t* key);

  int GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  // Whether the bucket array exists yet (it is made by the first insertion).
  bool HasBuckets() const { return buckets_ != nullptr; }

  // Empties the table and gives its memory back; it is as new, short of
  // nothing (each scan starts from an empty one).
  void RemoveAll();

  bool Lookup(const char16_t* key, ExtensionStat& value) const;
  // The record of the key, inserted all zero at the head of its bucket when
  // absent. For tests that fill a table by hand, which link its definition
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

  // Buckets 0 to 16, each chain from its head; nullptr when the table is empty.
  Position GetStartPosition() const;
  // The entry at position, and the position after it (nullptr after the last).
  void GetNextAssoc(Position& position, CString& key, ExtensionStat& value) const;

 private:
  struct Node {
    Node* next;
    std::uint32_t bucket;
    // The key's index hash, so that the index grows without reading keys and
    // a probe passes over other keys without comparing their text.
    std::uint32_t probe;
    CString key;
    ExtensionStat value;
  };
  struct Block;
  struct Hashes {
    std::uint32_t hash;   // HashKey's, whose remainder by 17 is the bucket
    std::uint32_t probe;  // the index's
  };

  static Hashes HashesOf(const char16_t* key);
  Node* Find(const char16_t* key, std::uint32_t probe) const;
  Node* Insert(const char16_t* key, Hashes hashes);
  bool MakeRoom();
  static std::size_t FreeSlot(Node* const* index, std::size_t slots, std::uint32_t probe);
  Node* TakeNode();

  Allocate allocate_;
  Node** buckets_ = nullptr;
  int count_ = 0;
  Node* free_ = nullptr;
  Block* blocks_ = nullptr;
  // Open addressing over the same nodes: a power of two of slots, at most
  // three quarters used, nullptr for a free slot.
  Node** index_ = nullptr;
  std::size_t indexSlots_ = 0;
  bool outOfMemory_ = false;
};
