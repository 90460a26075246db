/*
 * The ownership logic is written once, and a traits type supplies the handle type, the value that
 * means empty and the closing call. Destruction and move assignment go through reset, and a move
 * empties its source through release.
 */
#pragma once
// Owners of one handle each, in the manner of WIL's unique_any: closed when the
// owner goes, released or reset explicitly, never copied.
#include <utility>

#include "platform/File.h"
#include "platform/FolderListing.h"

namespace platform {

template <typename Traits>
class unique_any {
 public:
  using pointer = typename Traits::pointer;

  unique_any() noexcept : value_(Traits::invalid()) {}
  explicit unique_any(pointer value) noexcept : value_(value) {}
  unique_any(const unique_any&) = delete;
  unique_any& operator=(const unique_any&) = delete;
  unique_any(unique_any&& other) noexcept : value_(other.release()) {}
  unique_any& operator=(unique_any&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~unique_any() { reset(); }

  // Only the traits' invalid value counts as empty, so a null handle tests true here and is closed
  // like a real one.
  explicit operator bool() const noexcept { return value_ != Traits::invalid(); }
  pointer get() const noexcept { return value_; }

  void reset(pointer value = Traits::invalid()) noexcept {
    // The old handle is closed after the new value is stored, so passing the handle already held
    // would leave a closed one here.
    pointer old = std::exchange(value_, value);
    if (old != Traits::invalid()) Traits::close(old);
  }
  pointer release() noexcept { return std::exchange(value_, Traits::invalid()); }

 private:
  pointer value_;
};

struct FileHandleTraits {
  using pointer = Handle;
  static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(pointer h) noexcept { CloseHandle(h); }
};

// A search handle has to be closed with FindClose; CloseHandle does not accept it.
struct FindHandleTraits {
  using pointer = Handle;
  static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(pointer h) noexcept { FindClose(h); }
};

using unique_hfile = unique_any<FileHandleTraits>;
using unique_hfind = unique_any<FindHandleTraits>;

}  // namespace platform
