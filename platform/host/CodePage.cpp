// Code-page conversions: UTF-8 by our own code, every other page by the tables
// Windows itself converts with (c_<page>.nls, as Wine ships them), so the
// close matches of a page are the ones Windows picks. A table is read once and
// kept; a call allocates nothing after that. A page without a readable table
// fails as an unknown page does on Windows.
#include "platform/CodePage.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File.h"
#include "platform/host/HostCodePage.h"
#include "platform/host/HostErrors.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostUtf.h"

namespace platform {
namespace {

// Counts what a conversion produces and stores it while there is room; a
// capacity of 0 only counts.
template <typename T>
struct Sink {
  T* out;
  std::size_t capacity;
  std::size_t count = 0;
  bool overflow = false;

  void Put(T value) {
    if (capacity != 0) {
      if (count >= capacity) {
        overflow = true;
        return;
      }
      out[count] = value;
    }
    ++count;
  }
};

// Where Wine's tables are: the build's choice first, then where Debian's and
// Wine's own installs put them.
const char* const kTableFolders[] = {
#ifdef QUORBEL_WINE_NLS_DIR
    QUORBEL_WINE_NLS_DIR,
#endif
    "/usr/share/wine/nls",
    "/usr/local/share/wine/nls",
};

// The largest table Windows has (the double-byte pages) is under 200 KiB.
constexpr off_t kMostTableBytes = 1 << 20;

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  explicit operator bool() const { return fd_ >= 0; }
  int get() const { return fd_; }

 private:
  int fd_;
};

// One page's table file: a header, the byte-to-unit table (with a table per
// lead byte on double-byte pages) and the unit-to-bytes table, whose entries
// already hold the close matches. All of it little-endian 16-bit words, but
// the unit-to-byte table of a single-byte page, which is one byte a unit.
class Table {
 public:
  std::uint32_t page() const { return page_; }
  bool loaded() const { return bytes_ != nullptr; }

  // false, and nothing kept, when no folder has a well-formed table for it.
  bool Load(std::uint32_t page, const char* onlyFolder) {
    if (onlyFolder) return Take(onlyFolder, page);
    for (const char* folder : kTableFolders)
      if (Take(folder, page)) return true;
    return false;
  }

  bool doubleByte() const { return leadOffsets_ != 0; }

  // Where a lead byte's table starts; 0 for a byte that leads nothing.
  std::uint16_t LeadTable(unsigned char byte) const { return doubleByte() ? Word(leadOffsets_ + byte) : 0; }
  std::uint16_t Unit(unsigned char byte) const { return Word(toUnits_ + byte); }
  std::uint16_t UnitOfPair(std::uint16_t leadTable, unsigned char trail) const {
    return Word(leadOffsets_ + leadTable + trail);
  }
  std::uint16_t unitDefault() const { return unitDefault_; }
  std::uint16_t bytesDefault() const { return bytesDefault_; }

  // The page's bytes for one unit: a byte, or a lead byte over a trail byte.
  std::uint16_t Bytes(char16_t unit) const {
    return doubleByte() ? Word(toBytes_ + unit) : bytes_[2 * toBytes_ + unit];
  }

  // Whether the bytes convert back to the unit: not so for a close match or
  // the default character standing for another one.
  bool ConvertsBackTo(std::uint16_t bytes, char16_t unit) const {
    if (bytes <= 0xFF) return Unit(static_cast<unsigned char>(bytes)) == unit;
    const std::uint16_t lead = LeadTable(static_cast<unsigned char>(bytes >> 8));
    return lead != 0 && UnitOfPair(lead, static_cast<unsigned char>(bytes & 0xFF)) == unit;
  }

 private:
  std::uint16_t Word(std::size_t index) const {
    return static_cast<std::uint16_t>(bytes_[2 * index] | bytes_[2 * index + 1] << 8);
  }

  bool Take(const char* folder, std::uint32_t page) {
    if (Read(folder, page) && Parse(page)) return true;
    bytes_.reset();
    return false;
  }

  bool Read(const char* folder, std::uint32_t page) {
    char path[256];
    const int n = std::snprintf(path, sizeof path, "%s/c_%u.nls", folder, static_cast<unsigned>(page));
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return false;
    UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMostTableBytes) return false;
    size_ = static_cast<std::size_t>(st.st_size);
    bytes_.reset(new (std::nothrow) unsigned char[size_]);
    if (!bytes_) return false;
    std::size_t got = 0;
    while (got < size_) {
      const ssize_t r = ::read(fd.get(), bytes_.get() + got, size_ - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += static_cast<std::size_t>(r);
    }
    return true;
  }

