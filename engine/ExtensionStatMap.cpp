#include "engine/ExtensionStatMap.h"

#include <limits>
#include <new>

#include "platform/MemoryShortage.h"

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

void* AllocateOrNull(std::size_t bytes) { return ::operator new(bytes, std::nothrow); }

// A copy of the key's text, or false when its memory could not be had.
bool CopyKey(CString& into, const char16_t* key) {
  try {
    into = key;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

constexpr std::size_t kFirstIndexSlots = 16;

}  // namespace

ExtensionStatMap::ExtensionStatMap() : allocate_(AllocateOrNull) {}

ExtensionStatMap::ExtensionStatMap(Allocate allocate) : allocate_(allocate ? allocate : AllocateOrNull) {}

ExtensionStatMap::~ExtensionStatMap() { RemoveAll(); }

void ExtensionStatMap::RemoveAll() {
  ::operator delete(index_);
  index_ = nullptr;
  indexSlots_ = 0;
  ::operator delete(buckets_);
  buckets_ = nullptr;
  while (blocks_) {
    Block* next = blocks_->next;
    blocks_->~Block();
    ::operator delete(blocks_);
    blocks_ = next;
  }
  free_ = nullptr;
  count_ = 0;
  outOfMemory_ = false;
}

std::uint32_t ExtensionStatMap::HashKey(const char16_t* key) { return HashesOf(key).hash; }

// HashKey, and the index's own hash in the same pass. The index does not use
// HashKey: keys that share it are easy to make (".aa" and ".b@", and every
// string of such pairs), and would all probe one run of slots. Each unit is
// mixed in by a multiply and a shift, so that no simple substitution of units
// keeps the value.
ExtensionStatMap::Hashes ExtensionStatMap::HashesOf(const char16_t* key) {
  std::uint32_t value = 0;
  std::uint64_t mix = 0x9E3779B97F4A7C15ull;
  for (; *key; ++key) {
    const std::uint32_t unit = static_cast<std::uint32_t>(*key);
    value = value * 33u + unit;
    mix = (mix ^ unit) * 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 31;
  }
  mix ^= mix >> 33;
  mix *= 0xFF51AFD7ED558CCDull;
  mix ^= mix >> 33;
  return Hashes{value, static_cast<std::uint32_t>(mix)};
}

ExtensionStatMap::Node* ExtensionStatMap::Find(const char16_t* key, std::uint32_t probe) const {
  if (!index_) return nullptr;
  const std::size_t mask = indexSlots_ - 1;
  // Triangular steps visit every slot of a power-of-two table, each once in
  // as many steps as there are slots; one is always free. The bound only
  // matters to a table whose index broke that rule: it ends instead of spinning.
  std::size_t slot = probe & mask;
  for (std::size_t step = 1; step <= indexSlots_; ++step) {
    Node* node = index_[slot];
    if (!node) return nullptr;
    if (node->probe == probe && node->key == key) return node;
    slot = (slot + step) & mask;
  }
  return nullptr;
}

// The free slot the probe reaches first; `slots` when there is none, which
// only an index that broke its rule has.
std::size_t ExtensionStatMap::FreeSlot(Node* const* index, std::size_t slots, std::uint32_t probe) {
  const std::size_t mask = slots - 1;
  std::size_t slot = probe & mask;
  for (std::size_t step = 1; step <= slots; ++step) {
    if (!index[slot]) return slot;
    slot = (slot + step) & mask;
  }
  return slots;
}

// Room in the index for one more key: doubled once three quarters are used.
// False, with the index as it was, when the larger one cannot be had.
bool ExtensionStatMap::MakeRoom() {
  const std::size_t used = static_cast<std::size_t>(count_) + 1;
  if (index_ && used <= indexSlots_ / 4 * 3) return true;
  const std::size_t slots = index_ ? indexSlots_ * 2 : kFirstIndexSlots;
  if (slots > std::numeric_limits<std::size_t>::max() / sizeof(Node*)) return false;
  Node** index = static_cast<Node**>(allocate_(slots * sizeof(Node*)));
  if (!index) return false;
  for (std::size_t i = 0; i < slots; ++i) index[i] = nullptr;
  for (std::size_t i = 0; i < indexSlots_; ++i) {
    Node* node = index_[i];
    if (!node) continue;
    const std::size_t slot = FreeSlot(index, slots, node->probe);
    if (slot == slots) {
      ::operator delete(index);
      return false;
    }
    index[slot] = node;
  }
  ::operator delete(index_);
  index_ = index;
  indexSlots_ = slots;
  return true;
}

ExtensionStatMap::Node* ExtensionStatMap::TakeNode() {
  if (!free_) {
    void* memory = allocate_(sizeof(Block));
    if (!memory) return nullptr;
    Block* block = new (memory) Block;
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

// Nothing changes unless every piece of memory the key needs was had.
ExtensionStatMap::Node* ExtensionStatMap::Insert(const char16_t* key, Hashes hashes) {
  if (!buckets_) {
    buckets_ = static_cast<Node**>(allocate_(kBucketCount * sizeof(Node*)));
    if (!buckets_) return nullptr;
    for (std::uint32_t b = 0; b < kBucketCount; ++b) buckets_[b] = nullptr;
  }
  if (!MakeRoom()) return nullptr;
  const std::size_t slot = FreeSlot(index_, indexSlots_, hashes.probe);
  if (slot == indexSlots_) return nullptr;
  Node* node = TakeNode();
  if (!node) return nullptr;
  if (!CopyKey(node->key, key)) {
    node->next = free_;
    free_ = node;
    return nullptr;
  }
  ++count_;
  const std::uint32_t bucket = hashes.hash % kBucketCount;
  node->bucket = bucket;
  node->probe = hashes.probe;
  node->next = buckets_[bucket];
  buckets_[bucket] = node;
  index_[slot] = node;
  return node;
}

bool ExtensionStatMap::Lookup(const char16_t* key, ExtensionStat& value) const {
  const Node* node = Find(key, HashesOf(key).probe);
  if (!node) return false;
  value = node->value;
  return true;
}

bool ExtensionStatMap::Update(const CString& key, std::uint64_t compressed, std::uint64_t uncompressed) {
  if (compressed == 0 || uncompressed == 0) return true;
  const double ratio = static_cast<double>(compressed) / static_cast<double>(uncompressed);

  const Hashes hashes = HashesOf(key);
  Node* node = Find(key, hashes.probe);
  if (!node) {
    node = Insert(key, hashes);
    if (!node) {
      outOfMemory_ = true;
      platform::NoteMemoryShortage();
      return false;
    }
    node->value.occurrences = 1;
    node->value.averageRatio = static_cast<float>(ratio);
    node->value.totalSize = uncompressed;
    return true;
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
  return true;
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
