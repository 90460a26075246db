// Decoding and cleaning of stored entry names.
#include "archive/EntryName.h"

#include <cstring>

#include "platform/CodePage.h"

namespace {

// The longest name in units; UTF-8 never needs more UTF-16 units than bytes,
// so a name of at most this many bytes always fits.
constexpr std::size_t kLongestName = kEntryNameUnits - 1;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the sequence that lead starts; 1 for anything that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// Where to cut a name longer than kLongestName bytes: not inside a character
// that starts before the cut and would end after it.
std::size_t CutAtCharacter(const unsigned char* bytes) {
  std::size_t lead = kLongestName;
  while (lead > 0 && kLongestName - lead < 3 && IsContinuation(bytes[lead])) --lead;
  if (lead < kLongestName && lead + SequenceLength(bytes[lead]) > kLongestName) return lead;
  return kLongestName;
}

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

// The first parent step of the first kind that occurs, the kinds taken in the
// order \..\ then \../ then /../ then /..\, all four looked for in one pass. A
// unit is only read when the one before it is no terminator.
const char16_t* FindParentStep(const char16_t* text) {
  const char16_t* first[4] = {};
  for (; *text; ++text) {
    if (!IsSeparator(text[0]) || text[1] != u'.' || text[2] != u'.' || !IsSeparator(text[3])) continue;
    const int kind = text[0] == u'\\' ? (text[3] == u'\\' ? 0 : 1) : (text[3] == u'/' ? 2 : 3);
    if (!first[kind]) first[kind] = text;
    if (kind == 0) break;
  }
  for (const char16_t* step : first) {
    if (step) return step;
  }
  return nullptr;
}

// Decodes into decoded and gives the number of units, terminator left out;
// dotPair false when the name has no two dots in a row, so no parent step.
std::size_t DecodeEntryName(const char* raw, std::size_t rawLength, char16_t (&decoded)[kEntryNameUnits],
                            bool* dotPair) {
  decoded[0] = u'\0';
  *dotPair = false;
  if (!raw) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw);
  // Plain ASCII, as most names are, decodes to the same values unit for unit;
  // and no cut of a longer name falls inside a character of it.
  const std::size_t limit = rawLength < kLongestName ? rawLength : kLongestName;
  std::size_t ascii = 0;
  bool pair = false;
  for (unsigned char previous = 0; ascii < limit && bytes[ascii] != 0 && bytes[ascii] < 0x80; ++ascii) {
    const unsigned char byte = bytes[ascii];
    pair |= byte == '.' && previous == '.';
    previous = byte;
    decoded[ascii] = byte;
  }
  if (ascii == limit || bytes[ascii] == 0) {
    decoded[ascii] = u'\0';
    *dotPair = pair;
    return ascii;
  }
  *dotPair = true;  // not looked for beyond ASCII

  std::size_t length = ascii;
  while (length < rawLength && bytes[length] != 0) ++length;
  if (length > kLongestName) length = CutAtCharacter(bytes);
  const int units = platform::MultiByteToWideChar(platform::CP_UTF8, 0, raw, static_cast<int>(length), decoded,
                                                  static_cast<int>(kLongestName));
  const std::size_t decodedUnits = units > 0 ? static_cast<std::size_t>(units) : 0;
  decoded[decodedUnits] = u'\0';
  return decodedUnits;
}

const char16_t* CleanEntryName(const char16_t* decoded, bool dotPair) {
  const char16_t* start = decoded;
  for (;;) {
    if (start[0] != u'\0' && start[1] == u':') {
      start += 2;
      continue;
    }
    if (start[0] == u'\\' || start[0] == u'/') {
      ++start;
      continue;
    }
    // What the rules above pass over is a prefix: a name without two dots in
    // a row keeps none from start on.
    const char16_t* step = dotPair ? FindParentStep(start) : nullptr;
    if (!step) return start;
    start = step + 4;
  }
}

}  // namespace

std::size_t MakeEntryName(const char* raw, std::size_t rawLength, char16_t (&name)[kEntryNameUnits]) {
  // Decoded into name itself, and what cleaning leaves moved to its front.
  bool dotPair;
  const std::size_t units = DecodeEntryName(raw, rawLength, name, &dotPair);
  const char16_t* start = CleanEntryName(name, dotPair);
  const std::size_t dropped = static_cast<std::size_t>(start - name);
  if (dropped > 0) std::memmove(name, start, (units - dropped + 1) * sizeof(char16_t));
  return units - dropped;
}