  // Finds the tables and checks that every word they can be asked for lies in
  // the file, so a damaged file is refused instead of read past its end.
  bool Parse(std::uint32_t page) {
    const std::size_t words = size_ / 2;
    if (words < 13) return false;
    const std::size_t header = Word(0);
    if (header < 13 || Word(1) != page) return false;
    bytesDefault_ = Word(3);
    unitDefault_ = Word(4);
    std::size_t at = header;
    if (at >= words) return false;
    // The byte-to-unit part's size in words, counting this one.
    const std::size_t toBytes = at + Word(at) + 1;
    if (toBytes > words) return false;
    toUnits_ = at + 1;
    at = toUnits_ + 256;
    if (at >= toBytes) return false;
    if (Word(at++) != 0) at += 256;  // glyph table, not used by the conversions
    if (at >= toBytes) return false;
    leadOffsets_ = 0;
    if (Word(at) != 0) {
      leadOffsets_ = at + 1;
      if (leadOffsets_ + 256 > toBytes) return false;
      for (int lead = 0; lead < 256; ++lead) {
        const std::size_t table = Word(leadOffsets_ + lead);
        if (table != 0 && leadOffsets_ + table + 256 > toBytes) return false;
      }
    }
    toBytes_ = toBytes;
    const std::size_t need = doubleByte() ? 2 * (toBytes_ + 0x10000) : 2 * toBytes_ + 0x10000;
    if (need > size_) return false;
    page_ = page;
    return true;
  }

  std::unique_ptr<unsigned char[]> bytes_;
  std::size_t size_ = 0;
  std::uint32_t page_ = 0;
  std::uint16_t bytesDefault_ = '?';
  std::uint16_t unitDefault_ = '?';
  std::size_t toUnits_ = 0;      // word index of the 256 single-byte units
  std::size_t leadOffsets_ = 0;  // word index of the lead bytes' tables; 0 on a single-byte page
  std::size_t toBytes_ = 0;      // word index of the unit-to-bytes table
};

// The pages asked for so far; a program asks for one or two, so a few slots
// serve, taken over in turn once all are used.
constexpr int kSlots = 4;

struct Tables {
  Table slots[kSlots];
  int next = 0;
  const char* onlyFolder = nullptr;
};

Tables& LoadedTables() {
  static Tables tables;
  return tables;
}

const Table* FindTable(std::uint32_t page) {
  Tables& tables = LoadedTables();
  for (const Table& t : tables.slots)
    if (t.loaded() && t.page() == page) return &t;
  Table table;
  if (!table.Load(page, tables.onlyFolder)) return nullptr;
  Table& slot = tables.slots[tables.next];
  slot = std::move(table);
  tables.next = (tables.next + 1) % kSlots;
  return &slot;
}

void Utf16ToUtf8(const char16_t* text, std::size_t units, Sink<char>& sink) {
  const char16_t* end = text + units;
  for (const char16_t* p = text; p < end && !sink.overflow;) {
    bool lone;
    char bytes[4];
    const int n = host::EncodeUtf8(host::DecodeUtf16(&p, end, &lone), bytes);
    for (int i = 0; i < n; ++i) sink.Put(bytes[i]);
  }
}

void Utf8ToUtf16(const char* bytes, std::size_t length, Sink<char16_t>& sink) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + length;
  while (p < end && !sink.overflow) {
    bool bad;
    const char32_t c = host::DecodeUtf8(&p, end, &bad);
    if (c >= 0x10000) {
      sink.Put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      sink.Put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      sink.Put(static_cast<char16_t>(c));
    }
  }
}

// Unit by unit, as Windows does: the two halves of a surrogate pair are two
// characters the page lacks. The table's entry for a unit is its close match
// where the page has none of its own; without best fit only an entry that
// converts back to the unit is kept. The default character is reported
// wherever it stands for another character.
void Utf16ToPage(const Table& table, bool bestFit, const char16_t* text, std::size_t units, Sink<char>& sink,
                 bool* usedDefault) {
  for (std::size_t i = 0; i < units && !sink.overflow; ++i) {
    std::uint16_t bytes = table.Bytes(text[i]);
    if ((!bestFit || bytes == table.bytesDefault()) && !table.ConvertsBackTo(bytes, text[i])) {
      bytes = table.bytesDefault();
      *usedDefault = true;
    }
    if (bytes > 0xFF) sink.Put(static_cast<char>(bytes >> 8));
    sink.Put(static_cast<char>(bytes & 0xFF));
  }
}

