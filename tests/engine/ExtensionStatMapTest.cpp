#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/ExtensionStatMap.h"
#include "support/AllocationFault.h"

namespace {

struct Entry {
  std::u16string key;
  ExtensionStat stat;
};

std::vector<Entry> Entries(const ExtensionStatMap& map) {
  std::vector<Entry> entries;
  for (ExtensionStatMap::Position position = map.GetStartPosition(); position;) {
    Entry entry{};
    CString key;
    map.GetNextAssoc(position, key, entry.stat);
    entry.key = key.str();
    entries.push_back(entry);
  }
  return entries;
}

std::vector<std::u16string> Keys(const ExtensionStatMap& map) {
  std::vector<std::u16string> keys;
  for (const Entry& entry : Entries(map)) keys.push_back(entry.key);
  return keys;
}

std::uint32_t BucketOf(const char16_t* key) {
  return ExtensionStatMap::HashKey(key) % ExtensionStatMap::kBucketCount;
}

TEST(ExtensionStatMap, HashesAndBuckets) {
  struct Case {
    const char16_t* key;
    std::uint32_t hash;
    std::uint32_t bucket;
  };
  // Hashes worked out apart from the code; the last ones wrap past 2^32 and
  // have the top bit set, where a signed modulo would pick another bucket.
  const Case cases[] = {
      {u"", 0, 0},
      {u".c", 1617, 2},
      {u".exe", 1767152, 2},
      {u".dll", 1765674, 3},
      {u".jpg", 1772335, 0},
      {u".pdf", 1778472, 0},
      {u".txt", 1783502, 15},
      {u".zip", 1789537, 15},
      {u"\uD55C", 54620, 16},
      {u".extension-long", 327640936u, 4},
      {u".properties", 2896272795u, 16},
      {u".markdown", 3270118033u, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.key)));
    EXPECT_EQ(ExtensionStatMap::HashKey(c.key), c.hash);
    EXPECT_EQ(BucketOf(c.key), c.bucket);
  }
}

TEST(ExtensionStatMap, NewTableIsEmpty) {
  ExtensionStatMap map;
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  ExtensionStat stat{};
  EXPECT_FALSE(map.Lookup(u".txt", stat));

  map.Update(u".txt", 1, 2);
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_NE(map.GetStartPosition(), nullptr);
}

