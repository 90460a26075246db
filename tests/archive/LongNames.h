#pragma once
// Stored names of 259 bytes and more, for the reader's tests and the
// analysis's: where the record's cut falls (inside a Hangul syllable, inside a
// four-byte character, on the extension's dot), what the record keeps, the
// whole name and the key it is filed under.
#include <cstddef>
#include <string>
#include <vector>

namespace longnames {

// The record's name holds the first 259 bytes of a stored name at most.
constexpr std::size_t kRecordBytes = 259;
constexpr std::size_t kLongestStoredName = 65535;

struct LongNameCase {
  std::string what;
  std::string stored;
  // The record's name and the whole name, cleaned, as UTF-8.
  std::string record;
  std::string whole;
  // What the reader gives as the end of the whole name: all of it when the
  // record holds it, else the extension, else all where cleaning decides.
  std::string end;
  // The whole name's lower-cased extension, as UTF-8.
  std::string key;
};

inline std::string Repeat(const std::string& text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// head, then filler up to total bytes less those of tail, then tail.
inline std::string Name(const std::string& head, std::size_t total, const std::string& tail) {
  return head + std::string(total - head.size() - tail.size(), 'b') + tail;
}

inline std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

inline std::vector<LongNameCase> LongNameCases() {
  const std::string hangul = "\xED\x95\x9C";     // 한, three bytes
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, four bytes
  const std::string report = "/보고서.txt";
  std::vector<LongNameCase> cases;
  // Names that cleaning leaves as they are: the record keeps their first
  // recordBytes bytes.
  const auto add = [&](std::string what, std::string stored, std::size_t recordBytes, std::string extension) {
    std::string record = stored.substr(0, recordBytes);
    std::string whole = stored;
    std::string end = stored.size() <= kRecordBytes ? stored : extension;
    cases.push_back({std::move(what), std::move(stored), std::move(record), std::move(whole), std::move(end),
                     LowerAscii(extension)});
  };
  add("259 bytes: nothing cut", Name("", 259, report), 259, ".txt");
  add("259 bytes ending in Hangul", std::string(252, 'a') + ".한글", 259, ".한글");
  add("260, the cut inside the extension's syllable", std::string(256, 'a') + "." + hangul, 257, "." + hangul);
  add("260, the cut inside the extension's four-byte character", std::string(255, 'a') + "." + emoji, 256,
      "." + emoji);
  add("260, the cut on the dot", std::string(259, 'a') + ".", 259, ".");
  add("261, the cut inside a syllable", std::string(256, 'a') + ".X" + hangul, 258, ".X" + hangul);
  add("261, the cut inside a four-byte character", std::string(256, 'a') + "." + emoji, 257, "." + emoji);
  add("261, the cut on the dot", std::string(259, 'a') + ".Z", 259, ".Z");
  add("261, the cut right after the dot", std::string(258, 'a') + ".gz", 259, ".gz");
  for (const std::size_t total : {std::size_t{1000}, kLongestStoredName}) {
    const std::string size = std::to_string(total) + ", ";
    add(size + "the cut inside a syllable", Name(std::string(257, 'a') + hangul, total, report), 257, ".txt");
    add(size + "the cut inside a four-byte character", Name(std::string(258, 'a') + emoji, total, ".PDF"), 258,
        ".PDF");
    // The extension is everything after the dot: a key as long as the name.
    const std::string stored = Name(std::string(259, 'a') + ".", total, "");
    add(size + "the cut on the dot", stored, 259, stored.substr(259));
  }
  // The Korean user's report, eight folders deep: 333 bytes.
  add("Hangul folders", Repeat("한국어폴더이름입니다열글자/", 8) + "보고서.txt", 258, ".txt");
  add("300 a and .pdf", std::string(300, 'a') + ".pdf", 259, ".pdf");
  add("a blank after the last dot", std::string(300, 'a') + ".old copy", 259, "");
  // Cleaning takes in the whole name too, and where it could remove the last
  // dot the reader gives all of the cleaned name: a parent step ending right
  // after the dot, taken or not, and a dot before a colon, a drive prefix or not.
  const auto cleaned = [&](std::string what, std::string stored, std::string record, std::string whole,
                           std::string extension) {
    cases.push_back({std::move(what), std::move(stored), std::move(record), whole, whole, LowerAscii(extension)});
  };
  cleaned("a parent step past the cut", std::string(300, 'a') + ".d/../x", std::string(259, 'a'), "x", "");
  cleaned("a backslash step past the cut", std::string(300, 'a') + "\\../x", std::string(259, 'a'), "x", "");
  cleaned("a parent step left in place", std::string(300, 'a') + "/../../x", std::string(259, 'a'), "../x",
          "./x");
  cleaned("drive prefixes up to the dot", Repeat("a:", 150) + ".:", "a", "", "");
  cleaned("a dot and a colon", std::string(300, 'b') + ".:", std::string(259, 'b'),
          std::string(300, 'b') + ".:", ".:");
  // Ten thousand steps and more, each cleaning pass finding the next one
  // past every other: the record's 259 bytes hold 85 of them.
  cleaned("a name of parent steps", "a/" + Repeat("../", 21000) + "x", "..", "../x", "./x");
  return cases;
}

}  // namespace longnames
