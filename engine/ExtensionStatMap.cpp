#include "engine/ExtensionStatMap.h"

#include <limits>
#include <new>

// Nodes come ten to a block and are only given back with the whole table.
struct ExtensionStatMap::Block {
  Block* next;
  Node nodes[kBlockSize];
};

namespace {

std::uint64_t AddWithoutWrap(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  return b > most - a ? most : a + b;
}

}  // namespace

ExtensionStatMap::~ExtensionStatMap() {
  delete[] buckets_;
  while (blocks_) {
    Block* next = blocks_->next;
    delete blocks_;
    blocks_ = next;
  }
}

std::uint32_t ExtensionStatMap::HashKey(const char16_t* key) {
  std::uint32_t value = 0;
  for (; *key; ++key) value = value * 33u + static_cast<std::uint32_t>(*key);
  return value;
}

ExtensionStatMap::Node* ExtensionStatMap::Find(const char16_t* key, std::uint32_t hash) const {
  if (!buckets_) return nullptr;
  for (Node* node = buckets_[hash % kBucketCount]; node; node = node->next)
    if (node->hash == hash && node->key == key) return node;
  return nullptr;
}

ExtensionStatMap::Node* ExtensionStatMap::TakeNode() {
  if (!free_) {
    Block* block = new Block;
    block->next = blocks_;
    blocks_ = block;
    // Threaded first to last, so the block's nodes go out in address order.
    for (int i = 0; i < kBlockSize; ++i)
      block->nodes[i].next = i + 1 < kBlockSize ? &block->nodes[i + 1] : nullptr;
    free_ = &block->nodes[0];
  }
  Node* node = free_;
  free_ = node->next;
  node->key.Empty();
  node->value = ExtensionStat{};
  return node;
}

ExtensionStatMap::Node* ExtensionStatMap::Insert(const char16_t* key, std::uint32_t hash) {
  if (!buckets_) buckets_ = new Node* [kBucketCount] {};
  Node* node = TakeNode();
  ++count_;
  const std::uint32_t bucket = hash % kBucketCount;
  node->bucket = bucket;
  node->hash = hash;
  node->key = key;
  node->next = buckets_[bucket];
  buckets_[bucket] = node;
  return node;
}

bool ExtensionStatMap::Lookup(const char16_t* key, ExtensionStat& value) const {
  const Node* node = Find(key, HashKey(key));
  if (!node) return false;
  value = node->value;
  return true;
}

ExtensionStat& ExtensionStatMap::operator[](const char16_t* key) {
  const std::uint32_t hash = HashKey(key);
  Node* node = Find(key, hash);
  if (!node) node = Insert(key, hash);
  return node->value;
}

void ExtensionStatMap::Update(const CString& key, std::uint64_t compressed, std::uint64_t uncompressed) {
  if (compressed == 0 || uncompressed == 0) return;
  const double ratio = static_cast<double>(compressed) / static_cast<double>(uncompressed);

  const std::uint32_t hash = HashKey(key);
  Node* node = Find(key, hash);
  if (!node) {
    node = Insert(key, hash);
    node->value.occurrences = 1;
    node->value.averageRatio = static_cast<float>(ratio);
    node->value.totalSize = uncompressed;
    return;
  }

  // The mean is rebuilt from the stored single-precision mean, each step in
  // double precision and in this order, so the report prints the same digits
  // on every target.
  ExtensionStat& stat = node->value;
  const std::uint64_t n = stat.occurrences;
  const double weighted = static_cast<double>(n) * static_cast<double>(stat.averageRatio);
  const double sum = weighted + ratio;
  stat.occurrences = AddWithoutWrap(n, 1);
  const double mean = sum / static_cast<double>(stat.occurrences);
  stat.averageRatio = static_cast<float>(mean);
  stat.totalSize = AddWithoutWrap(stat.totalSize, uncompressed);
}

ExtensionStatMap::Position ExtensionStatMap::GetStartPosition() const {
  if (count_ == 0) return nullptr;
  for (std::uint32_t b = 0; b < kBucketCount; ++b)
    if (buckets_[b]) return buckets_[b];
  return nullptr;
}

void ExtensionStatMap::GetNextAssoc(Position& position, CString& key, ExtensionStat& value) const {
  const Node* node = position;
  key = node->key;
  value = node->value;
  const Node* next = node->next;
  for (std::uint32_t b = node->bucket + 1; !next && b < kBucketCount; ++b) next = buckets_[b];
  position = next;
}