TEST(ExtensionStatMap, IterationOrder) {
  struct Case {
    const char* name;
    std::vector<std::u16string> updates;  // keys, in the order they are filed
    std::vector<std::u16string> order;
  };
  const Case cases[] = {
      {"same bucket, newest first", {u".txt", u".zip"}, {u".zip", u".txt"}},
      {"updating does not reorder", {u".txt", u".zip", u".txt", u".zip", u".txt"}, {u".zip", u".txt"}},
      {"lower bucket first (exe first)", {u".exe", u".dll"}, {u".exe", u".dll"}},
      {"lower bucket first (dll first)", {u".dll", u".exe"}, {u".exe", u".dll"}},
      {"bucket 0 before all, newest first",
       {u".txt", u".jpg", u"", u".dll", u".pdf", u".jpg"},
       {u".pdf", u"", u".jpg", u".dll", u".txt"}},
      {"buckets 0 to 16",
       {u".properties", u".zip", u".c", u".markdown", u".jpg", u".exe", u".dll"},
       {u".jpg", u".exe", u".c", u".dll", u".markdown", u".zip", u".properties"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExtensionStatMap map;
    for (const std::u16string& key : c.updates) map.Update(key.c_str(), 1, 2);
    EXPECT_EQ(Keys(map), c.order);
    EXPECT_EQ(map.GetCount(), static_cast<int>(c.order.size()));
  }
}

// Each scan starts from an emptied table: as new, its rows in their order
// from the keys filed since.
TEST(ExtensionStatMap, AnEmptiedTableIsAsNew) {
  ExtensionStatMap map;
  for (const char16_t* key : {u".txt", u".zip", u".exe", u".txt"}) map.Update(key, 1, 2);
  ASSERT_EQ(Keys(map), (std::vector<std::u16string>{u".exe", u".zip", u".txt"}));
  map.RemoveAll();
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  ExtensionStat stat{};
  EXPECT_FALSE(map.Lookup(u".txt", stat));

  for (const char16_t* key : {u".zip", u".txt", u".dll"}) map.Update(key, 1, 4);
  EXPECT_EQ(Keys(map), (std::vector<std::u16string>{u".dll", u".txt", u".zip"}));
  ASSERT_TRUE(map.Lookup(u".txt", stat));
  EXPECT_EQ(stat.occurrences, 1u);
  EXPECT_EQ(stat.totalSize, 4u);
}

TEST(ExtensionStatMap, KeysCompareExactly) {
  ExtensionStatMap map;
  map[u".TXT"] = ExtensionStat{1, 0.5f, 10};
  map[u".txt"] = ExtensionStat{2, 0.25f, 20};
  EXPECT_EQ(map.GetCount(), 2);

  ExtensionStat stat{};
  ASSERT_TRUE(map.Lookup(u".txt", stat));
  EXPECT_EQ(stat.occurrences, 2u);
  ASSERT_TRUE(map.Lookup(u".TXT", stat));
  EXPECT_EQ(stat.occurrences, 1u);
  EXPECT_FALSE(map.Lookup(u".txt ", stat));
  EXPECT_FALSE(map.Lookup(u".tx", stat));
}

TEST(ExtensionStatMap, InsertionGivesZeroRecord) {
  ExtensionStatMap map;
  ExtensionStat& stat = map[u".bin"];
  EXPECT_EQ(stat.occurrences, 0u);
  EXPECT_EQ(stat.averageRatio, 0.0f);
  EXPECT_EQ(stat.totalSize, 0u);
  EXPECT_EQ(&map[u".bin"], &stat);
  EXPECT_EQ(map.GetCount(), 1);
}

ExtensionStat StatAfter(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& sizes) {
  ExtensionStatMap map;
  for (const auto& [compressed, uncompressed] : sizes) map.Update(u".txt", compressed, uncompressed);
  ExtensionStat stat{};
  EXPECT_TRUE(map.Lookup(u".txt", stat));
  return stat;
}

TEST(ExtensionStatMap, UpdateArithmetic) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sizes;  // compressed, uncompressed
    ExtensionStat expected;
  };
  const std::uint64_t kGiB = 1024ull * 1024 * 1024;
  const Case cases[] = {
      {"first entry", {{50, 200}}, {1, 0.25f, 200}},
      {"second entry", {{50, 200}, {100, 100}}, {2, 0.625f, 300}},
      // The single-precision value nearest to one third, 11184811 / 2^25, not
      // a double mean.
      {"one third", {{1, 3}}, {1, 11184811.0f / 33554432.0f, 3}},
      {"stored entry", {{77, 77}}, {1, 1.0f, 77}},
      {"grown entry", {{150, 100}}, {1, 1.5f, 100}},
      // (1 * float(1/3) + 1) / 2
      {"two different ratios", {{1, 3}, {5, 5}}, {2, 0x1.555556p-1f, 8}},
      {"three entries", {{1, 3}, {1, 3}, {1, 3}}, {3, 11184811.0f / 33554432.0f, 9}},
      {"total past 4 GiB", {{kGiB, 3 * kGiB}, {kGiB, 3 * kGiB}}, {2, 11184811.0f / 33554432.0f, 6 * kGiB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExtensionStat stat = StatAfter(c.sizes);
    EXPECT_EQ(stat.occurrences, c.expected.occurrences);
    EXPECT_EQ(stat.averageRatio, c.expected.averageRatio);
    EXPECT_EQ(stat.totalSize, c.expected.totalSize);
  }
}

TEST(ExtensionStatMap, TotalStopsAtItsLargestValue) {
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  const ExtensionStat stat = StatAfter({{1, most}, {1, most}, {1, 2}});
  EXPECT_EQ(stat.occurrences, 3u);
  EXPECT_EQ(stat.totalSize, most);
}

TEST(ExtensionStatMap, EntriesWithAZeroSizeAreNotFiled) {
  ExtensionStatMap map;
  map.Update(u".txt", 0, 10);
  map.Update(u".txt", 10, 0);
  EXPECT_EQ(map.GetCount(), 0);
  map.Update(u".txt", 10, 20);
  map.Update(u".txt", 0, 20);
  ExtensionStat stat{};
  ASSERT_TRUE(map.Lookup(u".txt", stat));
  EXPECT_EQ(stat.occurrences, 1u);
  EXPECT_EQ(stat.totalSize, 20u);
}

// Near misses of the table's rules: keys that share their whole hash, a table
// whose only key is in the last bucket, and a mean whose last place shows
// whether every step was taken in double precision.

TEST(ExtensionStatMapNearMisses, KeysWithTheSameHashStayTwoEntries) {
  ASSERT_EQ(ExtensionStatMap::HashKey(u".aa"), ExtensionStatMap::HashKey(u".b@"));
  ExtensionStatMap map;
  map.Update(u".aa", 1, 2);
  map.Update(u".b@", 1, 4);
  map.Update(u".aa", 1, 2);

  EXPECT_EQ(Keys(map), (std::vector<std::u16string>{u".b@", u".aa"}));
  ExtensionStat stat{};
  ASSERT_TRUE(map.Lookup(u".aa", stat));
  EXPECT_EQ(stat.occurrences, 2u);
  EXPECT_EQ(stat.totalSize, 4u);
  ASSERT_TRUE(map.Lookup(u".b@", stat));
  EXPECT_EQ(stat.occurrences, 1u);
  EXPECT_EQ(stat.averageRatio, 0.25f);
}

TEST(ExtensionStatMapNearMisses, AnOnlyKeyInTheLastBucketIsIterated) {
  ASSERT_EQ(BucketOf(u".java"), ExtensionStatMap::kBucketCount - 1);
  ExtensionStatMap map;
  map.Update(u".java", 3, 4);
  EXPECT_EQ(Keys(map), std::vector<std::u16string>{u".java"});
}

TEST(ExtensionStatMapNearMisses, TheMeanDiffersInItsLastPlaceFromSinglePrecisionSteps) {
  // Worked out apart from the code: a mean in single precision gives
  // 0x1.ff42ep-3, each ratio rounded to single precision first 0x1.ff42dep-3.
  const ExtensionStat stat = StatAfter({{1, 3}, {1, 7}, {3, 11}});
  EXPECT_EQ(stat.occurrences, 3u);
  EXPECT_EQ(stat.averageRatio, 0x1.ff42dcp-3f);
  EXPECT_EQ(stat.totalSize, 21u);
}

}  // namespace

// Many keys: the order of the 17 chains, the records, and memory running out.
namespace {

// The class library's table as the report sees it, kept apart from the code:
// 17 chains, a new key at the head of its own, updates in place.
class ChainModel {
 public:
  struct Row {
    std::u16string key;
    std::uint64_t occurrences;
    std::uint64_t totalSize;
  };

  void Update(const std::u16string& key, std::uint64_t uncompressed) {
    std::uint32_t hash = 0;
    for (char16_t unit : key) hash = hash * 33u + unit;
    std::vector<Row>& chain = chains_[hash % 17u];
    for (Row& row : chain) {
      if (row.key != key) continue;
      ++row.occurrences;
      row.totalSize += uncompressed;
      return;
    }
    chain.insert(chain.begin(), Row{key, 1, uncompressed});
  }

  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    for (const std::vector<Row>& chain : chains_) rows.insert(rows.end(), chain.begin(), chain.end());
    return rows;
  }

 private:
  std::vector<Row> chains_[17];
};

void ExpectSameRows(const ExtensionStatMap& map, const ChainModel& model) {
  const std::vector<Entry> entries = Entries(map);
  const std::vector<ChainModel::Row> rows = model.Rows();
  ASSERT_EQ(entries.size(), rows.size());
  ASSERT_EQ(map.GetCount(), static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(entries[i].key, rows[i].key);
    EXPECT_EQ(entries[i].stat.occurrences, rows[i].occurrences);
    EXPECT_EQ(entries[i].stat.totalSize, rows[i].totalSize);
    ExtensionStat stat{};
    EXPECT_TRUE(map.Lookup(rows[i].key.c_str(), stat));
    EXPECT_EQ(stat.occurrences, rows[i].occurrences);
  }
}

std::u16string Numbered(const char16_t* prefix, int n) {
  std::u16string key = prefix;
  for (char c : std::to_string(n)) key += static_cast<char16_t>(c);
  return key;
}

// Keys of `pairs` two-unit blocks, each ".a" + "a" or "b" + "@": 33 * 'a' +
// 'a' equals 33 * 'b' + '@', so all 2^pairs keys share one HashKey.
std::vector<std::u16string> SameHashKeys(int pairs) {
  std::vector<std::u16string> keys;
  for (int bits = 0; bits < (1 << pairs); ++bits) {
    std::u16string key = u".";
    for (int i = 0; i < pairs; ++i) key += (bits >> i & 1) ? u"b@" : u"aa";
    keys.push_back(key);
  }
  return keys;
}

TEST(ExtensionStatMap, ManyKeysKeepTheOrderOfTheSeventeenChains) {
  struct Case {
    const char* name;
    std::vector<std::u16string> keys;
  };
  std::vector<std::u16string> numbered;  // a log rotation's .0, .1, ... as in app.log.N
  for (int i = 0; i < 5000; ++i) numbered.push_back(Numbered(u".", i));
  const Case cases[] = {
      {"numbered", numbered},
      {"one HashKey for all", SameHashKeys(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ExtensionStatMap::HashKey(u".aa"), ExtensionStatMap::HashKey(u".b@"));
    ExtensionStatMap map;
    ChainModel model;
    // Each new key, then now and then an earlier one again, so that updates
    // meet a map that has grown since their key went in.
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const std::uint64_t size = i % 97 + 1;
      ASSERT_TRUE(map.Update(c.keys[i].c_str(), 1, size));
      model.Update(c.keys[i], size);
      for (std::size_t every : {3u, 7u}) {
        if (i % every != 0) continue;
        ASSERT_TRUE(map.Update(c.keys[i / every].c_str(), 2, 5));
        model.Update(c.keys[i / every], 5);
      }
    }
    ExpectSameRows(map, model);
    ExtensionStat stat{};
    EXPECT_FALSE(map.Lookup(u".absent", stat));
  }
}

// Memory that runs out from a size on: nodes fail first, then the map's
// growing bucket arrays one step after another, so each size keeps a longer
// run of the keys. Only the table's own calls run while allocations fail.
TEST(ExtensionStatMap, RunningOutOfMemoryLeavesOutNewKeysOnly) {
  constexpr int kKeys = 300;
  std::vector<CString> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back(Numbered(u".k", i));
  int keptBefore = 0;
  bool sawSome = false;
  for (std::size_t failFrom : {1u, 100u, 200u, 400u, 800u, 1600u, 8000u}) {
    SCOPED_TRACE(failFrom);
    ExtensionStatMap map;
    ChainModel model;
    std::vector<bool> filed;
    for (const CString& key : keys) {
      testing_memory::FailAllocationsFrom(failFrom);
      const bool done = map.Update(key, 1, 10);
      testing_memory::StopFailingAllocations();
      filed.push_back(done);
    }
    int kept = 0;
    for (int i = 0; i < kKeys; ++i) {
      if (!filed[static_cast<std::size_t>(i)]) continue;
      // Memory once gone stays gone here, so no key after a refused one fits.
      ASSERT_EQ(kept, i);
      ++kept;
      model.Update(keys[static_cast<std::size_t>(i)].str(), 10);
    }
    EXPECT_EQ(std::count(filed.begin(), filed.end(), false) > 0, kept < kKeys);
    EXPECT_GE(kept, keptBefore);
    keptBefore = kept;
    sawSome = sawSome || (kept > 0 && kept < kKeys);

    // The keys that fitted still take updates; the others stay out.
    for (int i = 0; i < kKeys; ++i) {
      testing_memory::FailAllocationsFrom(failFrom);
      const bool updated = map.Update(keys[static_cast<std::size_t>(i)], 3, 10);
      testing_memory::StopFailingAllocations();
      EXPECT_EQ(updated, i < kept);
      if (i < kept) model.Update(keys[static_cast<std::size_t>(i)].str(), 10);
    }
    ExpectSameRows(map, model);
  }
  EXPECT_EQ(keptBefore, kKeys) << "the largest size should let every key in";
  EXPECT_TRUE(sawSome) << "no size ran out in the middle of the keys";
}

// Walking the table takes no memory: with every allocation failing, the rows
// come whole and in order.
TEST(ExtensionStatMap, AWalkWithoutMemoryGivesEveryRow) {
  ExtensionStatMap map;
  ChainModel model;
  for (int i = 0; i < 40; ++i) {
    map.Update(Numbered(u".k", i).c_str(), 1, 10);
    model.Update(Numbered(u".k", i), 10);
  }
  std::vector<std::u16string> keys;
  keys.reserve(40);
  CString key;
  ExtensionStat stat{};
  testing_memory::FailAllocationsFrom(1);
  for (ExtensionStatMap::Position position = map.GetStartPosition(); position;) {
    map.GetNextAssoc(position, key, stat);
    keys.push_back(key.str());
  }
  testing_memory::StopFailingAllocations();
  EXPECT_EQ(keys.size(), 40u);
  ExpectSameRows(map, model);
}

}  // namespace

