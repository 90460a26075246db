#include "engine/ExtensionStatMap.h"

#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "platform/MemoryShortage.h"

namespace {

std::uint64_t AddWithoutWrap(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  return b > most - a ? most : a + b;
}

}  // namespace

// Not HashKey: keys that share it are easy to make (".aa" and ".b@", and every
// string of such pairs) and would all fall in one of the map's buckets.
std::size_t ExtensionStatMap::KeyHash::operator()(const std::u16string& key) const noexcept {
  return std::hash<std::u16string>()(key);
}

void ExtensionStatMap::RemoveAll() {
  Table().swap(table_);
  std::vector<const Table::value_type*>().swap(order_);
  for (std::uint32_t& keys : keysInBucket_) keys = 0;
  outOfMemory_ = false;
}

std::uint32_t ExtensionStatMap::HashKey(const char16_t* key) {
  std::uint32_t value = 0;
  for (; *key; ++key) value = value * 33u + static_cast<std::uint32_t>(*key);
  return value;
}

// The key's record, inserted all zero when it is absent; nullptr when a new
// key found no memory, the map then as it was (a single insertion that throws
// changes nothing). One search serves both.
ExtensionStatMap::Record* ExtensionStatMap::Find(const std::u16string& key, bool& inserted) {
  const std::uint32_t bucket = HashKey(key.c_str()) % kBucketCount;
  const Record zero{ExtensionStat{}, keysInBucket_[bucket], static_cast<std::uint8_t>(bucket)};
  Record* record = nullptr;
  try {
    const auto found = table_.try_emplace(key, zero);
    record = &found.first->second;
    inserted = found.second;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (inserted) {
    ++keysInBucket_[bucket];
    std::vector<const Table::value_type*>().swap(order_);
  }
  return record;
}

bool ExtensionStatMap::Lookup(const char16_t* key, ExtensionStat& value) const {
  Table::const_iterator found;
  try {
    found = table_.find(key);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (found == table_.end()) return false;
  value = found->second.value;
  return true;
}

bool ExtensionStatMap::Update(const CString& key, std::uint64_t compressed, std::uint64_t uncompressed) {
  if (compressed == 0 || uncompressed == 0) return true;
  const double ratio = static_cast<double>(compressed) / static_cast<double>(uncompressed);

  bool inserted = false;
  Record* record = Find(key.str(), inserted);
  if (!record) {
    outOfMemory_ = true;
    platform::NoteMemoryShortage();
    return false;
  }
  if (inserted) {
    record->value.occurrences = 1;
    record->value.averageRatio = static_cast<float>(ratio);
    record->value.totalSize = uncompressed;
    return true;
  }

  // The mean is rebuilt from the stored single-precision mean, each step in
  // double precision and in this order, so the report prints the same digits
  // on every target.
  ExtensionStat& stat = record->value;
  const std::uint64_t n = stat.occurrences;
  const double weighted = static_cast<double>(n) * static_cast<double>(stat.averageRatio);
  const double sum = weighted + ratio;
  stat.occurrences = AddWithoutWrap(n, 1);
  const double mean = sum / static_cast<double>(stat.occurrences);
  stat.averageRatio = static_cast<float>(mean);
  stat.totalSize = AddWithoutWrap(stat.totalSize, uncompressed);
  return true;
}

// Each key's row follows from its bucket and its place in it, one pass over
// the map: bucket b's rows start after those of the buckets below it, and
// its newest key comes first.
ExtensionStatMap::Position ExtensionStatMap::GetStartPosition() const {
  if (table_.empty()) return nullptr;
  try {
    order_.resize(table_.size());
  } catch (const std::bad_alloc&) {
    platform::NoteMemoryShortage();
    return nullptr;
  }
  std::size_t start[kBucketCount];
  std::size_t rows = 0;
  for (std::uint32_t b = 0; b < kBucketCount; ++b) {
    start[b] = rows;
    rows += keysInBucket_[b];
  }
  for (const Table::value_type& entry : table_) {
    const Record& record = entry.second;
    order_[start[record.bucket] + keysInBucket_[record.bucket] - 1 - record.earlierInBucket] = &entry;
  }
  return order_.data();
}

void ExtensionStatMap::GetNextAssoc(Position& position, CString& key, ExtensionStat& value) const {
  const Table::value_type& entry = **position;
  key = entry.first;
  value = entry.second.value;
  ++position;
  if (position == order_.data() + order_.size()) position = nullptr;
}
