// The resource loader of the host build, over the embedded .res file. Each
// resource is picked in a language per lookup, in Wine's order: neutral (which
// would win over every locale), the UI language, its primary language with
// the neutral sublanguage, US English, and failing all of them the lowest
// language id present. So US English serves every system whose language has
// no resource of its own, and UK English or Korean the systems that do.
#include "platform/Resources.h"

#include <cstring>
#include <vector>

#include "platform/host/HostLocale.h"
#include "platform/host/ProgramResources.h"

namespace platform {
namespace {

struct Entry {
  std::uint32_t type;
  std::uint32_t name;
  std::uint16_t language;
  const unsigned char* data;
  std::uint32_t size;
};

std::uint32_t Read32(const unsigned char* p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

std::uint16_t Read16(const unsigned char* p) {
  std::uint16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// A type or name: 0xFFFF and an ordinal, or a terminated UTF-16 string (which
// this program never uses; such entries are kept out of the index).
bool ReadId(const unsigned char*& p, const unsigned char* end, std::uint32_t* id, bool* named) {
  if (end - p < 2) return false;
  if (Read16(p) == 0xFFFF) {
    if (end - p < 4) return false;
    *id = Read16(p + 2);
    *named = false;
    p += 4;
    return true;
  }
  *named = true;
  *id = 0;
  for (; end - p >= 2; p += 2) {
    if (Read16(p) == 0) {
      p += 2;
      return true;
    }
  }
  return false;
}

std::size_t AlignUp(std::size_t offset) { return (offset + 3) & ~static_cast<std::size_t>(3); }

// Entries: DataSize, HeaderSize, TYPE, NAME (DWORD-aligned), DataVersion,
// MemoryFlags, LanguageId, Version, Characteristics, then the data, itself
// padded to a DWORD. The first entry is the empty one that marks the format.
std::vector<Entry> Parse() {
  std::vector<Entry> entries;
  const unsigned char* base = host::kProgramResources;
  const std::size_t total = host::kProgramResourcesSize;
  std::size_t offset = 0;
  while (total - offset >= 32) {
    const unsigned char* p = base + offset;
    const std::uint32_t dataSize = Read32(p);
    const std::uint32_t headerSize = Read32(p + 4);
    if (headerSize < 32 || headerSize > total - offset || dataSize > total - offset - headerSize) break;
    const unsigned char* headerEnd = p + headerSize;
    const unsigned char* q = p + 8;
    Entry entry{};
    bool typeNamed = false, nameNamed = false;
    if (!ReadId(q, headerEnd, &entry.type, &typeNamed) || !ReadId(q, headerEnd, &entry.name, &nameNamed)) break;
    q = base + AlignUp(static_cast<std::size_t>(q - base));
    if (headerEnd - q < 16) break;
    entry.language = Read16(q + 6);
    entry.data = headerEnd;
    entry.size = dataSize;
    if (!typeNamed && !nameNamed && entry.type != 0) entries.push_back(entry);
    offset = AlignUp(offset + headerSize + dataSize);
  }
  return entries;
}

const std::vector<Entry>& Index() {
  static const std::vector<Entry> index = Parse();
  return index;
}

const Entry* Find(std::uint32_t type, std::uint32_t name) {
  const std::uint16_t ui = host::UiLanguage();
  const std::uint16_t wanted[] = {0x0000, ui, static_cast<std::uint16_t>(ui & 0x3FF), 0x0409};
  const Entry* lowest = nullptr;
  const Entry* best = nullptr;
  int bestRank = static_cast<int>(sizeof wanted / sizeof wanted[0]);
  for (const Entry& entry : Index()) {
    if (entry.type != type || entry.name != name) continue;
    if (!lowest || entry.language < lowest->language) lowest = &entry;
    for (int rank = 0; rank < bestRank; ++rank) {
      if (entry.language == wanted[rank]) {
        best = &entry;
        bestRank = rank;
        break;
      }
    }
  }
  return best ? best : lowest;
}

}  // namespace

std::u16string LoadStringResource(std::uint32_t id) {
  // Strings live in blocks of sixteen, each a length and that many units.
  const Entry* block = Find(RT_STRING, id / 16 + 1);
  if (!block) return std::u16string();
  const unsigned char* p = block->data;
  const unsigned char* end = p + block->size;
  for (std::uint32_t index = 0;; ++index) {
    if (end - p < 2) return std::u16string();
    const std::uint16_t length = Read16(p);
    p += 2;
    if (static_cast<std::size_t>(end - p) < length * 2u) return std::u16string();
    if (index == id % 16) {
      std::u16string text(length, u'\0');
      std::memcpy(text.data(), p, length * 2u);
      return text;
    }
    p += length * 2u;
  }
}

ResourceBytes FindResourceBytes(std::uint32_t type, std::uint32_t id) {
  const Entry* entry = Find(type, id);
  if (!entry) return ResourceBytes{nullptr, 0};
  return ResourceBytes{entry->data, entry->size};
}

std::uint16_t GetUserDefaultUILanguage() { return host::UiLanguage(); }

}  // namespace platform