// The table's map grows at kMaxLoadFactor, new or emptied: it takes a bucket
// array of a size at the key at which a standard map given that factor does,
// not at the key of one at the standard's factor.
namespace {

// The key at which a standard map at `factor` first holds `bytes` of buckets.
int KeysToGrowTo(float factor, std::size_t bytes) {
  std::unordered_map<std::u16string, int> model;
  model.max_load_factor(factor);
  for (int n = 1;; ++n) {
    model.emplace(Numbered(u".k", n), 0);
    if (model.bucket_count() * sizeof(void*) >= bytes) return n;
  }
}

TEST(ExtensionStatMap, ATableGrowsAtItsLoadFactorNewOrEmptied) {
  struct Case {
    const char* name;
    std::function<void(ExtensionStatMap&)> prepare;
  };
  const Case cases[] = {
      {"newly built", [](ExtensionStatMap&) {}},
      {"emptied by RemoveAll",
       [](ExtensionStatMap& map) {
         for (int i = 0; i < 2000; ++i) map.Update(Numbered(u".old", i).c_str(), 1, 2);
         map.RemoveAll();
       }},
  };
  // Sizes no node reaches (the keys are short enough to stay in their
  // strings): an allocation of one is the map's bucket array.
  for (std::size_t bytes : {1024u, 8192u}) {
    SCOPED_TRACE(bytes);
    const int expected = KeysToGrowTo(ExtensionStatMap::kMaxLoadFactor, bytes);
    ASSERT_NE(expected, KeysToGrowTo(1.0f, bytes)) << "the two factors grow at the same key";
    std::vector<CString> keys;
    for (int n = 1; n <= expected; ++n) keys.push_back(Numbered(u".k", n));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ExtensionStatMap map;
      c.prepare(map);
      int refusedAt = 0;
      for (std::size_t i = 0; i < keys.size() && refusedAt == 0; ++i) {
        testing_memory::FailAllocationsFrom(bytes);
        const bool filed = map.Update(keys[i], 1, 2);
        testing_memory::StopFailingAllocations();
        if (!filed) refusedAt = static_cast<int>(i) + 1;
      }
      EXPECT_EQ(refusedAt, expected)
          << "0: the table had not grown by then; at the standard's factor it grows at "
          << KeysToGrowTo(1.0f, bytes);
    }
  }
}

}  // namespace