// A lead byte takes the next byte along, whatever it is, but for a NUL or the
// end of the text: then the lead byte alone is the default character.
void PageToUtf16(const Table& table, const char* bytes, std::size_t length, Sink<char16_t>& sink) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + length;
  while (p < end && !sink.overflow) {
    const unsigned char byte = *p++;
    const std::uint16_t lead = table.LeadTable(byte);
    if (lead == 0) {
      sink.Put(static_cast<char16_t>(table.Unit(byte)));
    } else if (p < end && *p != 0) {
      sink.Put(static_cast<char16_t>(table.UnitOfPair(lead, *p++)));
    } else {
      sink.Put(static_cast<char16_t>(table.unitDefault()));
    }
  }
}

std::uint32_t ResolvePage(std::uint32_t codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

// The table of a conversion's page (null for UTF-8), after the checks that
// Windows makes before it looks at the page: false, the error set, when it
// refuses the arguments or knows no such page. Any negative length, not only
// -1, means a terminated text.
bool FindConversion(std::uint32_t codePage, const void* input, int length, int capacity, const void* out,
                    const Table** table) {
  const bool refused = !input || length == 0 || capacity < 0 || (capacity > 0 && !out);
  codePage = ResolvePage(codePage);
  *table = refused || codePage == CP_UTF8 ? nullptr : FindTable(codePage);
  if (refused || (codePage != CP_UTF8 && !*table)) {
    SetLastError(host::kErrorInvalidParameter);
    return false;
  }
  return true;
}

template <typename T>
int Finish(const Sink<T>& sink) {
  if (sink.overflow) {
    SetLastError(host::kErrorInsufficientBuffer);
    return 0;
  }
  return static_cast<int>(sink.count);
}

}  // namespace

int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* text, int length, char* out,
                        int capacity, bool* usedDefaultChar) {
  bool usedDefault = false;
  if (usedDefaultChar) *usedDefaultChar = false;
  const Table* table = nullptr;
  if (!FindConversion(codePage, text, length, capacity, out, &table)) return 0;
  // UTF-8 takes no flag and no report of a default character: it has none.
  if (flags & ~(table ? WC_NO_BEST_FIT_CHARS : 0)) {
    SetLastError(host::kErrorInvalidFlags);
    return 0;
  }
  if (!table && usedDefaultChar) {
    SetLastError(host::kErrorInvalidParameter);
    return 0;
  }
  const std::size_t units =
      length < 0 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<std::size_t>(length);
  Sink<char> sink{out, static_cast<std::size_t>(capacity)};
  if (table) Utf16ToPage(*table, (flags & WC_NO_BEST_FIT_CHARS) == 0, text, units, sink, &usedDefault);
  else Utf16ToUtf8(text, units, sink);
  if (usedDefaultChar) *usedDefaultChar = usedDefault;
  return Finish(sink);
}

int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t flags, const char* bytes, int length, char16_t* out,
                        int capacity) {
  const Table* table = nullptr;
  if (!FindConversion(codePage, bytes, length, capacity, out, &table)) return 0;
  if (flags != 0) {
    SetLastError(host::kErrorInvalidFlags);
    return 0;
  }
  std::size_t count = 0;
  if (length < 0) {
    while (bytes[count]) ++count;
    ++count;
  } else {
    count = static_cast<std::size_t>(length);
  }
  Sink<char16_t> sink{out, static_cast<std::size_t>(capacity)};
  if (table) PageToUtf16(*table, bytes, count, sink);
  else Utf8ToUtf16(bytes, count, sink);
  return Finish(sink);
}

std::uint32_t GetACP() { return host::SystemCodePage(); }

namespace host {

void UseCodePageFolder(const char* folder) {
  Tables& tables = LoadedTables();
  for (Table& t : tables.slots) t = Table();
  tables.next = 0;
  tables.onlyFolder = folder;
}

}  // namespace host

}  // namespace platform
