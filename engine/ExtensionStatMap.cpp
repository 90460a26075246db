#include "engine/ExtensionStatMap.h"

#include <functional>
#include <limits>
#include <new>
#include <utility>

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
  // A swap takes the load factor with it: the new table is given it again.
  Table empty;
  empty.max_load_factor(kMaxLoadFactor);
  empty.swap(table_);
  for (const Table::value_type*& head : newest_) head = nullptr;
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
  Table::iterator found;
  try {
    std::tie(found, inserted) = table_.try_emplace(key, Record{ExtensionStat{}, nullptr});
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (inserted) {
    // The map's nodes stay where they are, whatever it does to its buckets.
    const Table::value_type*& head = newest_[HashKey(key.c_str()) % kBucketCount];
    found->second.older = head;
    head = &*found;
  }
  return &found->second;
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
  if (!record) return false;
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

ExtensionStatMap::Position ExtensionStatMap::FirstFrom(std::uint32_t bucket) const {
  for (; bucket < kBucketCount; ++bucket)
    if (newest_[bucket]) return newest_[bucket];
  return nullptr;
}

ExtensionStatMap::Position ExtensionStatMap::GetStartPosition() const { return FirstFrom(0); }

// Down the bucket's keys, newest first, then on to the next bucket's.
void ExtensionStatMap::GetNextAssoc(Position& position, CString& key, ExtensionStat& value) const {
  const Table::value_type& entry = *position;
  key = entry.first;
  value = entry.second.value;
  position = entry.second.older ? entry.second.older : FirstFrom(HashKey(entry.first.c_str()) % kBucketCount + 1);
}
