#pragma once
// The per-extension statistics: one record per lower-cased extension, kept in
// a hash table whose iteration order is the order of the report's rows. That
// order follows from the hash, the 17 buckets that never grow and a new key
// going to the head of its chain, so all three are kept as the class library's
// CMap has them.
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

  ExtensionStatMap() = default;
  ~ExtensionStatMap();
  ExtensionStatMap(const ExtensionStatMap&) = delete;
  ExtensionStatMap& operator=(const ExtensionStatMap&) = delete;

  // The class library's HashKey for UTF-16 text: value * 33 + unit, wrapping.
  static std::uint32_t HashKey(const char16_t* key);

  int GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  // Whether the bucket array exists yet (it is made by the first insertion).
  bool HasBuckets() const { return buckets_ != nullptr; }

  bool Lookup(const char16_t* key, ExtensionStat& value) const;
  // The record of the key, inserted all zero at the head of its bucket when
  // absent.
  ExtensionStat& operator[](const char16_t* key);

  // Files one archive entry under its key. Both sizes are expected nonzero;
  // an entry with a zero size is not filed, since it has no ratio.
  void Update(const CString& key, std::uint64_t compressed, std::uint64_t uncompressed);

  // Buckets 0 to 16, each chain from its head; nullptr when the table is empty.
  Position GetStartPosition() const;
  // The entry at position, and the position after it (nullptr after the last).
  void GetNextAssoc(Position& position, CString& key, ExtensionStat& value) const;

 private:
  struct Node {
    Node* next;
    std::uint32_t bucket;
    // The key's whole hash, so that a chain's other keys are passed over
    // without comparing their text.
    std::uint32_t hash;
    CString key;
    ExtensionStat value;
  };
  struct Block;

  Node* Find(const char16_t* key, std::uint32_t hash) const;
  Node* Insert(const char16_t* key, std::uint32_t hash);
  Node* TakeNode();

  Node** buckets_ = nullptr;
  int count_ = 0;
  Node* free_ = nullptr;
  Block* blocks_ = nullptr;
};
