#pragma once
// A folder listing that fails as a test plants it, for as long as the object
// lives (the test programs' double of the listing, ListingDouble.cpp).
#include <cstdint>
#include <functional>
#include <string>

namespace platform::testing {

// The listing of one folder fails with `error`: FindFirstFileW at once when
// `entries` is 0, else FindNextFileW once the listing gave that many entries.
// The folder is named as the walk names it ("D:" or "D:\a", in any case; the
// long form's prefix aside). `then` runs right before the failing call
// returns: a test takes the drive away there, after the entries were given.
class ListingFails {
 public:
  ListingFails(std::u16string folder, std::uint32_t entries, std::uint32_t error,
               std::function<void()> then = nullptr);
  ~ListingFails();
  ListingFails(const ListingFails&) = delete;
  ListingFails& operator=(const ListingFails&) = delete;
  // How many listings of the folder failed so.
  std::uint32_t failures() const;
};

// Every entry of that name, in any folder and in any case, is listed with
// these attributes and this reparse tag in place of its own, as Windows lists
// what Linux cannot make: cloud folders, junctions, online-only files.
class ListedAs {
 public:
  ListedAs(std::u16string name, std::uint32_t attributes, std::uint32_t reparseTag);
  ~ListedAs();
  ListedAs(const ListedAs&) = delete;
  ListedAs& operator=(const ListedAs&) = delete;
};

}  // namespace platform::testing
