// Decoding and cleaning of stored entry names.
#include "archive/EntryName.h"

#include <cstring>

#include "platform/CodePage.h"

namespace {

// The longest record name in units; UTF-8 never needs more UTF-16 units than
// bytes, so a name of at most this many bytes always fits.
constexpr std::size_t kLongestName = kEntryNameUnits - 1;
constexpr std::size_t kLongestWholeName = kWholeNameUnits - 1;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the sequence that lead starts; 1 for anything that starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// Where to cut a name longer than longest bytes: not inside a character that
// starts before the cut and would end after it.
std::size_t CutAtCharacter(const unsigned char* bytes, std::size_t longest) {
  std::size_t lead = longest;
  while (lead > 0 && longest - lead < 3 && IsContinuation(bytes[lead])) --lead;
  if (lead < longest && lead + SequenceLength(bytes[lead]) > longest) return lead;
  return longest;
}

// The first parent step from a start on, of the first kind that occurs, the
// kinds taken in the order \..\ then \../ then /../ then /..\. The start only
// moves on, so each kind's search goes on from where it last stopped: the
// name is read at most once per kind however many steps cleaning passes, and
// a long name of many steps costs no more than a short one per unit.
class ParentSteps {
 public:
  ParentSteps() = default;

  const char16_t* First(const char16_t* start) {
    for (int kind = 0; kind < 4; ++kind) {
      const char16_t*& at = at_[kind];
      // Nothing of this kind lies before at from where it was last looked
      // for, so at still answers for any later start up to it.
      if (!at || at < start) at = Find(start, kind);
      if (*at) return at;
    }
    return nullptr;
  }

 private:
  // The first step of the kind from text on, else the terminator. A unit is
  // only read when the one before it is no terminator.
  static const char16_t* Find(const char16_t* text, int kind) {
    const char16_t first = kind < 2 ? u'\\' : u'/';
    const char16_t last = kind == 0 || kind == 3 ? u'\\' : u'/';
    for (; *text; ++text) {
      if (text[0] == first && text[1] == u'.' && text[2] == u'.' && text[3] == last) break;
    }
    return text;
  }

  // Per kind: a step of that kind, or the terminator when none follows;
  // nullptr before the first search.
  const char16_t* at_[4] = {};
};

// Decodes the first bytes of raw, at most longest units, into decoded
// (longest + 1 units) and gives the number of units, terminator left out; a
// longer name is cut at a character. dotPair false when the name has no two
// dots in a row, so no parent step.
std::size_t DecodeEntryName(const char* raw, std::size_t rawLength, char16_t* decoded, std::size_t longest,
                            bool* dotPair) {
  decoded[0] = u'\0';
  *dotPair = false;
  if (!raw) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw);
  // Plain ASCII, as most names are, decodes to the same values unit for unit;
  // and no cut of a longer name falls inside a character of it.
  const std::size_t limit = rawLength < longest ? rawLength : longest;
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
  if (length > longest) length = CutAtCharacter(bytes, longest);
  const int units = platform::MultiByteToWideChar(platform::CP_UTF8, 0, raw, static_cast<int>(length), decoded,
                                                  static_cast<int>(longest));
  const std::size_t decodedUnits = units > 0 ? static_cast<std::size_t>(units) : 0;
  decoded[decodedUnits] = u'\0';
  return decodedUnits;
}

const char16_t* CleanEntryName(const char16_t* decoded, bool dotPair) {
  ParentSteps steps;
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
    const char16_t* step = dotPair ? steps.First(start) : nullptr;
    if (!step) return start;
    start = step + 4;
  }
}

// Decoded into name itself, and what cleaning leaves moved to its front.
std::size_t MakeName(const char* raw, std::size_t rawLength, char16_t* name, std::size_t longest) {
  bool dotPair;
  const std::size_t units = DecodeEntryName(raw, rawLength, name, longest, &dotPair);
  const char16_t* start = CleanEntryName(name, dotPair);
  const std::size_t dropped = static_cast<std::size_t>(start - name);
  if (dropped > 0) std::memmove(name, start, (units - dropped + 1) * sizeof(char16_t));
  return units - dropped;
}

}  // namespace

std::size_t MakeEntryName(const char* raw, std::size_t rawLength, char16_t (&name)[kEntryNameUnits]) {
  return MakeName(raw, rawLength, name, kLongestName);
}

std::size_t MakeWholeEntryName(const char* raw, std::size_t rawLength, char16_t* whole) {
  return MakeName(raw, rawLength, whole, kLongestWholeName);
}

namespace {

// Whether the name ends in a sequence that its end cuts off. The decoder
// takes such a sequence and all that follows it as one bad character, so a
// dot, blank or backslash after its lead is no longer one: only the whole name
// tells. A sequence is at most four bytes: only the last three can be its lead.
bool EndsInCutOffSequence(const unsigned char* bytes, std::size_t end) {
  for (std::size_t at = end > 3 ? end - 3 : 0; at < end; ++at) {
    const unsigned char lead = bytes[at];
    const std::size_t more = lead >= 0xC2 && lead <= 0xDF   ? 1
                             : lead >= 0xE0 && lead <= 0xEF ? 2
                             : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                            : 0;
    if (more > 0 && at + 1 + more > end) return true;
  }
  return false;
}

}  // namespace

std::size_t MakeEntryNameEnd(const char* raw, std::size_t rawLength, char16_t* piece) {
  piece[0] = u'\0';
  if (!raw) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw);
  const void* zero = std::memchr(bytes, 0, rawLength);
  const std::size_t end =
      zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - bytes) : rawLength;
  // UTF-8 keeps every ASCII byte as that unit and makes no ASCII unit of any
  // other byte, and an ASCII byte ends whatever sequence came before it (but
  // one that the name's end cuts off): the dot is found in the bytes, and what
  // follows it decodes alone as it does within the whole name.
  if (EndsInCutOffSequence(bytes, end)) return MakeName(raw, end, piece, kLongestWholeName);
  std::size_t dot = end;
  while (dot > 0 && bytes[dot - 1] != '.' && bytes[dot - 1] != '\\' && bytes[dot - 1] != ' ') --dot;
  if (dot == 0 || bytes[dot - 1] != '.') return 0;
  --dot;
  // Cleaning only ever moves its start past this dot (the last one) by a
  // parent step that ends right after it, or by a drive prefix of the dot
  // and a colon; it cannot jump over it otherwise.
  const unsigned char next = dot + 1 < end ? bytes[dot + 1] : 0;
  const bool stepEndsAfter =
      next == '/' && dot >= 2 && bytes[dot - 1] == '.' && (bytes[dot - 2] == '/' || bytes[dot - 2] == '\\');
  if (stepEndsAfter || next == ':') return MakeName(raw, end, piece, kLongestWholeName);
  const int units = platform::MultiByteToWideChar(platform::CP_UTF8, 0, raw + dot, static_cast<int>(end - dot),
                                                  piece, static_cast<int>(kLongestWholeName));
  const std::size_t decodedUnits = units > 0 ? static_cast<std::size_t>(units) : 0;
  piece[decodedUnits] = u'\0';
  return decodedUnits;
}
