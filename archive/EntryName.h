#pragma once
// Entry names as the reader hands them out: the stored bytes decoded as UTF-8
// (whatever the entry's flags say) and cleaned of drive prefixes, leading
// slashes and the parent steps that would climb out of the archive's folder.
#include <cstddef>

constexpr std::size_t kEntryNameUnits = 260;
// The longest stored name (its length field has 16 bits) and a terminator;
// UTF-8 never needs more UTF-16 units than bytes.
constexpr std::size_t kWholeNameUnits = 65536;

// raw holds rawLength stored bytes, not necessarily terminated. The name ends
// at the first zero byte; bytes that are not UTF-8 become U+FFFD. A name that
// would not fit in 259 units is cut at a character boundary, so the result is
// always terminated within kEntryNameUnits. Gives the name's length in units.
std::size_t MakeEntryName(const char* raw, std::size_t rawLength, char16_t (&name)[kEntryNameUnits]);
// The whole stored name (rawLength below kWholeNameUnits), never cut: what
// the record's name is cut from. whole holds kWholeNameUnits units.
std::size_t MakeWholeEntryName(const char* raw, std::size_t rawLength, char16_t* whole);
// The final piece of the whole stored name (rawLength below kWholeNameUnits)
// in which a file name's extension lies, as the shell finds it (the last dot
// after which no backslash or space follows), decoded and cleaned as above:
// the text from that dot on, or empty when there is no such dot. Only where
// cleaning could remove that dot (a parent step ending right after it, or a
// colon after it), or where the name ends in a sequence cut off by its end
// (which the decoder takes with all that follows it), is the whole name
// decoded and cleaned, and all of it given.
// piece holds kWholeNameUnits units. Gives the piece's length in units.
std::size_t MakeEntryNameEnd(const char* raw, std::size_t rawLength, char16_t* piece);
